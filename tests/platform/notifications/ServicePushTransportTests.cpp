#include <gtest/gtest.h>

#include <mutex>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/PathMonitor.h"
#include "platform/net/ScriptedPathSource.h"
#include "platform/notifications/Messaging.h"
#include "platform/notifications/ServicePushTransport.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "service/NeighbourServices.h"
#include "service/Service.h"
#include "tests/platform/foundation/TemporaryFolder.h"
#include "tests/platform/notifications/RecordingDelegate.h"

namespace platform::notifications {
namespace service_push_transport_tests {

using platform::foundation::DispatchQueue;
using platform::foundation::RunLoop;
using platform::foundation::UserDefaults;
using platform::net::PathStatus;
using platform::net::ScriptedPathSource;
using testing::RecordingDelegate;

standin::ServiceOptions serviceOptions(const std::filesystem::path& dataDir) {
  standin::ServiceOptions options;
  options.dataDir = dataDir;
  options.testMode = true;
  options.passwordIterations = 1000;  // the production work factor costs most of a second per hash
  return options;
}

// The stand-in service on loopback and a transport talking to it. What the transport hands over is
// recorded on the main queue.
struct ServicePushTransportTest : ::testing::Test {
  // Declared first, so it is destroyed last, after the service and the defaults that keep files in
  // it. The defaults in turn come before the transport that is built on them.
  TemporaryFolder folder;
  std::unique_ptr<standin::Service> service;
  UserDefaults defaults{folder / "defaults.sqlite"};
  std::unique_ptr<ServicePushTransport> transport;
  std::vector<Json> pushes;
  std::vector<std::string> refreshes;

  void SetUp() override {
    RunLoop::main().bindToCurrentThread();
    RunLoop::main().useVirtualClock();
    service = std::make_unique<standin::Service>(serviceOptions(folder / "service"));
    service->start();
  }
  // The transport goes first, while the service it talks to still exists. Only then is the loop
  // drained, because the queued blocks write to pushes and refreshes through this fixture.
  void TearDown() override {
    transport.reset();
    service.reset();
    RunLoop::main().runUntilIdle();
    RunLoop::main().useSteadyClock();
  }
  standin::PushChannel& channel() { return service->neighbours().pushes; }

  // Returns after the first token has been recorded, which is why tests read refreshes[0] right
  // after it.
  void startTransport() {
    makeTransport(nullptr);
    startReceiving();
    ASSERT_TRUE(refreshed());
  }
  // Both callbacks copy their argument into the block, since the block runs on the main queue
  // after the callback has returned.
  void startReceiving() {
    transport->start({
        .onPush =
            [this](const Json& payload) {
              DispatchQueue::main().async([this, payload] { pushes.push_back(payload); });
            },
        .onTokenRefresh =
            [this](const std::string& token) {
              DispatchQueue::main().async([this, token] { refreshes.push_back(token); });
            },
    });
  }
  // A null network means the transport gets no path monitor; otherwise the test decides through
  // the scripted source when the device is online.
  void makeTransport(std::shared_ptr<ScriptedPathSource> network) {
    transport = std::make_unique<ServicePushTransport>(
        service->baseUrl(), defaults, std::chrono::milliseconds(10),
        network ? std::make_unique<platform::net::PathMonitor>(network) : nullptr);
  }
  bool refreshed() {
    return RunLoop::main().runUntil([&] { return !refreshes.empty(); });
  }
  // Turns the callback into a plain return value by pumping the loop until the answer is in. The
  // separate answered flag is needed because a failed request leaves the token empty, just as an
  // open one does. The block refers to locals of this function, so it must have run before the
  // function returns.
  std::optional<std::string> fetchToken(std::optional<NotificationError>* failure = nullptr) {
    std::optional<std::string> token;
    bool answered = false;
    transport->fetchToken([&](std::optional<std::string> t, std::optional<NotificationError> error) {
      DispatchQueue::main().async([&, t, error] {
        token = t;
        if (failure) *failure = error;
        answered = true;
      });
    });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return answered; }));
    return token;
  }
};

