// Long lists a long-time diner opens and scrolls, each screen loaded from the stand-in, which runs in a process
// of its own as a diner's app meets its service, and drawn by the Cairo painter into the window's kept frame
// surface at device size and scale 3: the order-help chat of 300 and 3,000 messages, its page made directly with
// what the order's tracking screen opens it with (at its newest message, scrolled up to its first), the notifications
// centre with 1,000 notifications and the order history with 200 past orders (both scrolled down to their ends, the
// next pages arriving as the list reaches its end). Each reports the open to the first frame showing rows, the mean and
// slowest scroll step with its redraw, and the resident memory the screen added to the app (the window's frame surface,
// as in the app, exists before the screen opens). Goals: the chat opens in under 150 ms and adds under 20 MB; the other
// lists open in under 100 ms and add under 15 MB; every step fits a 120 Hz frame (8.3 ms). Headless, each page opened
// directly rather than by a diner's tap: the chat's goals are judged by bench_window's chat, opened by the tracking
// page's tap in a window, and a figure here that meets a goal the window misses does not meet it.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/Coordinator.h"
#include "app/Page.h"
#include "app/ScreenDirectory.h"
#include "bench/support/ProcessMemory.h"
#include "bench/support/ServiceApart.h"
#include "bench/support/StandInWorld.h"
#include "chat/ChatScreens.h"
#include "models/AccountRecords.h"
#include "network/APIManager.h"
#include "network/AppConstants.h"
#include "network/StoredKeys.h"
#include "notifications/NotificationView.h"
#include "orders/MyOrderView.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/URLSession.h"
#include "platform/ui/assets/ResourceCatalog.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/presentation/ControllerWindow.h"
#include "platform/ui/remote/RemoteImageLoader.h"
#include "platform/ui/render/FrameSurface.h"
#include "platform/ui/text/FontTable.h"
#include "platform/ui/views/Modifiers.h"

namespace {

using namespace platform::ui;
using Clock = std::chrono::steady_clock;
using platform::foundation::RunLoop;

constexpr double kFrameBudgetMs = 1000.0 / 120;
constexpr double kScale = 3;
constexpr double kStep = 40;

// The stand-in seeded for a long-time diner with a chat of `chatMessages` more messages, signed in.
struct ListsWorld : yumbora::bench::StandInWorld {
  explicit ListsWorld(int chatMessages)
      : StandInWorld("yumbora-bench-lists-" + std::to_string(getpid()),
                     {.chatMessages = chatMessages, .notifications = 1000, .pastOrders = 200}, Where::apart) {
    signIn();
  }

  // As the sign-in screen does: the transport keeps the session's tokens, the defaults who signed in.
  void signIn() {
    bool done = false;
    std::optional<yumbora::UserModel> user;
    yumbora::APIManager().requestBuilder<yumbora::UserModel>(
        platform::foundation::Json{
            {"username", "diner@yumbora.test"}, {"password", "demo-diner-1"}, {"device_name", "iOS"}, {"role_id", "5"}},
        std::nullopt, {}, yumbora::AppConstants::loginURL(), yumbora::HTTPMethod::POST,
        yumbora::BodyType::formURLEncoded, false,
        [&](std::string, std::optional<yumbora::UserModel> record, std::optional<platform::foundation::Json>) {
          platform::foundation::DispatchQueue::main().async([&, record] {
            user = record;
            done = true;
          });
        });
    RunLoop::main().runUntil([&] { return done; }, std::chrono::seconds(10));
    if (!user) return;
    auto& defaults = platform::foundation::UserDefaults::standard();
    defaults.set(yumbora::StoredKey::isLogin, true);
    defaults.set(yumbora::StoredKey::customerId, user->id);
  }
};

// The world of the benchmark's chat length (its argument), made when it changes.
void useWorld(int chatMessages) {
  static std::unique_ptr<ListsWorld> current;
  static int made = -1;
  if (current && made == chatMessages) return;
  current.reset();
  current = std::make_unique<ListsWorld>(chatMessages);
  made = chatMessages;
}

const Node* firstWithIdentifierPrefix(const TestHost& host, const std::string& prefix) {
  auto found = host.findAll([&prefix](const Node& n) {
    auto* a = dynamic_cast<const AccessibilityView*>(n.primitive());
    return a && a->identifier().rfind(prefix, 0) == 0;
  });
  return found.empty() ? nullptr : found.front();
}

// The window's frame surface, which the app has made and drawn before any list opens: made once, at a screen
// with a line in each of the app's fonts, as the screens before the list have set (fonts, once loaded, stay).
FrameSurface& windowFrame() {
  static FrameSurface* frame = [] {
    auto* made = new FrameSurface;
    std::vector<AnyView> lines;
    for (const auto& face : FontTable::faces())
      lines.push_back(
          Text("Your order 0123456789, " + face.postScriptName).font(Font::custom(face.postScriptName, 16)));
    lines.push_back(Text("Your order 0123456789").font(Font::body()));
    TestHost before;
    before.show(VStack(std::move(lines)));
    benchmark::DoNotOptimize(made->draw(before.displayList(), kScale));
    return made;
  }();
  return *frame;
}

// A screen in a window with its presentation root and the coordinator in its environment.
struct Screen {
  std::shared_ptr<yumbora::Coordinator> coordinator = std::make_shared<yumbora::Coordinator>();
  std::unique_ptr<ControllerWindow> controllers = std::make_unique<ControllerWindow>();
  std::unique_ptr<TestHost> host = std::make_unique<TestHost>();

