/*
 * Checks how an order's status moves on: by the kitchen's timed rounds, by a direct setOrderStatus
 * call and by the test-mode endpoint. The kitchen tests work without HTTP on a database of their
 * own, where the test moves the clock and calls advanceDue itself, so no real time passes. Results
 * are read back from the order record, from the pushes sent to the diner's device and from the
 * loyalty points on the account. The endpoint tests start the whole service instead and read the
 * same three things through its replies and its push channel.
 */
#include <gtest/gtest.h>

#include "ServiceFixture.h"
#include "service/NeighbourServices.h"
#include "service/OrderProgress.h"
#include "service/PushChannel.h"
#include "service/Seeder.h"

namespace standin::testing {
namespace order_progress_tests {

// What an order push carries, as the app reads it: the "data" member is JSON text.
Json pushData(const PushChannel::Push& push) { return Json::parse(push.payload["data"].get<std::string>()); }

// The demo kitchen over a fresh database with one customer, whose device is registered, and a clock the test
// moves.
struct OrderKitchenTest : ::testing::Test {
  // Declared before db, which needs its path; since members go in reverse order, the database is
  // closed before the folder object is destroyed.
  TempFolder folder;
  Database db{folder.path() / "service.sqlite"};
  std::unique_ptr<Store> store;
  std::unique_ptr<Sessions> sessions;
  Outbox outbox{false};
  PushChannel pushes;
  KeyedHash keyedHash{"order-progress-test-secret"};
  std::unique_ptr<Attempts> attempts;
  std::unique_ptr<ServiceContext> context;
  // In seconds. The clock lambdas made in SetUp capture this fixture and read the field at each
  // call, so adding to it moves the time for sessions, attempts and context together.
  std::int64_t now = 1'800'000'000;
  std::int64_t customer = 0;
  std::string token;

