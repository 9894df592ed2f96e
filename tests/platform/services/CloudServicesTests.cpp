#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/Messaging.h"
#include "platform/notifications/ScriptedPushTransport.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/services/CloudServices.h"
#include "platform/services/RemoteConfig.h"
#include "tests/platform/services/StandInService.h"

namespace platform::services {
namespace cloud_services_tests {

using platform::foundation::RunLoop;
using platform::notifications::Messaging;
using platform::notifications::NotificationError;

struct CloudServicesTest : ::testing::Test {
  testing::StandInService standIn;
  void SetUp() override {
    RunLoop::main().bindToCurrentThread();
    platform::foundation::UserDefaults::setStandardPath(standIn.folder / "defaults.sqlite");
  }
  void TearDown() override {
    Messaging::messaging().reset();
    RemoteConfig::remoteConfig().reset();
    // Runs what the resets and the test left queued, so that it does not run during the next test.
    RunLoop::main().runUntilIdle();
  }
};

TEST_F(CloudServicesTest, ConfiguringPointsPushAndConfigurationAtTheService) {
  // The trailing slash is deliberate: the root must work with it here and without it in the next
  // test.
  CloudServices::configure(standIn.root() + "/");
  EXPECT_TRUE(CloudServices::isConfigured());
  std::optional<std::string> token;
  Messaging::messaging().token([&](std::optional<std::string> t, std::optional<NotificationError>) { token = t; });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return token.has_value(); }));
  EXPECT_TRUE(standIn.neighbours().pushes.knows(*token));

  bool fetched = false;
  // Posting the flag means it is written on the loop that polls it, whichever thread calls back.
  RemoteConfig::remoteConfig().fetchAndActivate(
      [&](bool, std::optional<ServiceError>) { RunLoop::main().post([&] { fetched = true; }); });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return fetched; }));
  EXPECT_EQ(RemoteConfig::remoteConfig()["yumboura_version"].stringValue(), "1.0");
}

TEST_F(CloudServicesTest, AScriptedClientInstalledFirstIsKept) {
  auto scripted = std::make_unique<platform::notifications::ScriptedPushTransport>("scripted");
  // Installed before configure, which must then leave messaging alone but still set up remote
  // configuration.
  Messaging::messaging().configure(std::move(scripted), platform::notifications::UserNotificationCenter::current());
  CloudServices::configure(standIn.root());
  std::optional<std::string> token;
  Messaging::messaging().token([&](std::optional<std::string> t, std::optional<NotificationError>) { token = t; });
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(token, "scripted");
  EXPECT_TRUE(RemoteConfig::remoteConfig().isConfigured());
}

}  // namespace cloud_services_tests
}  // namespace platform::services
