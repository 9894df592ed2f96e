#include <gtest/gtest.h>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/ScriptedRemoteConfigBackend.h"
#include "platform/services/ServiceRemoteConfigBackend.h"
#include "tests/platform/services/StandInService.h"

namespace platform::services {
namespace remote_config_tests {

using namespace std::chrono_literals;
using platform::foundation::DispatchQueue;
using platform::foundation::RunLoop;

// The number is 0 unless the entire text reads as a finite decimal: "1.0.3" gives 0, not 1, and a
// leading space, hex or overflow such as "1e999" gives 0 too. The flag is judged separately, so
// "1" is both 1 and true, while "2" is a number but false.
TEST(RemoteConfigValueTest, NumbersAndFlagsAreReadFromTheText) {
  struct Case {
    const char* text;
    double number;
    bool flag;
  };
  const Case cases[] = {
      {"1.6", 1.6, false}, {"2", 2, false},     {"0", 0, false},   {"-1.5", -1.5, false}, {"1e2", 100, false},
      {"1.0.3", 0, false}, {"abc", 0, false},   {"", 0, false},    {" 1", 0, false},      {"0x10", 0, false},
      {"inf", 0, false},   {"1e999", 0, false}, {"true", 0, true}, {"YES", 0, true},      {"1", 1, true},
      {"on", 0, true},     {"off", 0, false},
  };
  for (const auto& c : cases) {
    RemoteConfigValue value(c.text, RemoteConfigSource::remote);
    EXPECT_DOUBLE_EQ(value.numberValue(), c.number) << c.text;
    EXPECT_EQ(value.boolValue(), c.flag) << c.text;
    EXPECT_EQ(value.stringValue(), c.text);
  }
}

// The client's completions come on its own queue; the tests record them on the main queue, as the app
// hops there before it acts.
struct RemoteConfigTest : ::testing::Test {
  RemoteConfig config;
  // Borrowed: configureScripted() hands the object itself to the client. Null in tests that don't
  // call it, and good only as long as the client keeps that backend.
  ScriptedRemoteConfigBackend* backend = nullptr;

  void SetUp() override {
    // fetch() and activate() run the main loop from the test's thread, so the loop has to belong
    // to it. The virtual clock lets the interval test pass an hour through runFor() without
    // waiting for it.
    RunLoop::main().bindToCurrentThread();
    RunLoop::main().useVirtualClock();
  }
  void TearDown() override {
    // The client is reset before the loop is drained, so blocks it has posted by then run here and
    // not in the next test. The main loop is shared by the whole process, hence the return to the
    // steady clock.
    config.reset();
    RunLoop::main().runUntilIdle();
    RunLoop::main().useSteadyClock();
  }
  void configureScripted() {
    auto scripted = std::make_unique<ScriptedRemoteConfigBackend>();
    // Taken before the move, which leaves the unique_ptr empty.
    backend = scripted.get();
    config.configure(std::move(scripted));
  }
  struct Fetched {
    RemoteConfigFetchStatus status;
    std::optional<ServiceError> error;
  };
  // Turns the callback into a return value. If the loop gives up waiting, the expectation fails
  // and the caller gets noFetchYet, a status no test here accepts.
  Fetched fetch() {
    std::optional<Fetched> result;
    config.fetch([&](RemoteConfigFetchStatus status, std::optional<ServiceError> error) {
      EXPECT_FALSE(RunLoop::main().isLoopThread());
      // The hop keeps `result` on the test's thread: it is written and read there alone and needs
      // no lock.
      DispatchQueue::main().async([&, status, error] { result = Fetched{status, error}; });
    });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return result.has_value(); }));
    return result.value_or(Fetched{RemoteConfigFetchStatus::noFetchYet, std::nullopt});
  }
  // Returns whether activation changed anything. False also comes back when the wait gives up, but
  // then the expectation has already failed.
  bool activate() {
    std::optional<bool> changed;
    config.activate([&](bool c, std::optional<ServiceError>) { DispatchQueue::main().async([&, c] { changed = c; }); });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return changed.has_value(); }));
    return changed.value_or(false);
  }
};

TEST_F(RemoteConfigTest, FetchedValuesWaitForActivation) {
  configureScripted();
  // The source climbs through three stages for one key: static while nothing is known of it,
  // default once defaults are set, remote only after a fetched value is activated.
  EXPECT_EQ(config.configValue("yumboura_version").source(), RemoteConfigSource::staticValue);
  config.setDefaults({{"yumboura_version", "1.0"}});
  EXPECT_EQ(config["yumboura_version"].source(), RemoteConfigSource::defaultValue);

  backend->setValue("yumboura_version", "1.6");
  config.setConfigSettings({.minimumFetchInterval = 0});
  EXPECT_EQ(fetch().status, RemoteConfigFetchStatus::success);
  EXPECT_EQ(config["yumboura_version"].stringValue(), "1.0") << "fetched, not yet active";
  EXPECT_TRUE(activate());
  EXPECT_EQ(config["yumboura_version"].source(), RemoteConfigSource::remote);
  EXPECT_DOUBLE_EQ(config["yumboura_version"].numberValue(), 1.6);
  EXPECT_FALSE(activate()) << "nothing new to activate";

  // A failed fetch keeps what is active.
  backend->failFetches("The configuration service is unreachable.");
  auto failed = fetch();
  EXPECT_EQ(failed.status, RemoteConfigFetchStatus::failure);
  ASSERT_TRUE(failed.error);
  EXPECT_EQ(failed.error->localizedDescription, "The configuration service is unreachable.");
  EXPECT_EQ(config.lastFetchStatus(), RemoteConfigFetchStatus::failure);
  EXPECT_DOUBLE_EQ(config["yumboura_version"].numberValue(), 1.6);
}