  // The order matters: tables come before the objects that work on them, and the device token
  // before addCustomer, which writes it into the customer's record.
  void SetUp() override {
    Store::createTables(db);
    Sessions::createTables(db);
    Attempts::createTables(db);
    store = std::make_unique<Store>(db);
    sessions = std::make_unique<Sessions>(
        db, keyedHash, [this] { return now; }, SessionLifetimes{});
    attempts = std::make_unique<Attempts>(db, [this] { return now; });
    context = std::make_unique<ServiceContext>(ServiceContext{
        *store, *sessions, outbox, [this] { return now; }, 1000, *attempts, keyedHash, {}, pushes, false});
    token = pushes.registerDevice("ann's phone");
    addCustomer();
  }
  // SetUp calls this last, so an override finds the store ready. The device_id written here is the
  // token that pushed() polls with, which ties the order's pushes to this phone.
  virtual void addCustomer() { customer = store->addCustomer("ann@yumbora.test", "hash", Json{{"device_id", token}}); }
  // An order as a diner places it: the ledger's flag says whether it is paid yet.
  void placeOrder(std::int64_t id, const std::string& type, const std::string& status = "Pending") {
    store->putRecord(
        "order", id, customer,
        Json{{"id", id}, {"customer_id", customer}, {"order_type", type}, {"status", status}, {"paid", false}});
  }
  // Reads the record without checking that it is there, so the id must be of an order already
  // placed or seeded.
  std::string statusOf(std::int64_t id) { return store->record("order", id)->value("status", std::string()); }
  // The statuses pushed since the last call, as "order id:status".
  std::vector<std::string> pushed() {
    std::vector<std::string> seen;
    // A zero wait returns at once with what is there. Only pushes after lastPush come back, and a
    // poll that gives no value counts as no pushes.
    auto received = pushes.poll(token, lastPush, std::chrono::milliseconds(0));
    for (const auto& push : received.value_or(std::vector<PushChannel::Push>{})) {
      const auto data = pushData(push);
      seen.push_back(data["order_id"].get<std::string>() + ":" + data["order_status"].get<std::string>());
      lastPush = push.id;
    }
    return seen;
  }
  // Where the next poll goes on from: the id of the newest push read, or 0 to start with the
  // first.
  std::int64_t lastPush = 0;
};

TEST(OrderRoadTest, EachOrderTypeHasItsOwnRoadToDelivered) {
  struct Case {
    const char* type;
    const char* status;
    std::optional<std::string> next;
  };
  // A delivery takes four steps to Delivered, while a pickup goes there straight from Waiting and
  // so has no step out of Driver Accepted. Status names match by exact case, so "pending" leads
  // nowhere, and an empty type still gets the first step.
  for (const auto& c :
       {Case{"delivery", "Pending", "Accepted"}, Case{"delivery", "Accepted", "Waiting"},
        Case{"delivery", "Waiting", "Driver Accepted"}, Case{"delivery", "Driver Accepted", "Delivered"},
        Case{"delivery", "Delivered", std::nullopt}, Case{"pickup", "Waiting", "Delivered"},
        Case{"pickup", "Driver Accepted", std::nullopt}, Case{"delivery", "failed", std::nullopt},
        Case{"delivery", "pending", std::nullopt}, Case{"", "Pending", "Accepted"}})
    EXPECT_EQ(nextOrderStatus(c.type, c.status), c.next) << c.type << " " << c.status;
}

TEST_F(OrderKitchenTest, ThePlacedOrderMovesOneStepAPaceWithAPushEachTime) {
  OrderKitchen kitchen(*context, 8);
  placeOrder(71, "delivery");
  placeOrder(72, "pickup");
  EXPECT_EQ(kitchen.advanceDue(), 0) << "first sight starts the wait";
  // Seven seconds of the eight are not enough; one more makes both orders due, so the wait ends at
  // exactly eight.
  now += 7;
  EXPECT_EQ(kitchen.advanceDue(), 0);
  now += 1;
  EXPECT_EQ(kitchen.advanceDue(), 2);
  EXPECT_EQ(pushed(), (std::vector<std::string>{"71:Accepted", "72:Accepted"}));
  // Order 71 needs all three rounds: Waiting, Driver Accepted, Delivered. Order 72 is done after
  // two, so the third round pushes for 71 alone, which makes five pushes in all.
  for (int step = 0; step < 3; ++step) {
    now += 8;
    kitchen.advanceDue();
  }
  EXPECT_EQ(statusOf(71), "Delivered");
  EXPECT_EQ(statusOf(72), "Delivered");
  EXPECT_EQ(pushed(), (std::vector<std::string>{"71:Waiting", "72:Waiting", "71:Driver Accepted", "72:Delivered",
                                                "71:Delivered"}));
  now += 80;
  EXPECT_EQ(kitchen.advanceDue(), 0) << "a delivered order stays";
  EXPECT_TRUE(pushed().empty());
}

TEST_F(OrderKitchenTest, AStatusSetMeanwhileStartsItsOwnWaitAndAFailedOrderStays) {
  OrderKitchen kitchen(*context, 8);
  placeOrder(81, "delivery");
  placeOrder(82, "delivery");
  // Both orders are seen as Pending here, which starts a wait that would end at second 8.
  kitchen.advanceDue();
  now += 5;
  setOrderStatus(*context, 81, "Waiting");
  setOrderStatus(*context, 82, "failed", "Closed early");
  // Reads away the pushes of the two changes above, so that the later check sees only what the
  // kitchen sends.
  pushed();
  // Second 8: the wait for Pending would be over, but the kitchen meets Waiting for the first time
  // now. The new wait therefore runs to second 16, and the check at second 15 still finds nothing
  // due.
  now += 3;
  EXPECT_EQ(kitchen.advanceDue(), 0) << "the wait starts when the kitchen sees the new status";
  now += 7;
  EXPECT_EQ(kitchen.advanceDue(), 0);
  now += 1;
  EXPECT_EQ(kitchen.advanceDue(), 1);
  EXPECT_EQ(pushed(), (std::vector<std::string>{"81:Driver Accepted"}));
  EXPECT_EQ(statusOf(82), "failed");
  EXPECT_EQ(store->record("order", 82)->value("failed_reason", std::string()), "Closed early");
}

// What the diner's account holds of loyalty points.
std::int64_t earnedTotal(Store& store, std::int64_t customer) {
  return store.customer(customer)->record.value("total_earn_point", std::int64_t{0});
}

TEST_F(OrderKitchenTest, AnOrderHandedOverAddsThePointsItEarnedOnceAndAFailedOneNone) {
  auto record = store->customer(customer)->record;
  record["total_earn_point"] = 120;
  store->saveCustomerRecord(customer, record);
  // The rows run in order on one account, so each total builds on the row before: 120 + 27 = 147,
  // then + 5 = 152, then + 12 = 164. Points may be text or a number, "Collected" and lower-case
  // "delivered" count as handed over, and zero, negative or unreadable points add nothing.
  struct Case {
    std::int64_t id;
    Json points;
    const char* status;
    std::int64_t total;  // the account's total after the status
  } cases[] = {
      {91, "27", "Driver Accepted", 120}, {91, "27", "Delivered", 147}, {91, "27", "Delivered", 147},
      {92, 5, "Collected", 152},          {93, "10", "failed", 152},    {94, "0", "Delivered", 152},
      {95, "lots", "Delivered", 152},     {96, "-4", "delivered", 152}, {97, "12", "delivered", 164},
  };
  for (const auto& c : cases) {
    // Only an id's first row creates the order. The later rows of 91 meet the record as the
    // earlier status change left it, which is what puts the once-only rule to the test.
    if (!store->record("order", c.id)) {
      placeOrder(c.id, "delivery", "Waiting");
      auto order = *store->record("order", c.id);
      order["order_point"] = c.points;
      store->putRecord("order", c.id, customer, order);
    }
    setOrderStatus(*context, c.id, c.status);
    EXPECT_EQ(earnedTotal(*store, customer), c.total) << c.id << " " << c.status;
  }
}

// The demo town as the service seeds it, whose diner has orders under way.
struct SeededKitchenTest : OrderKitchenTest {
  void addCustomer() override {
    // The seed brings its own customers, so none is added here and the orders of the tests go to
    // customer 1.
    Seeder(*store, Service::defaultSeedDir(), 1).seed();
    customer = 1;
  }
};

TEST_F(SeededKitchenTest, TheSeededOrdersUnderWayStayWhileAPlacedOneIsDelivered) {
  OrderKitchen kitchen(*context, 8);
  const std::pair<std::int64_t, const char*> seeded[] = {
      {5046, "Pending"}, {5047, "Accepted"}, {5048, "Driver Accepted"}};
  // Checked before the kitchen runs, because a seed with other statuses would make the comparison
  // at the end meaningless.
  for (const auto& [id, status] : seeded) ASSERT_EQ(statusOf(id), status) << id;
  placeOrder(90001, "delivery");
  // The first round only starts the wait; after that each minute is longer than the eight seconds,
  // so the placed order takes a step per round and is delivered after the fifth.
  for (int minute = 0; minute < 60; ++minute) {
    kitchen.advanceDue();
    now += 60;
  }
  EXPECT_EQ(statusOf(90001), "Delivered");
  for (const auto& [id, status] : seeded) EXPECT_EQ(statusOf(id), status) << id << " after an hour";
}

struct OrderStatusEndpointTest : ServiceTest {};

TEST_F(OrderStatusEndpointTest, MovesAnOrderToAnyStatusWithThePushTheAppReads) {
  startService();
  auto& channel = service->neighbours().pushes;
  // The token must exist before signing in, since it is handed over with the sign-in and the order
  // pushes are later polled by it.
  auto device = channel.registerDevice("diner's phone");
  ASSERT_EQ(signIn("diner@yumbora.test", "demo-diner-1", device).status, 200);
  auto moved = postForm("/test-mode/order-status", httplib::Params{{"order_id", "5046"}, {"status", "Accepted"}});
  EXPECT_EQ(moved.status, 200) << moved.raw;
  auto failed =
      postForm("/test-mode/order-status",
               httplib::Params{{"order_id", "5047"}, {"status", "failed"}, {"failed_reason", "Out of dough & cheese"}});
  EXPECT_EQ(failed.status, 200);

  auto delivered = postForm("/test-mode/order-status", httplib::Params{{"order_id", "5046"}, {"status", "Delivered"}});
  EXPECT_EQ(delivered.status, 200);
  auto me = get(api("users/me"));
  ASSERT_EQ(me.status, 200) << me.raw;
  // Takes the record from "data" when the reply wraps it, or else the reply itself.
  const auto& user = me.json.contains("data") && me.json["data"].is_object() ? me.json["data"] : me.json;
  // Accepted adds nothing and the failed 5047 adds nothing; only Delivered puts the 18 points of
  // 5046 on top of the 120.
  EXPECT_EQ(user["total_earn_point"], 120 + 18) << "the delivered order's points are on the account";

  auto order = get(api("orders/5047"));
  ASSERT_EQ(order.status, 200);
  auto& record = order.json.contains("data") && order.json["data"].is_object() ? order.json["data"] : order.json;
  EXPECT_EQ(record["status"], "failed");
  EXPECT_EQ(record["failed_reason"], "Out of dough & cheese");
  EXPECT_EQ(record["order_point"], "") << "a failed order earns no points";

  auto received = channel.poll(device, 0, std::chrono::milliseconds(0));
  ASSERT_TRUE(received);
  // One push for each of the three changes, in the order they were posted.
  ASSERT_EQ(received->size(), 3u);
  const auto first = pushData((*received)[0]);
  EXPECT_EQ(first["type"], "order");
  EXPECT_EQ(first["order_id"], "5046");
  EXPECT_EQ(first["order_status"], "Accepted");
  EXPECT_EQ(pushData((*received)[1])["order_status"], "failed");
  EXPECT_EQ(pushData((*received)[2])["order_status"], "Delivered");

  struct Refusal {
    httplib::Params params;
    int status;
  };
  // An order that does not exist gives 404; a missing or empty status, or an id that is not a
  // number, gives 400.
  for (const auto& refusal :
       {Refusal{{{"order_id", "999999"}, {"status", "Accepted"}}, 404}, Refusal{{{"order_id", "5046"}}, 400},
        Refusal{{{"order_id", "x"}, {"status", "A"}}, 400}, Refusal{{{"order_id", "5046"}, {"status", ""}}, 400}})
    EXPECT_EQ(postForm("/test-mode/order-status", refusal.params).status, refusal.status);
}

TEST_F(OrderStatusEndpointTest, IsNotThereOutsideTestMode) {
  auto o = options();
  // The same form as in the test above, so the 404 comes from the mode and not from the order.
  o.testMode = false;
  startService(o);
  EXPECT_EQ(postForm("/test-mode/order-status", httplib::Params{{"order_id", "5046"}, {"status", "Accepted"}}).status,
            404);
}

}  // namespace order_progress_tests
}  // namespace standin::testing
