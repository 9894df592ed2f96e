#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/UI.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/navigation/Navigation.h"
#include "platform/ui/presentation/PresentationRoot.h"
#include "platform/ui/presentation/Presentations.h"
#include "platform/ui/presentation/WindowPresentationHost.h"
#include "platform/ui/uikit/HostingController.h"
#include "platform/ui/uikit/Window.h"
#include "platform/ui/views/Modifiers.h"

// Hosts put what they show in a presentation root of their own; screens swap the root's whole content.
namespace platform::ui {
namespace presentation_root_install_test {

using Log = std::vector<std::string>;

struct SheetOpener : View<SheetOpener> {
  State<bool> shown{false};
  AnyView body() const {
    return Button("Open", [s = shown] { s.set(true); })
        .sheet(shown.binding(), [] { return AnyView(Text("In the sheet")); }, {.detents = {Detent::medium()}});
  }
};

std::size_t stacksShowing(TestHost& host) {
  std::size_t roots = 0;
  for (Node* root : host.findAllType("PresentationRoot"))
    if (root->children().size() > 1) ++roots;
  return roots;
}

TEST(PresentationRootInstall, TheTestHostPresentsWithoutAnExplicitRootAndNeverDoublesOne) {
  struct Case {
    const char* name;
    AnyView root;
    std::size_t roots;
  } cases[] = {
      {"bare", AnyView(SheetOpener{}), 1},
      {"explicit", PresentationRoot(AnyView(SheetOpener{})), 1},
      // A root below a modifier is not the host's own: it stays, and adds nothing.
      {"explicit under a modifier", PresentationRoot(AnyView(SheetOpener{})).padding(0), 2},
  };
  for (const auto& c : cases) {
    TestHost host(c.root);
    EXPECT_EQ(host.findAllType("PresentationRoot").size(), c.roots) << c.name;
    ASSERT_TRUE(host.tapText("Open")) << c.name;
    EXPECT_EQ(host.findAllType("Presentation").size(), 1u) << c.name;
    EXPECT_EQ(stacksShowing(host), 1u) << c.name;
    EXPECT_DOUBLE_EQ(host.findType("Presentation")->frame().height(), kDeviceHeight / 2) << c.name;
  }
}

// The presenter's environment objects reach the presented content.
struct Basket : ObservableObject {
  int items = 3;
};

struct BasketCount : View<BasketCount> {
  EnvironmentObject<Basket> basket;
  AnyView body() const { return Text("Items " + std::to_string(basket.object() ? basket.object()->items : -1)); }
};

TEST(PresentationRootInstall, PresentedContentSeesThePresentersEnvironmentObjects) {
  struct Screen : View<Screen> {
    State<bool> shown{false};
    AnyView body() const {
      return Button("Open", [s = shown] { s.set(true); }).fullScreenCover(shown.binding(), [] {
        return AnyView(BasketCount{});
      });
    }
  };
  auto basket = std::make_shared<Basket>();
  // The object is set below the host's root, as an app sets it on its root view.
  TestHost host{AnyView(Screen{}).environmentObject(basket)};
  host.tapText("Open");
  EXPECT_NE(host.findText("Items 3"), nullptr);
}

// A page opened as a full-screen cover starts where the same page starts under the root: below the top of the safe
// area; its background still reaches the window's edges.
TEST(PresentationRootInstall, ACoversContentStartsInTheSafeAreaAsTheRootsDoes) {
  auto page = [](const char* title) {
    return AnyView(VStack({Text(title), Spacer()}))
        .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
        .background(AnyView(Color::rgb(0.9, 0.9, 0.9)).accessibilityIdentifier("cover.background").ignoresSafeArea());
  };
  struct Screen : View<Screen> {
    std::function<AnyView(const char*)> page;
    State<bool> shown{false};
    AnyView body() const {
      return VStack({page("Root page"), Button("Open", [s = shown] { s.set(true); })})
          .fullScreenCover(shown.binding(), [page = page] { return page("Covered page"); });
    }
  };
  TestHost host{AnyView(Screen{.page = page})};
  const double rootTop = host.findText("Root page")->frame().minY();
  EXPECT_DOUBLE_EQ(rootTop, kSafeAreaTop);
  ASSERT_TRUE(host.tapText("Open"));
  ASSERT_NE(host.findText("Covered page"), nullptr);
  EXPECT_DOUBLE_EQ(host.findText("Covered page")->frame().minY(), rootTop);
  const Rect background = host.findAll([](const Node& n) {
                                auto* a = dynamic_cast<const AccessibilityView*>(n.primitive());
                                return a && a->identifier() == "cover.background";
                              })
                              .back()
                              ->frame();
  EXPECT_DOUBLE_EQ(background.minY(), 0);
  EXPECT_DOUBLE_EQ(background.maxY(), kDeviceHeight);
}

// A sheet from a pushed page is in no navigation stack: its links push nothing, its dismiss closes the sheet.
TEST(PresentationRootInstall, ASheetFromAPushedPageStaysOutOfItsNavigationStack) {
  struct Page : View<Page> {
    State<bool> shown{false};
    AnyView body() const {
      return Button("Filters", [s = shown] { s.set(true); }).sheet(shown.binding(), [] {
        return AnyView(VStack({NavigationLink(Text("Deeper"), 9), DismissingCount{}}));
      });
    }
    struct DismissingCount : View<DismissingCount> {
      Environment<DismissAction> dismiss{&EnvironmentValues::dismiss};
      AnyView body() const {
        return Button("Done", [d = *dismiss] { d(); });
      }
    };
  };
  struct Screen : View<Screen> {
    State<std::vector<int>> path{{1}};
    AnyView body() const {
      return VStack({Text("depth " + std::to_string(path->size())),
                     NavigationStack<int>(path.binding(), Text("Root"), [](const int&) { return AnyView(Page{}); })});
    }
  };
  TestHost host{AnyView(Screen{})};
  ASSERT_TRUE(host.tapText("Filters"));
  host.tapText("Deeper");
  EXPECT_NE(host.findText("depth 1"), nullptr);
  ASSERT_TRUE(host.tapText("Done"));
  EXPECT_EQ(host.findType("Presentation"), nullptr);
  EXPECT_NE(host.findText("depth 1"), nullptr);
}

// The app's root: sign-in first, swapped for the main shell once signed in.
struct SignInPage : View<SignInPage> {
  explicit SignInPage(std::shared_ptr<Log> l) : log(std::move(l)) {}
  std::shared_ptr<Log> log;
  State<int> attempts{0};
  State<bool> help{false};
  Environment<RootSwapAction> swapRoot{kRootSwapKey, {}};
  AnyView body() const;
};

struct MainShell : View<MainShell> {
  explicit MainShell(std::shared_ptr<Log> l) : log(std::move(l)) {}
  std::shared_ptr<Log> log;
  Environment<RootSwapAction> swapRoot{kRootSwapKey, {}};
  AnyView body() const {
    auto l = log;
    return VStack({Text("Home"), Button("Sign out", [l, swap = *swapRoot] { swap(AnyView(SignInPage(l))); })})
        .onAppear([l] { l->push_back("shell appeared"); });
  }
};

AnyView SignInPage::body() const {
  auto l = log;
  return VStack({Text("Attempts " + std::to_string(attempts.get())),
                 Button("Try", [a = attempts] { a.set(a.get() + 1); }), Button("Help", [h = help] { h.set(true); }),
                 Button("Sign in", [l, swap = *swapRoot] { swap(AnyView(MainShell(l))); })})
      .sheet(help.binding(), [] { return AnyView(Text("Help sheet")); },
             {.detents = {Detent::medium()}, .onDismiss = [l] { l->push_back("help closed"); }})
      .onDisappear([l] { l->push_back("sign-in gone"); });
}

TEST(PresentationRootInstall, SwappingTheRootDestroysTheOldContentAndWhatItPresented) {
  auto log = std::make_shared<Log>();
  TestHost host{AnyView(SignInPage(log))};
  host.tapText("Try");
  host.tapText("Try");
  ASSERT_NE(host.findText("Attempts 2"), nullptr);
  host.tapText("Help");
  ASSERT_NE(host.findText("Help sheet"), nullptr);

  // Swapped from outside the sheet's reach (a completion handler, say).
  auto swap = rootSwapOf(host.findText("Attempts 2")->environment());
  ASSERT_TRUE(swap);
  swap(AnyView(MainShell(log)));
  host.settle();
  EXPECT_NE(host.findText("Home"), nullptr);
  EXPECT_EQ(host.findText("Attempts 2"), nullptr);
  EXPECT_EQ(host.findText("Help sheet"), nullptr);
  EXPECT_EQ(host.findType("Presentation"), nullptr);
  // What was presented closes first; the old content goes and the new one comes (in either order).
  ASSERT_EQ(log->size(), 3u);
  EXPECT_EQ(log->front(), "help closed");
  EXPECT_EQ(std::count(log->begin(), log->end(), "sign-in gone"), 1);
  EXPECT_EQ(std::count(log->begin(), log->end(), "shell appeared"), 1);

  // Swapping back gives a sign-in page with fresh state, even though its type was shown before.
  ASSERT_TRUE(host.tapText("Sign out"));
  EXPECT_NE(host.findText("Attempts 0"), nullptr);
  ASSERT_TRUE(host.tapText("Sign in"));
  EXPECT_NE(host.findText("Home"), nullptr);
}

TEST(PresentationRootInstall, OutsideARootTheSwapDoesNothing) {
  EXPECT_FALSE(rootSwapOf(EnvironmentValues{}));
  rootSwapOf(EnvironmentValues{})(AnyView(Text("nowhere")));
}

// A hosting controller at the root of a window presents its declarative sheets on the window's stack, so
// they take their place in the same order as the controllers presented from the imperative side.
struct HostedSheets : ::testing::Test {
  void SetUp() override {
    platform::foundation::RunLoop::main().useVirtualClock();
    platform::foundation::RunLoop::main().bindToCurrentThread();
  }
  void TearDown() override { platform::foundation::RunLoop::main().runUntilIdle(); }
  static void settle(ViewTree& tree) {
    for (int round = 0; round < 16 && tree.needsUpdate(); ++round) {
      platform::foundation::RunLoop::main().runUntilIdle();
      tree.update();
    }
  }
};

TEST_F(HostedSheets, AWindowsRootHostingControllerSharesTheWindowsStack) {
  uikit::Window window;
  auto root = std::make_shared<uikit::HostingController>(AnyView(SheetOpener{}));
  window.setRootViewController(root);
  window.makeKeyAndVisible();
  ViewTree& tree = root->tree();
  settle(tree);
  auto* shared = dynamic_cast<WindowPresentationHost*>(&window.presentationHost());
  ASSERT_NE(shared, nullptr);

  std::function<Node*(Node*)> button = [&](Node* n) -> Node* {
    if (dynamic_cast<const ButtonView*>(n->primitive())) return n;
    for (auto& c : n->children())
      if (Node* found = button(c.get())) return found;
    return nullptr;
  };
  dynamic_cast<const ButtonView*>(button(tree.root())->primitive())->press();
  settle(tree);
  ASSERT_EQ(shared->presentations()->entries().size(), 1u);
  EXPECT_EQ(shared->presentations()->entries().front()->kind, PresentationKind::Sheet);

  // A controller presented over it closes with the sheet under it.
  auto over = std::make_shared<uikit::ViewController>();
  root->present(over, false);
  ASSERT_EQ(shared->presentations()->entries().size(), 2u);
  shared->presentations()->dismiss(shared->presentations()->entries().front().get());
  settle(tree);
  EXPECT_EQ(root->presentedViewController(), nullptr);
  EXPECT_TRUE(shared->presentations()->entries().empty());
}

}  // namespace presentation_root_install_test
}  // namespace platform::ui
