// The version gates: the remote minimum version and the store's version set the gate flags.
#include <gtest/gtest.h>

#include "app/VersionGates.h"
#include "platform/ui/uikit/Application.h"
#include "tests/app/AppShellFixture.h"

namespace yumbora {
namespace version_gates_test {

using testing::AppShell;

// Parts are compared as numbers from left to right, so 1.10 is above 1.9 because 10 is above 9. A
// missing part counts as zero, which makes 1.0 equal to 1.
TEST(Versions, CompareAsDotSeparatedWholeNumbers) {
  struct Row {
    const char *a, *b;
    int order;
  };
  for (const Row& row : {Row{"1.10", "1.9", 1}, Row{"1.5", "1.6", -1}, Row{"1.5", "1.5", 0}, Row{"2", "1.10", 1},
                         Row{"1.0", "1", 0}, Row{"1.0.3", "1.0.2", 1}, Row{"1.0.3", "1.1", -1}}) {
    auto a = parseVersion(row.a), b = parseVersion(row.b);
    ASSERT_TRUE(a && b) << row.a << " " << row.b;
    const int order = compareVersions(*a, *b);
    // Reduces the result to -1, 0 or 1, so the test relies only on its sign and not on its size.
    EXPECT_EQ((order > 0) - (order < 0), row.order) << row.a << " vs " << row.b;
  }
  // Each part must be made of digits alone: an empty part, a letter, a sign or a space makes the
  // whole text unreadable and gives no value.
  for (const char* bad : {"", "1.", ".1", "1..2", "v1", "1.a", "-1", "1 .2"}) EXPECT_FALSE(parseVersion(bad)) << bad;
  // The store may send its version as a JSON number. A whole number must come out without a
  // decimal part, so 2 gives "2", which can then be parsed like any other version.
  EXPECT_EQ(versionTextOfNumber(2), "2");
  EXPECT_EQ(versionTextOfNumber(1.6), "1.6");
  EXPECT_EQ(versionTextOfNumber(0), "0");
}

// The remote text and the app's own version, the flags as they stand before, and the flags
// expected after. An empty app version stands for one that could not be read. The forced update
// has no value before, since each row starts with new gates.
struct RemoteRow {
  const char* name;
  const char* remote;
  std::optional<std::string> app;
  bool maintenanceBefore, inAppUpdateBefore;
  bool maintenance, forcedUpdate, inAppUpdate;
};

class RemoteVersion : public ::testing::TestWithParam<RemoteRow> {};

TEST_P(RemoteVersion, SetsMaintenanceOrTheForcedUpdate) {
  const RemoteRow& row = GetParam();
  RootPopupViewModel gates;
  gates.isAppInMaintenance = row.maintenanceBefore;
  gates.isInAppUpdate = row.inAppUpdateBefore;
  VersionChecks::applyRemoteVersion(gates, row.remote, row.app);
  EXPECT_EQ(gates.isAppInMaintenance.get(), row.maintenance);
  EXPECT_EQ(gates.isForceFullyUpdate.get(), row.forcedUpdate);
  EXPECT_EQ(gates.isInAppUpdate.get(), row.inAppUpdate);
}

// A remote "0" means maintenance and forces no update, while a readable version ends maintenance.
// Text that is no version leaves the flags as they were, and an app version that can't be read
// forces nothing. In each row the in-app prompt comes out as it went in, because this check has no
// say over it.
INSTANTIATE_TEST_SUITE_P(
    Rows, RemoteVersion,
    ::testing::Values(RemoteRow{"zeroIsMaintenance", "0", "1.5", false, false, true, false, false},
                      RemoteRow{"newerRemoteForcesAnUpdate", "1.6", "1.5", false, false, false, true, false},
                      RemoteRow{"sameVersionRuns", "1.5", "1.5", false, false, false, false, false},
                      RemoteRow{"tenIsNewerThanNine", "1.10", "1.9", false, false, false, true, false},
                      RemoteRow{"twoOverOneTen", "2", "1.10", false, false, false, true, false},
                      RemoteRow{"threePartAppVersion", "1.0.4", "1.0.3", false, false, false, true, false},
                      RemoteRow{"unreadableAppVersion", "1.6", std::nullopt, false, false, false, false, false},
                      RemoteRow{"aVersionEndsMaintenance", "1.0", "1.5", true, false, false, false, false},
                      RemoteRow{"thePromptFollowsTheStoreAlone", "1.0", "1.5", false, true, false, false, true},
                      RemoteRow{"notAVersionChangesNothing", "soon", "1.5", true, true, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A store answer is an error, a body or neither, and is given with the prompt's value before and
// after it.
struct StoreRow {
  const char* name;
  std::optional<std::string> error;
  std::optional<std::string> body;
  bool before;
  bool after;
};

class StoreVersion : public ::testing::TestWithParam<StoreRow> {};

TEST_P(StoreVersion, ShowsThePromptOnlyForANewerStoreVersion) {
  const StoreRow& row = GetParam();
  RootPopupViewModel gates;
  gates.isInAppUpdate = row.before;
  // The app is fixed at 1.5. A newer store version turns the prompt on, the same or an older one
  // turns it off, and an answer without a readable version leaves it alone.
  VersionChecks::applyAppStoreVersion(gates, row.error, row.body, "1.5");
  EXPECT_EQ(gates.isInAppUpdate.get(), row.after);
}

// 1.4.9 is older than 1.5 because the second part, 4 against 5, already decides it. In the row
// with two results the first, 1.0, is used, so the 9 after it does not raise the prompt.
INSTANTIATE_TEST_SUITE_P(
    Rows, StoreVersion,
    ::testing::Values(
        StoreRow{"newerText", {}, R"({"results":[{"version":"1.6"}]})", false, true},
        StoreRow{"newerNumber", {}, R"({"results":[{"version":2}]})", false, true},
        StoreRow{"sameVersionHidesIt", {}, R"({"results":[{"version":"1.5"}]})", true, false},
        StoreRow{"olderHidesIt", {}, R"({"results":[{"version":"1.4.9"}]})", true, false},
        StoreRow{"onlyTheFirstResultCounts", {}, R"({"results":[{"version":"1.0"},{"version":"9"}]})", false, false},
        StoreRow{"emptyResults", {}, R"({"results":[]})", true, true},
        StoreRow{"noResults", {}, R"({"resultCount":0})", true, true}, StoreRow{"notJson", {}, "<html>", false, false},
        StoreRow{"notAnObject", {}, "[1]", false, false},
        StoreRow{"unreadableVersion", {}, R"({"results":[{"version":"new"}]})", true, true},
        StoreRow{"anError", std::string("offline"), std::nullopt, true, true},
        StoreRow{"noData", {}, std::nullopt, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The two answers can arrive in either order. The store's 1.6 is above 1.5 and turns the prompt
// on; the remote 1.0 is below 1.5, so it forces nothing, and it must not clear the prompt when it
// comes second.
TEST(VersionAnswers, InEitherOrderThePromptFollowsTheStoreAnswer) {
  for (bool storeFirst : {true, false}) {
    RootPopupViewModel gates;
    auto store = [&] { VersionChecks::applyAppStoreVersion(gates, {}, R"({"results":[{"version":"1.6"}]})", "1.5"); };
    auto remote = [&] { VersionChecks::applyRemoteVersion(gates, "1.0", "1.5"); };
    if (storeFirst) {
      store();
      remote();
    } else {
      remote();
      store();
    }
    EXPECT_TRUE(gates.isInAppUpdate.get()) << storeFirst;
    EXPECT_FALSE(gates.isForceFullyUpdate.get());
  }
}

TEST_F(AppShell, AfterTheSplashTheRemoteVersionIsFetchedAndAPushedUpdateBringsMaintenanceWithoutARestart) {
  // Set before the launch so that the first fetch already finds a version which closes no gate.
  remote->setValue("yumboura_version", "1.0");
  launch();
  // Waiting for the listener as well as the fetch matters: a value published before anyone listens
  // could go unnoticed, and the wait below would then fail.
  ASSERT_TRUE(waitUntil([&] { return remote->fetchCount() >= 1 && remote->isListening(); }));
  EXPECT_FALSE(gates().isAppInMaintenance.get());
  remote->publish("yumboura_version", "0");
  ASSERT_TRUE(waitUntil([&] { return gates().isAppInMaintenance.get(); }));
  EXPECT_NE(host->dump().find("UnderMaintenanceVC"), std::string::npos);
}

TEST_F(AppShell, ARemoteVersionAboveTheAppsShowsTheForcedUpdate) {
  // Fixes the app's version so that 1.6 is above it whatever version the bundle carries.
  platform::foundation::Bundle::main().setShortVersionForTesting("1.5");
  remote->setValue("yumboura_version", "1.6");
  launch();
  ASSERT_TRUE(waitUntil([&] { return gates().isForceFullyUpdate.get(); }));
  EXPECT_NE(host->dump().find("ForceFullyUpdateVC"), std::string::npos);
  // The application object is shared, so URLs opened earlier are cleared first and the count of
  // one belongs to this tap.
  platform::ui::uikit::Application::shared().clearOpenedURLs();
  ASSERT_TRUE(host->tapIdentifier("btnUpdateNow"));
  EXPECT_EQ(platform::ui::uikit::Application::shared().openedURLs().size(), 1u);
  // The screen stays after the store opened.
  EXPECT_NE(host->dump().find("ForceFullyUpdateVC"), std::string::npos);
}

TEST_F(AppShell, NoRemoteValueChangesNoGate) {
  launch();
  ASSERT_TRUE(waitUntil([&] { return remote->fetchCount() >= 1; }));
  // A completed fetch may still have work queued behind it. Settling first means the flags are
  // read after that work, not merely before it had a chance to change them.
  host->settle();
  EXPECT_FALSE(gates().isAppInMaintenance.get());
  EXPECT_FALSE(gates().isForceFullyUpdate.get());
}

}  // namespace version_gates_test
}  // namespace yumbora
