#pragma once

// A screen on the headless host against the stand-in service (see StandInTest): the app's assets and PNG
// writing installed, a window with its presentation root, and a coordinator in the screen's environment.
// A folder's fixture derives from it and adds what its screens need.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "app/Coordinator.h"
#include "platform/ui/assets/ResourceCatalog.h"
#include "platform/ui/host/PngWriter.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/presentation/ControllerWindow.h"
#include "platform/ui/render/AssetCatalog.h"
#include "platform/ui/render/ImageProvider.h"
#include "tests/support/HostQueries.h"
#include "tests/support/StandInFixture.h"

namespace yumbora::testing {

class ScreenTest : public StandInTest {
protected:
  // `withAppAssets`: the app's pictures and colours installed, so screens draw (and measure) them as the app does.
  explicit ScreenTest(std::string folderPrefix, std::chrono::seconds waitLimit = std::chrono::seconds(10),
                      bool withAppAssets = true)
      : StandInTest(std::move(folderPrefix), waitLimit), withAppAssets_(withAppAssets) {}

  void SetUp() override {
    StandInTest::SetUp();
    if (HasFatalFailure()) return;
    if (withAppAssets_) {
      platform::ui::ResourceCatalog::install();
      platform::ui::installPngWriting();
    }
    host = std::make_unique<platform::ui::TestHost>();
    controllers = std::make_unique<platform::ui::ControllerWindow>();
  }
  void TearDown() override {
    host.reset();
    controllers.reset();
    platform::ui::AssetCatalog::install(nullptr);
    platform::ui::ImageProvider::install(nullptr);
    StandInTest::TearDown();
  }

  // What StandInTest settles, then the host brought up to date.
  void settle() {
    StandInTest::settle();
    if (host) host->settle();
  }

  // Shows `screen` with the coordinator in its environment, inside the window's presentation root.
  void show(platform::ui::AnyView screen) {
    host->show(controllers->root(std::move(screen).environmentObject(coordinator)));
  }

  // Runs the main queue, redrawing, until `done` holds; false on time-out.
  bool waitUntil(const std::function<bool()>& done) { return waitOnHost(*host, done, waitLimit()); }
  bool waitFor(const std::string& identifier) {
    return waitUntil([&] { return host->findIdentifier(identifier) != nullptr; });
  }
  bool waitForText(const std::string& text) {
    return waitUntil([&] { return host->findText(text) != nullptr; });
  }
  bool shows(const std::string& identifier) const { return host->findIdentifier(identifier) != nullptr; }
  bool showsText(const std::string& text) const { return host->findText(text) != nullptr; }
  std::size_t countWithPrefix(const std::string& prefix) const { return countIdentifiersWithPrefix(*host, prefix); }
  // How many rows with an identifier starting with `prefix` the list holding them has, scrolled through to its
  // end as a person would (a lazy list builds its rows as they come near the visible area and lets go of those
  // far behind), then back to its top.
  std::size_t countThroughList(const std::string& prefix) {
    std::set<std::string> seen;
    auto firstRow = [&]() -> const platform::ui::Node* {
      auto rows = identifiedWithPrefix(*host, prefix);
      for (const auto* row : rows)
        seen.insert(static_cast<const platform::ui::AccessibilityView*>(row->primitive())->identifier());
      return rows.empty() ? nullptr : rows.front();
    };
    for (int step = 0; step < 200 && host->scroll(firstRow(), {0, 400}); ++step) {
    }
    firstRow();
    host->scroll(firstRow(), {0, -1e6});
    return seen.size();
  }
  // Whether the element is drawn whole inside the screen's (first) scroll view.
  bool shownWholeInList(const std::string& identifier) const {
    const platform::ui::Node* element = host->findIdentifier(identifier);
    const platform::ui::Node* list = host->findType("ScrollView");
    if (!element || !list) return false;
    const auto shown = list->drawnFrame();
    const auto frame = element->drawnFrame();
    return frame.minY() >= shown.minY() - 0.5 && frame.maxY() <= shown.maxY() + 0.5;
  }
  // Taps a control, scrolling the screen's scroll view down to it when it is below the fold.
  bool tapShown(const std::string& identifier) {
    for (int step = 0; step < 8; ++step) {
      if (host->tapIdentifier(identifier)) {
        settle();
        return true;
      }
      host->scroll(host->findType("ScrollView"), {0, 300});
      host->settle();
    }
    return false;
  }

  std::shared_ptr<Coordinator> coordinator = std::make_shared<Coordinator>();
  std::unique_ptr<platform::ui::TestHost> host;
  std::unique_ptr<platform::ui::ControllerWindow> controllers;

private:
  bool withAppAssets_;
};

}  // namespace yumbora::testing