TEST_F(ServicePushTransportTest, RegistersOnceAndKeepsItsTokenAcrossRestarts) {
  startTransport();
  ASSERT_EQ(refreshes.size(), 1u);
  auto token = refreshes[0];
  EXPECT_TRUE(channel().knows(token));
  EXPECT_EQ(fetchToken(), token);

  // The next run of the app (and of the service) gets the same token.
  transport.reset();
  service.reset();
  service = std::make_unique<standin::Service>(serviceOptions(folder / "service"));
  service->start();
  // Without this the wait in startTransport would end at once on the old entry, before the new
  // transport has reported anything.
  refreshes.clear();
  startTransport();
  EXPECT_EQ(refreshes, (std::vector<std::string>{token}));
}

TEST_F(ServicePushTransportTest, PushesSentToTheTokenArriveOnceInOrder) {
  startTransport();
  auto token = refreshes[0];
  ASSERT_TRUE(channel().send(token, Json{{"n", 1}}));
  ASSERT_TRUE(channel().sendOrderStatus(token, 42, "Preparing"));
  // Waiting for at least two, then checking by position, also catches a repeat: if the first push
  // came twice, pushes[1] would hold n 1 again.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return pushes.size() >= 2; }));
  EXPECT_EQ(pushes[0], (Json{{"n", 1}}));
  EXPECT_EQ(pushes[1], standin::PushChannel::orderStatusPayload(42, "Preparing"));

  // A payload need not be an object; a bare JSON text travels the same way.
  ASSERT_TRUE(channel().send(token, "a payload that is only a text"));
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return pushes.size() >= 3; }));
  EXPECT_EQ(pushes[2], "a payload that is only a text");
  EXPECT_FALSE(channel().send("nobody's token", Json::object()));
}

TEST_F(ServicePushTransportTest, AfterTheServiceStartsAfreshPushesStillArrive) {
  startTransport();
  auto token = refreshes[0];
  // Three pushes move the numbering on, so the one sent after the restart carries a number the
  // transport has already passed and must still be delivered.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(channel().send(token, Json{{"before", i}}));
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return pushes.size() == 3; }));

  // The same service comes back on its port, knowing no device and numbering its pushes from 1 again.
  auto options = serviceOptions(folder / "service");
  // The transport keeps the address it was built with, so the new service has to listen on the old
  // port, which must be read before the old service is gone.
  options.port = service->port();
  service.reset();
  service = std::make_unique<standin::Service>(options);
  service->start();
  // The new service can send only to a token it knows, so the test waits until the transport has
  // registered the old token again by itself.
  ASSERT_TRUE(RunLoop::main().runUntil([&] {
    RunLoop::main().post([] {});  // look again on the next turn, as the transport retries
    return channel().knows(token);
  }));
  ASSERT_TRUE(channel().send(token, Json{{"after", "restart"}}));
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return pushes.size() == 4; }));
  EXPECT_EQ(pushes[3]["after"], "restart");
  EXPECT_EQ(refreshes.size(), 1u) << "the installation keeps its token";
}

TEST_F(ServicePushTransportTest, ARotatedTokenIsReplacedAndReported) {
  startTransport();
  auto first = refreshes[0];
  // After this the service no longer knows the first token; the transport has to obtain another,
  // report it, and receive with it, as the last push shows.
  ASSERT_TRUE(channel().rotate(first));
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return refreshes.size() >= 2; }));
  EXPECT_NE(refreshes[1], first);
  EXPECT_TRUE(channel().knows(refreshes[1]));
  EXPECT_FALSE(channel().knows(first));
  ASSERT_TRUE(channel().send(refreshes[1], Json{{"after", "rotation"}}));
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !pushes.empty(); }));
  EXPECT_EQ(pushes[0]["after"], "rotation");
}

TEST_F(ServicePushTransportTest, AnUnreachableServiceFailsTheTokenRequest) {
  // Taken while the service still runs; after the reset nothing is left to ask for its address.
  auto root = service->baseUrl();
  service.reset();
  transport = std::make_unique<ServicePushTransport>(root, defaults);
  std::optional<NotificationError> failure;
  bool answered = false;
  transport->fetchToken([&](std::optional<std::string> token, std::optional<NotificationError> error) {
    EXPECT_FALSE(token);
    // Only the result crosses to the main queue, so failure and answered are written on the thread
    // that reads them.
    DispatchQueue::main().async([&, error] {
      failure = error;
      answered = true;
    });
  });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return answered; }));
  ASSERT_TRUE(failure);
  EXPECT_FALSE(failure->localizedDescription.empty());
}

