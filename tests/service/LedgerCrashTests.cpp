// The money ledger survives the service being killed at any moment: a child process serves and writes
// (wallet orders, wallet top-ups, card payments, each retried, and orders turned down after they were paid)
// until it is killed with SIGKILL; after
// every kill the books are read straight from the file and must balance.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <random>
#include <thread>

#include "ServiceFixture.h"
#include "config/BuildConfig.h"
#include "service/Database.h"
#include "service/Store.h"

namespace standin::testing {
namespace ledger_crash_tests {

constexpr std::int64_t kDemoDiner = 1;
constexpr std::int64_t kSeedBalancePence = 1500;

std::int64_t inPence(double pounds) { return std::llround(pounds * 100); }

// One diner's connection in the child: keeps the session's tokens and reads sealed answers.
class WriterSession {
public:
  explicit WriterSession(int port) : http_("127.0.0.1", port) {}

  Json call(const std::string& path, const httplib::Params& form, bool payment = false) {
    httplib::Headers headers;
    if (payment) {
      headers.emplace("Authorization", "Bearer " + std::string(yumbora::config::paymentPublishableKey()));
    } else {
      headers.emplace("package-name", "com.yumbora");
      if (!token_.empty()) headers.emplace("x-token", token_);
      if (!refresh_.empty()) headers.emplace("x-refresh-token", refresh_);
    }
    auto result = http_.Post(path, headers, form);
    if (!result) return Json();
    if (result->has_header("x-token")) token_ = result->get_header_value("x-token");
    if (result->has_header("x-refresh-token")) refresh_ = result->get_header_value("x-refresh-token");
    if (result->status != 200) return Json();
    auto body = payment ? std::optional<std::string>(result->body) : restore(result->body);
    return body ? Json::parse(*body, nullptr, false) : Json();
  }

  static std::string api(const std::string& path) { return std::string(yumbora::config::apiPath()) + path; }

  bool signIn() {
    return call(api("users/login/"), {{"username", "diner@yumbora.test"}, {"password", "demo-diner-1"}}).is_object();
  }

  Json placeLasagne(const std::string& method) {
    return call(api("orders/"), {{"restaurant_id", "1"},
                                 {"order_type", "pickup"},
                                 {"carts", R"([{"menu_id":6,"quantity":2}])"},
                                 {"payment_method", method},
                                 {"order_grand_total", "26.50"},
                                 {"card_id", "8101"}});
  }

