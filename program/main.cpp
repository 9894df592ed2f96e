// yumbora: the app in a window at device size (or headless), against the embedded stand-in service unless
// --service names another. With --automation it takes JSON-line commands on standard input.
#include <malloc.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <future>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/AppAutomation.h"
#include "app/OutsideServices.h"
#include "app/ProgramOptions.h"
#include "app/YumboraApp.h"
#include "network/AppConstants.h"
#include "network/ProductWebSite.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/VerboseLogging.h"
#include "platform/media/FolderImagePickerBackend.h"
#include "platform/net/PathMonitor.h"
#include "platform/net/ScriptedPathSource.h"
#include "platform/notifications/Messaging.h"
#include "platform/security/FileKeychain.h"
#include "platform/security/Keychain.h"
#include "platform/services/ExternalOpener.h"
#include "platform/ui/assets/ResourceCatalog.h"
#include "platform/ui/host/PngWriter.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/host/WindowHost.h"
#include "platform/ui/presentation/ControllerWindow.h"
#include "platform/ui/remote/RemoteImage.h"
#include "platform/ui/uikit/Application.h"
#include "program/InstalledScreens.h"
#include "program/PushExtension.h"
#include "service/Service.h"

namespace {

namespace fs = std::filesystem;
using platform::foundation::RunLoop;

// Standard input, read on a thread of its own; each line wakes the main loop.
class InputLines {
public:
  void start() {
    thread_ = std::thread([this] {
      std::string line;
      while (std::getline(std::cin, line)) {
        {
          std::lock_guard lock(mutex_);
          lines_.push_back(std::move(line));
        }
        RunLoop::main().post([] {});
      }
      ended_ = true;
      RunLoop::main().post([] {});
    });
    thread_.detach();
  }
  std::vector<std::string> take() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> taken(lines_.begin(), lines_.end());
    lines_.clear();
    return taken;
  }
  bool ended() const { return ended_; }
  // Lines read and not yet taken.
  bool waiting() {
    std::lock_guard lock(mutex_);
    return !lines_.empty();
  }

private:
  std::thread thread_;
  std::mutex mutex_;
  std::deque<std::string> lines_;
  std::atomic<bool> ended_{false};
};

// The data folder: $YUMBORA_DATA_DIR for the layers that find it themselves.
void useDataFolder(const std::string& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  const fs::path absolute = fs::absolute(folder, error);
  setenv("YUMBORA_DATA_DIR", absolute.c_str(), 1);
  // The keychain of a chosen folder is the file store in it, never the session's keyring.
  platform::security::Keychain::replaceShared(
      std::make_unique<platform::security::FileKeychain>(absolute / "keychain"));
}

// Addresses that leave the app (directions, "tel:" numbers, shared links, web pages) all go through one opener,
// which keeps to its allowed schemes. The maps site of directions is a setting ($YUMBORA_MAPS_SITE). A window
// run hands what it opens to the desktop; a headless or test run only records and logs it, never launching.
void configureExternalOpening(const yumbora::ProgramOptions& options) {
  using platform::services::ExternalOpener;
  ExternalOpener::Settings settings;
  if (const char* site = std::getenv("YUMBORA_MAPS_SITE"); site && *site) settings.mapsSite = site;
  auto& opener = ExternalOpener::shared();
  opener.configure(std::move(settings));
  if (options.headless || options.testMode)
    opener.setBackend([](const std::string& address) {
      // Without its query: a bank's page may carry a payment's client secret there.
      platform::foundation::logLine("Opened outside the app: " + address.substr(0, address.find_first_of("?#")));
      return true;
    });
  else
    opener.setBackend(platform::services::desktopOpenerBackend());
  platform::ui::uikit::Application::shared().setURLOpener(
      [](const std::string& address) { ExternalOpener::shared().open(address); });
}

std::unique_ptr<standin::Service> embeddedService(bool testMode, bool automation) {
  standin::ServiceOptions options;
  options.dataDir = platform::foundation::Files::appDataDirectory() / "service";
  std::error_code error;
  fs::create_directories(options.dataDir, error);
  options.testMode = testMode;
  options.socialProviders = true;
  // Tests move orders themselves; a person watching the demo sees the kitchen do it.
  options.kitchen = !testMode;
  // The demo town's mail and text messages (one-time codes) are printed where the diner started the app; an
  // automation run keeps standard output for its answers.
  options.echoOutbox = !automation;
  options.mediaDir = standin::Service::defaultMediaDir();
  // One diner's app asks a few things at once; the pool grows when more wait.
  options.connections.minWorkers = 2;
  return std::make_unique<standin::Service>(options);
}