// A device without a network asks the push service for nothing: its token request fails as offline. Once the
// network is back the channel registers and reports its token, and no push is lost or repeated across the gaps.
TEST_F(ServicePushTransportTest, WithoutANetworkNothingIsSentAndOnceItIsBackTheChannelCatchesUp) {
  auto network = std::make_shared<ScriptedPathSource>(platform::net::Path{PathStatus::unsatisfied, false});
  makeTransport(network);
  std::optional<NotificationError> failure;
  // Asked before receiving has started, so the offline answer does not depend on start having been
  // called.
  EXPECT_FALSE(fetchToken(&failure));
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->localizedDescription, "The Internet connection appears to be offline.");
  startReceiving();
  // Gives a registration that was wrongly queued the chance to run before the device count is
  // checked.
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(channel().deviceCount(), 0u) << "nothing registered while offline";
  EXPECT_TRUE(refreshes.empty());

  // Start is not called again: the change of path alone makes the transport register.
  network->deliver(PathStatus::satisfied);
  ASSERT_TRUE(refreshed());
  const auto token = refreshes[0];
  EXPECT_TRUE(channel().knows(token));
  EXPECT_EQ(fetchToken(), token);

  ASSERT_TRUE(channel().send(token, Json{{"n", 1}}));
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return pushes.size() == 1; }));
  // Sent while the network is away, whether the waiting poll hears it before or after the loss.
  network->deliver(PathStatus::unsatisfied);
  // Sending succeeds because only the device is offline; the service knows the token and holds the
  // push until the transport asks again.
  ASSERT_TRUE(channel().send(token, Json{{"n", 2}}));
  network->deliver(PathStatus::satisfied);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return pushes.size() >= 2; }));
  ASSERT_TRUE(channel().send(token, Json{{"n", 3}}));
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return pushes.size() >= 3; }));
  // One more drain lets a repeated push show up, so comparing the whole list proves both the order
  // and that nothing came twice.
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(pushes, (std::vector<Json>{Json{{"n", 1}}, Json{{"n", 2}}, Json{{"n", 3}}}));
  EXPECT_EQ(refreshes.size(), 1u) << "the same token all along";
}

// The whole road of an order push: the service sends it, the messaging client receives it, and the
// notification centre hands it to the app's delegate, which presents it and later opens it.
TEST_F(ServicePushTransportTest, AnOrderPushReachesTheAppsNotificationDelegate) {
  UserNotificationCenter center;
  RecordingDelegate delegate;
  center.setDelegate(&delegate);
  Messaging messaging;
  messaging.configure(std::make_unique<ServicePushTransport>(service->baseUrl(), defaults), center);
  std::optional<std::string> token;
  messaging.token([&](std::optional<std::string> t, std::optional<NotificationError>) { token = t; });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return token.has_value(); }));
  ASSERT_TRUE(channel().sendOrderStatus(*token, 7, "Delivered"));
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !delegate.presented.empty(); }));
  const auto& content = delegate.presented[0].request.content;
  EXPECT_EQ(content.title, "Order update");
  // The data field is itself JSON written as a text, so it is parsed a second time. The order
  // number arrives as a text too: 7 is sent and "7" is received.
  auto data = Json::parse(content.userInfo["data"].get<std::string>());
  EXPECT_EQ(data, (Json{{"order_id", "7"}, {"type", "order"}, {"order_status", "Delivered"}}));
  // This works because the delegate's default options include the banner, which puts the
  // notification in the delivered list.
  EXPECT_TRUE(center.openLatest());
  EXPECT_EQ(delegate.responses.size(), 1u);
  // Ends the messaging client while the token, the delegate and the centre its callbacks lead to
  // are still alive.
  messaging.reset();
}

}  // namespace service_push_transport_tests
}  // namespace platform::notifications
