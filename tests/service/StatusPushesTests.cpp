/*
 * Checks that a change of order or booking status is pushed to the device token stored in the
 * customer's record, and to nothing else. The fixture builds the service's parts by hand over a
 * fresh database, with no HTTP requests involved. The test rewrites the stored token, calls the
 * push functions and then polls the channel for what arrived.
 */
#include <gtest/gtest.h>

#include "ServiceFixture.h"
#include "service/Database.h"
#include "service/Outbox.h"
#include "service/PushChannel.h"
#include "service/Sessions.h"
#include "service/StatusPushes.h"
#include "service/Store.h"

namespace standin::testing {
namespace status_pushes_tests {

// The endpoints' shared parts over a fresh database, with one customer.
struct StatusPushesTest : ::testing::Test {
  // Declared first because members are destroyed in reverse order: the objects built over the
  // database go first, then the database, then its folder.
  TempFolder folder;
  Database db{folder.path() / "service.sqlite"};
  std::unique_ptr<Store> store;
  std::unique_ptr<Sessions> sessions;
  Outbox outbox{false};
  PushChannel pushes;
  KeyedHash keyedHash{"status-pushes-test-secret"};
  std::unique_ptr<Attempts> attempts;
  std::unique_ptr<ServiceContext> context;
  std::int64_t customer = 0;

  void SetUp() override {
    Store::createTables(db);
    Sessions::createTables(db);
    store = std::make_unique<Store>(db);
    Attempts::createTables(db);
    sessions = std::make_unique<Sessions>(
        db, keyedHash, [] { return std::int64_t{1'800'000'000}; }, SessionLifetimes{});
    attempts = std::make_unique<Attempts>(db, [] { return std::int64_t{0}; });
    context = std::make_unique<ServiceContext>(ServiceContext{
        *store, *sessions, outbox, [] { return std::int64_t{0}; }, 1000, *attempts, keyedHash, {}, pushes, false});
    customer = store->addCustomer("ann@yumbora.test", "hash", Json{{"device_id", ""}});
  }
  // Takes Json and not a string so that a case can store a value of the wrong type, such as the
  // number 5.
  void setDevice(const Json& token) {
    auto record = store->customer(customer)->record;
    record["device_id"] = token;
    store->saveCustomerRecord(customer, record);
  }
};

TEST_F(StatusPushesTest, AStatusChangeIsPushedToTheCustomersRegisteredDevice) {
  auto token = pushes.registerDevice("ann's phone");
  struct Case {
    Json deviceId;
    bool sent;
  };
  // The registered token comes last on purpose: it stays in the record for the booking push below.
  for (const auto& c : {Case{"", false}, Case{5, false}, Case{"not-registered", false}, Case{token, true}}) {
    setDevice(c.deviceId);
    EXPECT_EQ(pushOrderStatus(*context, customer, 31, "On the way"), c.sent) << c.deviceId;
  }
  EXPECT_FALSE(pushOrderStatus(*context, customer + 1, 31, "On the way")) << "an unknown customer";
  EXPECT_TRUE(pushBookingStatus(*context, customer, 8, "Confirmed"));

  auto received = pushes.poll(token, 0, std::chrono::milliseconds(0));
  ASSERT_TRUE(received);
  // One order push and one booking push; the refused calls left nothing in the channel.
  ASSERT_EQ(received->size(), 2u);
  EXPECT_EQ((*received)[0].payload, PushChannel::orderStatusPayload(31, "On the way"));
  EXPECT_EQ((*received)[1].payload, PushChannel::bookingStatusPayload(8, "Confirmed"));
}

}  // namespace status_pushes_tests
}  // namespace standin::testing
