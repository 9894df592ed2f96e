// The push table keeps room for new installations: addresses that fill it make room with their own devices
// first, a signed-in diner's device always registers, and a refusal's Retry-After is the wait there is.
#include "RawConnection.h"
#include "ServiceFixture.h"
#include "service/NeighbourServices.h"
#include "service/PushChannel.h"

namespace standin::testing {
namespace push_table_tests {

using namespace std::chrono_literals;

// Fills `channel` as a flood would: `crowd` addresses register their window's share, one address more (the
// busiest) registers over two windows, and every device polls once, in the order they came. `advance` moves
// the channel's clock. Gives the busiest address's tokens, oldest first.
std::vector<std::string> fill(PushChannel& channel, const PushChannel::Limits& limits, std::size_t crowd,
                              const std::function<void(std::chrono::milliseconds)>& advance) {
  std::vector<std::string> busiest, all;
  for (std::size_t i = 0; i < limits.devices - crowd * limits.newDevicesPerClient; ++i) {
    if (i > 0 && i % limits.newDevicesPerClient == 0) advance(PushChannel::kNewDevicesWindow);
    busiest.push_back(channel.registerDevice("busy-" + std::to_string(i), "10.1.0.1"));
    all.push_back(busiest.back());
  }
  for (std::size_t a = 0; a < crowd; ++a)
    for (std::size_t i = 0; i < limits.newDevicesPerClient; ++i)
      all.push_back(
          channel.registerDevice("crowd-" + std::to_string(a) + "-" + std::to_string(i), "10.2." + std::to_string(a)));
  for (const auto& token : all) {
    advance(1ms);
    channel.poll(token, 0, 0ms);
  }
  return busiest;
}

// A table of 200 devices, of which an address registers 10 a minute: 18 addresses register 10 each, and the
// busiest 20 over two minutes.
class PushTableTest : public ::testing::Test {
protected:
  void SetUp() override {
    busiest = fill(channel, kLimits, 18, [this](std::chrono::milliseconds step) { now += step; });
    ASSERT_EQ(channel.deviceCount(), kLimits.devices);
    for (const auto& token : busiest) ASSERT_FALSE(token.empty());
  }