  void draw() { benchmark::DoNotOptimize(windowFrame().draw(host->displayList(), kScale)); }
};

struct ListScreen {
  std::function<AnyView()> make;
  // After the first frame: what the diner taps to come to the list (null: nothing).
  std::function<bool(TestHost&)> reach;
  // A row of the list once a frame shows one.
  std::function<const Node*(const TestHost&)> row;
  Point step;
  // What the diner taps for the list's next page once it stopped at its end (null: the list asks for its next
  // pages itself as it reaches its end).
  std::function<bool(TestHost&)> nextPage;
};

// How long the content of a scroll view is along the axis `step` moves it.
double contentLength(const Node& scroll, Point step) {
  double length = 0;
  for (const auto& child : scroll.children())
    length = std::max(length, step.y != 0 ? child->frame().height() : child->frame().width());
  return length;
}

// Runs the run loop until the answers asked for are in and handled, the host settled after them.
void settleAnswers(TestHost& host) {
  platform::net::URLSession::shared().delegateQueue().sync([] {});
  RunLoop::main().runUntilIdle();
  host.settle();
}

// Opens the screen, times it to the first frame with rows, scrolls it a finger's step at a time to the far end of
// the list (waiting, untimed, for the next page where the list reaches the end of what it has), and reports.
void openAndScroll(benchmark::State& state, const ListScreen& list) {
  double openSum = 0, stepSum = 0, slowest = 0, added = 0, addedFiles = 0, pictures = 0;
  long steps = 0;
  int opened = 0;
  windowFrame();
  for (auto _ : state) {
    malloc_trim(0);
    const double before = yumbora::bench::residentMB(), filesBefore = yumbora::bench::residentFileMB();
    auto screen = std::make_unique<Screen>();
    std::optional<Clock::time_point> firstFrame;
    TestHost& host = *screen->host;
    // Watched from the first frame: a short list may be shown before the screen's first value returns.
    host.tree().onFrame = [&] {
      if (!firstFrame && list.row(host)) firstFrame = Clock::now();
    };
    const auto start = Clock::now();
    host.show(screen->controllers->root(list.make().environmentObject(screen->coordinator)));
    if (list.reach) {
      RunLoop::main().runUntil(
          [&] {
            host.settle();
            return list.reach(host);
          },
          std::chrono::seconds(30));
    }
    const auto reached = Clock::now();
    const bool shown = RunLoop::main().runUntil(
        [&] {
          host.settle();
          return firstFrame.has_value();
        },
        std::chrono::seconds(60));
    host.tree().onFrame = nullptr;
    if (!shown) {
      state.SkipWithError("the list did not show");
      return;
    }
    const auto painting = Clock::now();
    screen->draw();
    const auto painted = Clock::now();
    // A list reached by a tap opens from that tap.
    openSum +=
        std::chrono::duration<double>((*firstFrame - (list.reach ? reached : start)) + (painted - painting)).count();
    ++opened;
    // The list's scroll view, which stays while its rows come and go.
    const Node* inside = list.row(host);
    while (inside && inside->typeName() != "ScrollView") inside = inside->parent();
    if (!inside) {
      state.SkipWithError("the list's rows are in no scroll view");
      return;
    }
    while (true) {
      const auto begun = Clock::now();
      bool moved = host.scroll(inside, list.step);
      screen->draw();
      const double seconds = std::chrono::duration<double>(Clock::now() - begun).count();
      if (moved) {
        stepSum += seconds;
        slowest = std::max(slowest, seconds);
        ++steps;
      }
      // The answers of the page a step asked for arrive between steps.
      RunLoop::main().runUntilIdle();
      if (!moved) {
        moved = RunLoop::main().runUntil(
            [&] {
              settleAnswers(host);
              return host.scroll(inside, list.step);
            },
            std::chrono::milliseconds(500));
      }
      if (!moved && list.nextPage) {
        // The diner asks for the next page, and scrolls on from where the list then is once it came.
        const double had = contentLength(*inside, list.step);
        if (!list.nextPage(host)) break;
        moved = RunLoop::main().runUntil(
            [&] {
              settleAnswers(host);
              return contentLength(*inside, list.step) > had + 0.5;
            },
            std::chrono::milliseconds(2000));
        // The window shows the page the taps brought before the diner scrolls on.
        screen->draw();
      }
      if (!moved) break;
    }
    const double now = yumbora::bench::residentMB();
    if (now - before > added) {
      added = now - before;
      addedFiles = yumbora::bench::residentFileMB() - filesBefore;
      pictures = double(remote::RemoteImageLoader::shared().cache().memoryBytes()) / (1024.0 * 1024.0);
    }
    screen.reset();
  }
  state.counters["open_ms"] = opened ? openSum / opened * 1e3 : 0;
  state.counters["step_ms"] = steps ? stepSum / double(steps) * 1e3 : 0;
  state.counters["slowest_step_ms"] = slowest * 1e3;
  state.counters["steps"] = double(steps) / std::max(1, opened);
  state.counters["added_MB"] = added;
  // Of it, the pages of code and data files the screen touched first.
  state.counters["added_file_pages_MB"] = addedFiles;
  // Of it, the decoded pictures the picture cache keeps at the end of the scroll.
  state.counters["pictures_MB"] = pictures;
  state.counters["budget_ms"] = kFrameBudgetMs;
}

// `node` when some of it shows in the scroll views around it, else null.
const Node* shown(const Node* node) {
  if (!node) return nullptr;
  const Rect at = node->frame();
  for (const Node* n = node->parent(); n; n = n->parent())
    if (n->typeName() == "ScrollView" && (at.maxY() <= n->frame().minY() || at.minY() >= n->frame().maxY()))
      return nullptr;
  return node;
}

void BM_HeadlessOrderHelpChatOpenedDirectly(benchmark::State& state) {
  const int messages = int(state.range(0));
  useWorld(messages);
  // The order as the tracking screen holds it when the diner taps its chat button.
  yumbora::OrderModel order;
  order.id = yumbora::bench::kChatOrder;
  order.orderNo = "YB310322";
  order.restaurantId = yumbora::bench::kChatRestaurant;
  order.restaurant.id = yumbora::bench::kChatRestaurant;
  const auto page = yumbora::Page::chatView({.restaurantId = std::to_string(yumbora::bench::kChatRestaurant),
                                             .restaurantLogo = order.restaurant.logo,
                                             .orderId = order.id,
                                             .orderDetails = order});
  // The newest message of the restaurant's, which the chat opens at.
  const std::string newest = "We are on it, message " + std::to_string(messages);
  openAndScroll(state, {.make = [page] { return yumbora::Coordinator().destinationView(page); },
                        .row = [newest](const TestHost& host) -> const Node* { return shown(host.findText(newest)); },
                        .step = {0, -kStep}});
  state.SetLabel(std::to_string(messages) +
                 " more messages, up from the newest; headless, stand-in apart, opened directly");
}

void BM_HeadlessNotificationsCentreOpenedDirectly(benchmark::State& state) {
  useWorld(0);
  openAndScroll(state,
                {.make = [] { return AnyView(yumbora::NotificationView()); },
                 .row = [](const TestHost& host) { return firstWithIdentifierPrefix(host, "notification.row."); },
                 .step = {0, kStep}});
  state.SetLabel("1,011 notifications, down to the oldest; headless, stand-in apart, opened directly");
}

void BM_HeadlessOrderHistoryOpenedDirectly(benchmark::State& state) {
  useWorld(0);
  openAndScroll(state,
                {.make = [] { return AnyView(yumbora::MyOrderView(yumbora::OrderHistoryType::orderhistory, {})); },
                 .reach = [](TestHost& host) { return host.tapText("Completed"); },
                 .row = [](const TestHost& host) -> const Node* { return host.findIdentifier("pastCard.5045"); },
                 .step = {0, kStep},
                 // The history asks for its next page each time "Completed" is chosen again.
                 .nextPage = [](TestHost& host) { return host.tapText("Active") && host.tapText("Completed"); }});
  state.SetLabel(
      "200 more past orders, down to the oldest, 20 a page, each next one as the diner chooses Completed again; "
      "headless, stand-in apart, opened directly");
}

BENCHMARK(BM_HeadlessOrderHelpChatOpenedDirectly)->Arg(300)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessOrderHelpChatOpenedDirectly)->Arg(3000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessNotificationsCentreOpenedDirectly)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessOrderHistoryOpenedDirectly)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (yumbora::bench::serveWhenStartedApart(argc, argv)) return 0;
  RunLoop::main().bindToCurrentThread();
  ResourceCatalog::install();
  yumbora::addChatScreens(yumbora::ScreenDirectory::shared());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