  // Makes and confirms an intent (for an order, or a top-up), each confirm sent twice.
  std::string pay(const httplib::Params& intentForm) {
    auto intent = call(api("cards/payment-intent/"), intentForm);
    if (!intent.is_object()) return "";
    auto id = intent.value("intent_id", "");
    for (int i = 0; i < 2; ++i)
      call("/payments/v1/payment_intents/" + id + "/confirm",
           {{"client_secret", intent.value("payment_intent_id", "")}, {"payment_method", "pm_card_visa"}}, true);
    return id;
  }

private:
  httplib::Client http_;
  std::string token_;
  std::string refresh_;
};

// The child: serves the data folder and writes money until it is killed. Writes a byte to `progress`
// when it is ready and after every step.
[[noreturn]] void writeUntilKilled(const std::filesystem::path& dataDir, int progress, int round) {
  ServiceOptions options;
  options.dataDir = dataDir;
  options.passwordIterations = 1000;
  // For the restaurant that turns orders down.
  options.testMode = true;
  // An hour on per round, so no per-hour limit on payments comes between the rounds.
  options.clock = [round] {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
               .count() +
           std::int64_t{round} * 3600;
  };
  Service service(options);
  service.start();
  auto step = [progress] {
    char byte = 1;
    (void)::write(progress, &byte, 1);
  };
  std::vector<std::thread> writers;
  for (int kind = 0; kind < 4; ++kind)
    writers.emplace_back([&, kind] {
      WriterSession session(service.port());
      while (!session.signIn()) {
      }
      for (;;) {
        if (kind == 0) {
          session.placeLasagne("Wallet");
        } else if (kind == 1) {
          auto id = session.pay({{"amount", "20.00"}, {"stripe_token_id", "pm_card_visa"}});
          for (int i = 0; i < 2; ++i)
            session.call(WriterSession::api("wallet-history/"),
                         {{"transaction_type", "Credited"}, {"payment_intent_id", id}});
        } else if (kind == 2) {
          auto order = session.placeLasagne("Stripe");
          if (order.is_object())
            session.pay({{"amount", "26.50"}, {"order_id", order["id"].dump()}, {"stripe_token_id", "pm_card_visa"}});
        } else {
          // A wallet order and a card order, each turned down once placed (and paid), told twice.
          for (const char* method : {"Wallet", "Stripe"}) {
            auto order = session.placeLasagne(method);
            if (!order.is_object()) continue;
            if (order.value("payment_method", "") == "Stripe")
              session.pay({{"amount", "26.50"}, {"order_id", order["id"].dump()}, {"stripe_token_id", "pm_card_visa"}});
            for (int i = 0; i < 2; ++i)
              session.call("/test-mode/order-status", {{"order_id", order["id"].dump()}, {"status", "Rejected"}});
          }
        }
        step();
      }
    });
  step();
  for (auto& writer : writers) writer.join();
  std::_Exit(0);
}

// What is wrong with the books, if anything.
std::vector<std::string> unbalanced(const std::filesystem::path& dataDir) {
  std::vector<std::string> faults;
  Database db(dataDir / "service.sqlite");
  Store store(db);
  if (!store.isSeeded()) return faults;  // killed while seeding: nothing was kept

  std::int64_t credits = 0;
  std::map<std::string, int> entriesOfIntent;
  std::map<std::int64_t, std::string> entryIntent;
  for (const auto& entry : store.recordsOf("wallet_entry", kDemoDiner)) {
    auto intent = entry.value("payment_intent_id", "");
    if (intent.empty()) continue;
    credits += inPence(entry.value("amount", 0.0));
    ++entriesOfIntent[intent];
    entryIntent[entry.value("id", std::int64_t{0})] = intent;
  }
  for (const auto& [intent, count] : entriesOfIntent)
    if (count != 1) faults.push_back(intent + " credited " + std::to_string(count) + " times");
  auto marks = db.prepare("SELECT key, body FROM settings WHERE key LIKE 'wallet-credited:%'");
  std::size_t markCount = 0;
  while (marks.step()) {
    ++markCount;
    auto intent = marks.text(0).substr(std::string("wallet-credited:").size());
    auto body = Json::parse(marks.text(1), nullptr, false);
    auto entry = body.is_object() ? body.value("wallet_entry", std::int64_t{0}) : 0;
    if (!entryIntent.contains(entry) || entryIntent[entry] != intent)
      faults.push_back("the mark of " + intent + " names no entry of it");
  }
  if (markCount != entriesOfIntent.size())
    faults.push_back(std::to_string(entriesOfIntent.size()) + " credits but " + std::to_string(markCount) + " marks");

  // What turned-down orders were given back: one refund entry each, naming the order.
  std::map<std::string, int> refundsOfOrder;
  for (const auto& entry : store.recordsOf("wallet_entry", kDemoDiner))
    if (entry.value("purpose", "") == "Order refund") ++refundsOfOrder[entry.value("transaction_details", "")];

  std::int64_t walletOrders = 0;
  std::int64_t givenBack = 0;
  std::map<std::int64_t, Json> placed;
  for (const auto& order : store.recordsOf("order", kDemoDiner)) {
    if (!order.contains("basket_key")) continue;  // the seed's history
    const auto id = order.value("id", std::int64_t{0});
    placed[id] = order;
    const bool turnedDown = order.value("status", "") == "Rejected";
    if (turnedDown != store.setting("order-given-back:" + std::to_string(id)).has_value())
      faults.push_back("order " + std::to_string(id) + " is " + order.value("status", "") + " but " +
                       (turnedDown ? "was given back nothing" : "was given back what it took"));
    if (order.value("payment_method", "") != "Wallet") continue;
    walletOrders += inPence(order.value("wallet_amount", 0.0));
    const int refunds = refundsOfOrder["Order " + order.value("order_number", "")];
    if (refunds != (turnedDown ? 1 : 0))
      faults.push_back("wallet order " + std::to_string(id) + " refunded " + std::to_string(refunds) + " times");
    if (turnedDown) givenBack += inPence(order.value("wallet_amount", 0.0));
  }
  auto customer = store.customer(kDemoDiner);
  auto balance = customer ? inPence(customer->record.value("wallet_amount", 0.0)) : -1;
  if (balance != kSeedBalancePence + credits - walletOrders + givenBack)
    faults.push_back("balance " + std::to_string(balance) + " is not 1500 + " + std::to_string(credits) + " - " +
                     std::to_string(walletOrders) + " + " + std::to_string(givenBack));

  std::map<std::int64_t, int> succeededOfOrder;
  for (const auto& intent : store.recordsOf("payment_intent", kDemoDiner)) {
    auto orderId = intent.value("order_id", std::int64_t{0});
    if (orderId == 0 || intent.value("status", "") != "succeeded") continue;
    ++succeededOfOrder[orderId];
    auto order = placed.find(orderId);
    if (order != placed.end() &&
        (order->second.value("status", "") == "Rejected") != intent.contains("amount_refunded"))
      faults.push_back("the payment of order " + std::to_string(orderId) + " is refunded unless it was turned down");
    if (order == placed.end() || !order->second.value("paid", false) ||
        order->second.value("payment_intent", "") != intent.value("stripe_id", ""))
      faults.push_back("order " + std::to_string(orderId) + " is not paid by its succeeded intent");
  }
  for (const auto& [id, order] : placed) {
    if (order.value("payment_method", "") != "Stripe") continue;
    int count = succeededOfOrder[id];
    if (order.value("paid", false) ? count != 1 : count != 0)
      faults.push_back("card order " + std::to_string(id) + " paid " + std::to_string(count) + " times");
  }
  return faults;
}

// A round takes about half a second under the sanitizers: the test run keeps to a few tens of seconds, and
// YUMBORA_CRASH_ROUNDS=300 (say) runs a longer count by hand.
TEST(LedgerCrash, TheBooksBalanceAfterEveryKill) {
  int rounds = 40;
  if (const char* wanted = std::getenv("YUMBORA_CRASH_ROUNDS")) rounds = std::max(1, std::atoi(wanted));
  TempFolder data;
  std::mt19937 random(std::random_device{}());
  int killedWhileWriting = 0;
  for (int round = 0; round < rounds; ++round) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeEnds[0]);
      writeUntilKilled(data.path(), pipeEnds[1], round);
    }
    ::close(pipeEnds[1]);
    // Killed at a random step: after the start, or after some of the writers' steps.
    int steps = std::uniform_int_distribution<int>(0, 6)(random);
    bool alive = true;
    for (int i = 0; i <= steps && alive; ++i) {
      pollfd waiting{pipeEnds[0], POLLIN, 0};
      char byte;
      // Generous: the first round seeds the data, and on a busy disk every committed write waits its turn.
      alive = ::poll(&waiting, 1, 120'000) > 0 && ::read(pipeEnds[0], &byte, 1) == 1;
    }
    if (steps > 0) ++killedWhileWriting;
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(pipeEnds[0]);
    ASSERT_TRUE(alive) << "round " << round << ": the writers stopped on their own";
    auto faults = unbalanced(data.path());
    ASSERT_TRUE(faults.empty()) << "round " << round << ": " << faults.front();
  }
  EXPECT_GT(killedWhileWriting, rounds / 2);
}

}  // namespace ledger_crash_tests
}  // namespace standin::testing