TEST_F(RemoteConfigTest, TheMinimumFetchIntervalAnswersRecentFetchesFromWhatWasFetched) {
  configureScripted();
  config.setConfigSettings({.minimumFetchInterval = 3600});
  struct Step {
    std::chrono::seconds wait;
    int fetchesAfter;
  };
  // The waits add up from the first fetch. The first two calls come at 0 s and the third at 3599
  // s, so one request serves all three; at 3600 s the interval has run out and a second is sent. A
  // fetch answered without a request still reports success.
  for (auto step : {Step{0s, 1}, Step{0s, 1}, Step{3599s, 1}, Step{1s, 2}}) {
    RunLoop::main().runFor(step.wait);
    EXPECT_EQ(fetch().status, RemoteConfigFetchStatus::success);
    EXPECT_EQ(backend->fetchCount(), step.fetchesAfter);
  }
  config.setConfigSettings({.minimumFetchInterval = 0});
  fetch();
  fetch();
  EXPECT_EQ(backend->fetchCount(), 4) << "an interval of 0 sends every fetch";
}

TEST_F(RemoteConfigTest, WithoutABackendEveryFetchFails) {
  auto result = fetch();
  EXPECT_EQ(result.status, RemoteConfigFetchStatus::failure);
  EXPECT_TRUE(result.error);
}

TEST_F(RemoteConfigTest, AnUpdateListenerHearsWhichKeysChanged) {
  configureScripted();
  config.setConfigSettings({.minimumFetchInterval = 0});
  backend->setValue("yumboura_version", "1.0");
  // Makes "1.0" the active value before listening starts, so that publishing "0" below is a change
  // of exactly this key.
  fetch();
  activate();
  std::vector<std::optional<RemoteConfigUpdate>> updates;
  std::vector<std::string> errors;
  // Each call adds an entry to `updates`, even one that carries an error and no update; that is
  // why the failure further down is awaited as a second entry.
  auto registration = config.addOnConfigUpdateListener(
      [&](std::optional<RemoteConfigUpdate> update, std::optional<ServiceError> error) {
        DispatchQueue::main().async([&, update, error] {
          updates.push_back(update);
          if (error) errors.push_back(error->localizedDescription);
        });
      });
  ASSERT_TRUE(backend->isListening());

  backend->publish("yumboura_version", "0");
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !updates.empty(); }));
  ASSERT_TRUE(updates[0]);
  EXPECT_EQ(updates[0]->updatedKeys, (std::set<std::string>{"yumboura_version"}));
  EXPECT_DOUBLE_EQ(config["yumboura_version"].numberValue(), 1.0) << "an update is fetched, not activated";
  EXPECT_TRUE(activate());
  EXPECT_DOUBLE_EQ(config["yumboura_version"].numberValue(), 0);

  backend->failListening("The connection was lost.");
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return updates.size() == 2; }));
  EXPECT_FALSE(updates[1]);
  EXPECT_EQ(errors, (std::vector<std::string>{"The connection was lost."}));

  // A template whose values did not change tells nobody; a removed listener hears nothing.
  backend->publish("yumboura_version", "0");
  registration.remove();
  backend->publish("yumboura_version", "2");
  // The empty block returns once the client's queue has worked through what was queued before it,
  // and the drain then runs the hops to the main queue. Without both, the count could still be 2
  // merely because a late call had not arrived.
  config.queue().sync([] {});
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(updates.size(), 2u);
}

TEST_F(RemoteConfigTest, AgainstTheStandInServiceValuesAndUpdatesArrive) {
  testing::StandInService standIn;
  config.configure(std::make_unique<ServiceRemoteConfigBackend>(standIn.root()));
  config.setConfigSettings({.minimumFetchInterval = 0});
  ASSERT_EQ(fetch().status, RemoteConfigFetchStatus::success);
  activate();
  EXPECT_EQ(config["yumboura_version"].source(), RemoteConfigSource::remote);
  EXPECT_EQ(config["yumboura_version"].stringValue(), "1.0");
  EXPECT_EQ(config["not_there"].source(), RemoteConfigSource::staticValue);

  std::optional<RemoteConfigUpdate> update;
  config.addOnConfigUpdateListener([&](std::optional<RemoteConfigUpdate> u, std::optional<ServiceError>) {
    DispatchQueue::main().async([&, u] {
      if (u) update = u;
    });
  });
  // Set as an integer, read back below as the text "0": the client keeps values as text.
  standIn.neighbours().remoteConfig.set("yumboura_version", 0);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return update.has_value(); }));
  EXPECT_EQ(update->updatedKeys, (std::set<std::string>{"yumboura_version"}));
  EXPECT_TRUE(activate());
  EXPECT_EQ(config["yumboura_version"].stringValue(), "0");
  config.reset();

  // An unreachable service fails the fetch with the transport's description.
  RemoteConfig offline;
  // Copied first, since root() reads through `service`, which is null after the reset on the next
  // line.
  auto root = standIn.root();
  standIn.service.reset();
  offline.configure(std::make_unique<ServiceRemoteConfigBackend>(root));
  std::optional<ServiceError> error;
  offline.fetch([&](RemoteConfigFetchStatus, std::optional<ServiceError> e) {
    // "none" marks a completion without an error, so the wait ends either way and the last check
    // tells the two apart.
    DispatchQueue::main().async([&, e] { error = e.value_or(ServiceError{"none"}); });
  });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return error.has_value(); }));
  EXPECT_NE(error->localizedDescription, "none");
}

}  // namespace remote_config_tests
}  // namespace platform::services
