#pragma once

// A screen of finding a restaurant on the headless host, against the stand-in service.
#include <iostream>

#include "app/Coordinator.h"
#include "discovery/DiscoveryRequests.h"
#include "platform/ui/assets/ResourceCatalog.h"
#include "platform/ui/host/PngWriter.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/presentation/ControllerWindow.h"
#include "platform/ui/render/AssetCatalog.h"
#include "platform/ui/render/ImageProvider.h"
#include "platform/ui/views/Modifiers.h"
#include "tests/support/StandInFixture.h"

namespace yumbora::testing {

class ScreenTest : public StandInTest {
protected:
  ScreenTest() : StandInTest("yumbora-discovery") {}
  void SetUp() override {
    StandInTest::SetUp();
    platform::ui::ResourceCatalog::install();
    platform::ui::installPngWriting();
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
  void show(const platform::ui::AnyView& screen) {
    host->show(controllers->root(screen.environmentObject(coordinator)));
  }
  bool waitFor(const std::string& identifier) {
    bool found = runUntil([&] {
      host->settle();
      return host->findIdentifier(identifier) != nullptr;
    });
    host->settle();
    return found;
  }
  bool waitForText(const std::string& text) {
    bool found = runUntil([&] {
      host->settle();
      return host->findText(text) != nullptr;
    });
    host->settle();
    return found;
  }
  std::size_t cardsShown() const {
    return host
        ->findAll([](const platform::ui::Node& n) {
          auto* a = dynamic_cast<const platform::ui::AccessibilityView*>(n.primitive());
          return a && a->identifier().rfind("restaurant.card.", 0) == 0;
        })
        .size();
  }

  std::shared_ptr<Coordinator> coordinator = std::make_shared<Coordinator>();
  std::unique_ptr<platform::ui::TestHost> host;
  std::unique_ptr<platform::ui::ControllerWindow> controllers;
};

}  // namespace yumbora::testing