  static constexpr PushChannel::Limits kLimits{.devices = 200, .devicesPerClient = 40, .newDevicesPerClient = 10};
  PushChannel::TimePoint now = PushChannel::TimePoint() + 1000h;
  PushChannel channel{[this] { return now; }, kLimits};
  std::vector<std::string> busiest;  // the busiest address's tokens, oldest first
};

TEST_F(PushTableTest, ANewInstallationMakesRoomWithTheBusiestAddresssOldestDevice) {
  channel.holdForSession(busiest[0], 30 * 24h);  // a diner signed in naming it
  const auto before = channel.tokens();
  auto phone = channel.tryRegister("new-phone", "192.0.2.7");
  ASSERT_FALSE(phone.token.empty());
  EXPECT_EQ(channel.deviceCount(), kLimits.devices);
  EXPECT_TRUE(channel.knows(busiest[0])) << "held by a session";
  EXPECT_FALSE(channel.knows(busiest[1])) << "the oldest that no session holds";
  for (const auto& token : before)
    if (token != busiest[1]) EXPECT_TRUE(channel.knows(token)) << "no other device made room";
}

// At its own limit an address makes room with its own oldest device, with room left in the table.
TEST_F(PushTableTest, AnAddressAtItsLimitMakesRoomWithItsOwnOldest) {
  PushChannel roomy{[this] { return now; }, kLimits};
  std::vector<std::string> office;
  for (std::size_t i = 0; i < kLimits.devicesPerClient; ++i) {
    now +=
        i > 0 && i % kLimits.newDevicesPerClient == 0 ? std::chrono::milliseconds(PushChannel::kNewDevicesWindow) : 1ms;
    office.push_back(roomy.registerDevice("office-" + std::to_string(i), "192.0.2.5"));
  }
  ASSERT_FALSE(roomy.registerDevice("elsewhere", "192.0.2.6").empty());
  now += PushChannel::kNewDevicesWindow;
  ASSERT_FALSE(roomy.registerDevice("office-more", "192.0.2.5").empty());
  EXPECT_FALSE(roomy.knows(office[0]));
  EXPECT_TRUE(roomy.knows(office[1]));
  EXPECT_EQ(roomy.deviceCount(), kLimits.devicesPerClient + 1);
}

// Refusals say the wait there is: until the address's window ends, or, with every device held, until the
// first hold ends. A signed-in diner's device registers all the same.
TEST_F(PushTableTest, RefusalsSayHowLongToWaitAndASignedInDinersDeviceRegistersAnyway) {
  for (std::size_t i = 0; i < kLimits.newDevicesPerClient; ++i)
    ASSERT_FALSE(channel.registerDevice("home-" + std::to_string(i), "192.0.2.8").empty());
  now += 20s;
  auto refused = channel.tryRegister("one-more", "192.0.2.8");
  EXPECT_TRUE(refused.token.empty());
  EXPECT_EQ(refused.retryAfter, 40s) << "the rest of the address's window";
  EXPECT_FALSE(channel.tryRegister("diners-new-phone", "192.0.2.8", true).token.empty());
  now += 40s;
  EXPECT_FALSE(channel.tryRegister("one-more", "192.0.2.8").token.empty()) << "after the wait";

  for (const auto& token : channel.tokens()) channel.holdForSession(token, 2h);
  now += 30min;
  refused = channel.tryRegister("stranger", "192.0.2.9");
  EXPECT_TRUE(refused.token.empty());
  EXPECT_EQ(refused.retryAfter, 90min) << "until the first hold ends";
  EXPECT_FALSE(channel.tryRegister("diners-other-phone", "192.0.2.9", true).token.empty());
  EXPECT_EQ(channel.deviceCount(), kLimits.devices);
  now += 90min;
  EXPECT_FALSE(channel.tryRegister("stranger", "192.0.2.9").token.empty()) << "after the wait";
}

TEST_F(PushTableTest, RegistrationsNotSeenForADayMakeRoomFirst) {
  now += PushChannel::kRegistrationLifetime - 1h;
  for (std::size_t i = 0; i < 10; ++i) channel.poll(busiest[busiest.size() - 1 - i], 0, 0ms);
  now += 2h;
  ASSERT_FALSE(channel.registerDevice("late-phone", "192.0.2.7").empty());
  EXPECT_EQ(channel.deviceCount(), 11u) << "only the ten seen within the day and the new one";
}

class PushTableServiceTest : public ServiceTest {};

// Over HTTP, into a table a flood filled with devices that poll: a new installation registers; one from an
// address past its window waits as long as Retry-After says, unless a signed-in diner sends it.
TEST_F(PushTableServiceTest, ANewDeviceRegistersIntoAFullTable) {
  startService();
  auto& pushes = service->neighbours().pushes;
  // A diner signs in with a phone that is the oldest device of the address that comes to hold the most: the
  // service's own, which no window holds and which registers the devices a flood leaves room for, and more.
  const auto dinersPhone = pushes.registerDevice("diners-phone");
  ASSERT_EQ(signIn("diner@yumbora.test", "demo-diner-1", dinersPhone).status, 200);
  fill(pushes, {}, 332, [](std::chrono::milliseconds) {});
  for (std::size_t i = 0; i < 200; ++i) pushes.registerDevice("service-" + std::to_string(i));
  ASSERT_EQ(pushes.deviceCount(), PushChannel::kMaxDevices);
  for (std::size_t i = 0; i < PushChannel::kNewDevicesPerClient; ++i)
    pushes.registerDevice("office-" + std::to_string(i), "127.0.0.8");

  auto registerFrom = [&](int address, const std::string& installation, const std::string& session) {
    RawConnection connection(service->port(), address);
    const std::string body = R"({"installation_id":")" + installation + "\"}";
    connection.send(
        "POST /push/v1/register HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Type: "
        "application/json\r\n" +
        (session.empty() ? "" : "x-token: " + session + "\r\n") + "Content-Length: " + std::to_string(body.size()) +
        "\r\n\r\n" + body);
    return connection.receive();
  };
  auto fresh = registerFrom(7, "new-phone", "");
  EXPECT_EQ(RawConnection::status(fresh), 200) << fresh;
  EXPECT_NE(fresh.find("\"token\""), std::string::npos);
  EXPECT_EQ(pushes.deviceCount(), PushChannel::kMaxDevices);
  EXPECT_TRUE(pushes.knows(dinersPhone)) << "held for the diner who signed in with it";

  auto waits = registerFrom(8, "office-phone", "");
  ASSERT_EQ(RawConnection::status(waits), 429) << waits;
  auto at = waits.find("Retry-After: ");
  ASSERT_NE(at, std::string::npos);
  auto wait = std::atoll(waits.c_str() + at + 13);
  EXPECT_GE(wait, PushChannel::kNewDevicesWindow.count() - 5) << "the window has just begun";
  EXPECT_LE(wait, PushChannel::kNewDevicesWindow.count());

  auto diners = registerFrom(8, "diners-new-phone", token);
  EXPECT_EQ(RawConnection::status(diners), 200) << diners;
}

}  // namespace push_table_tests
}  // namespace standin::testing