// A test run with $YUMBORA_NETWORK ("offline" or "online") starts with that network path, and the automation's
// "network" command moves it; otherwise the path is the machine's own.
std::shared_ptr<platform::net::ScriptedPathSource> scriptedNetworkPath(const yumbora::ProgramOptions& options) {
  const char* network = std::getenv("YUMBORA_NETWORK");
  if (!options.testMode || !network || !*network) return nullptr;
  using platform::net::PathStatus;
  auto path = std::make_shared<platform::net::ScriptedPathSource>(
      platform::net::Path{std::string(network) == "offline" ? PathStatus::unsatisfied : PathStatus::satisfied, false});
  // Every watcher of the network (the app's, the push channel's) follows the one script.
  platform::net::PathMonitor::setSourceFactory([path] { return path->follower(); });
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  // One allocator arena for all threads: the picture decoders, the network and the embedded service's threads
  // would each keep an arena of freed pages of their own (some 15 MB of a session's resident memory), and a
  // second arena still holds a few megabytes the main one would reuse. Their small blocks come from the
  // threads' own caches, so they seldom wait for each other.
  mallopt(M_ARENA_MAX, 1);
  // Each SQLite connection (one a thread of the embedded service, and the app's own stores) takes the pages it
  // reads as it reads them, rather than a block of twenty pages up front that most connections never fill.
  sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
  const auto parsed = yumbora::parseProgramOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::cerr << "yumbora: " << parsed.error << "\n" << yumbora::programUsage();
    return 2;
  }
  const yumbora::ProgramOptions& options = parsed.options;
  if (options.help) {
    std::cout << yumbora::programUsage();
    return 0;
  }
  if (options.dataDir) useDataFolder(*options.dataDir);
  // Standard output carries the automation's answers alone; the console log goes to standard error.
  // One write a line, so lines logged by several threads at once never run into each other.
  if (options.automation)
    platform::foundation::setLogSink([](std::string_view line) {
      std::string text(line);
      text += '\n';
      std::fwrite(text.data(), 1, text.size(), stderr);
    });
  yumbora::configuredLocationFix() = yumbora::locationFixFor(options);
  platform::foundation::setDetailLogging(yumbora::logsRequests(options, std::getenv("YUMBORA_VERBOSE")));
  // Whole answer bodies only when asked for.
  yumbora::ProgramOptions askedForBodies;
  askedForBodies.verbose = options.verbose;
  platform::foundation::setVerboseLogging(yumbora::logsRequests(askedForBodies, std::getenv("YUMBORA_VERBOSE")));
  configureExternalOpening(options);
  const auto networkPath = scriptedNetworkPath(options);

  // The embedded service binds its port here and opens (on a first start, seeds) its data on a thread of its
  // own while the app starts: requests sent before it is ready wait in the port's backlog.
  // The embedded stand-in also stands in for every outside service that has no address of its own.
  const auto outside = yumbora::withBuildConfiguration(options.outside);
  std::unique_ptr<standin::Service> service;
  std::future<void> serviceOpening;
  auto serviceFailed = [](const std::exception& error) {
    std::cerr << "yumbora: the embedded service did not start: " << error.what() << std::endl;
  };
  if (!options.serviceUrl || !outside.allGiven()) {
    try {
      service = embeddedService(options.testMode, options.automation);
      service->bindPort();
    } catch (const std::exception& error) {
      serviceFailed(error);
      return 1;
    }
    serviceOpening = std::async(std::launch::async, [opening = service.get()] { opening->start(); });
    // One write, so a reader never sees half the address.
    std::cerr << ("yumbora: embedded service on " + service->baseUrl() + "\n") << std::flush;
  }
  // False (having said why) once the embedded service failed to open its data.
  auto serviceOpened = [&serviceOpening, &serviceFailed](bool waiting) {
    if (!serviceOpening.valid()) return true;
    if (!waiting && serviceOpening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return true;
    try {
      serviceOpening.get();
      return true;
    } catch (const std::exception& error) {
      serviceFailed(error);
      return false;
    }
  };

  platform::ui::ResourceCatalog::install();
  yumbora::installScreens();
  platform::ui::installPngWriting();

  // Pictures are decoded for the scale drawn at: the window's one pixel per point; a headless run draws only
  // its shots, and a shot at a larger scale fetches the pictures it shows again for that scale.
  platform::ui::remote::setPictureScale(platform::ui::WindowOptions{}.scale);

  std::unique_ptr<platform::ui::WindowHost> window;
  std::unique_ptr<platform::ui::TestHost> headlessHost;
  std::unique_ptr<platform::ui::ControllerWindow> headlessControllers;
  platform::ui::TestHost* host = nullptr;
  if (options.headless) {
    headlessHost = std::make_unique<platform::ui::TestHost>();
    headlessControllers = std::make_unique<platform::ui::ControllerWindow>();
    host = headlessHost.get();
  } else {
    window = std::make_unique<platform::ui::WindowHost>();
    if (!window->open()) {
      std::cerr << "yumbora: no window: " << window->error() << " (try --headless)" << std::endl;
      return 1;
    }
    host = &window->host();
    // The photo library of a window run is the desktop's Pictures folder, browsed; a scripted run names its
    // one picture instead.
    const char* scripted = std::getenv("YUMBORA_PICKER_IMAGE");
    if (auto pictures = platform::media::desktopPicturesFolder(); pictures && !(scripted && *scripted))
      platform::media::ImagePickerBackend::install(
          std::make_shared<platform::media::FolderImagePickerBackend>(*pictures));
  }

  yumbora::AppConstants::setServiceRoot(options.serviceUrl ? *options.serviceUrl : service->baseUrl());
  // The embedded stand-in serves the product site's pages too.
  if (service && !options.serviceUrl) yumbora::ProductWebSite::setURL(service->baseUrl() + "/site");
  yumbora::applyOutsideServices(outside, service ? service->baseUrl() : *options.serviceUrl);
  yumbora::installPushExtension(options.testMode, service ? service->baseUrl() : std::string());

  yumbora::YumboraApp app(yumbora::launchTasks());
  app.appDelegate().didFinishLaunching();
  app.appDelegate().configurationForConnectingScene();
  // Pushes that arrive while the app is in front show their banners over all the window shows; a test run asks
  // for them.
  (window ? window->controllers() : *headlessControllers)
      .presentationHost()
      ->presentations()
      ->setOverlay(app.windowOverlay());
  if (options.testMode) app.pushBanners()->setBannersShown(false);
  if (window)
    window->show(app.body());
  else
    host->show(headlessControllers->root(app.body()));

  InputLines input;
  yumbora::AppAutomation automation(*host);
  automation.openURL = [&app](const std::string& url) { return app.appDelegate().openURL(url); };
  automation.setPushBanners = [banners = app.pushBanners()](bool shown, double seconds) {
    banners->setBannersShown(shown, std::chrono::milliseconds(std::lround(seconds * 1000)));
  };
  automation.setNetworkOnline = [networkPath](bool online) {
    if (!networkPath) return false;
    networkPath->deliver(online ? platform::net::PathStatus::satisfied : platform::net::PathStatus::unsatisfied);
    return true;
  };
  if (options.automation) input.start();

  auto last = std::chrono::steady_clock::now();
  while (true) {
    // Runs what other threads posted (answers, pushes, input lines) while waiting a little for more; an
    // automation line is taken as soon as it comes.
    RunLoop::main().runUntil([&] { return options.automation && input.waiting(); }, std::chrono::milliseconds(8));
    if (!serviceOpened(false)) std::_Exit(1);
    if (window) {
      if (!window->step()) break;
    } else {
      const auto now = std::chrono::steady_clock::now();
      host->advance(now - last);
      last = now;
    }
    if (options.automation) {
      for (auto& line : input.take()) automation.submit(std::move(line));
      for (const auto& answer : automation.poll()) std::cout << answer << '\n' << std::flush;
      if (automation.quitRequested()) break;
      if (input.ended() && !automation.isWaiting()) {
        for (auto& line : input.take()) automation.submit(std::move(line));
        for (const auto& answer : automation.poll()) std::cout << answer << '\n' << std::flush;
        if (!automation.isWaiting()) break;
      }
    }
  }

  platform::notifications::Messaging::messaging().reset();
  if (!serviceOpened(true)) std::_Exit(1);
  if (service) service->stop();
  std::cout << std::flush;
  // Worker threads of the layers may still be finishing requests; nothing of theirs needs to run.
  std::_Exit(0);
}
