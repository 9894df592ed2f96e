// The diner's wallet history and top-up credits, pending referrals and the loyalty totals.
#include <cmath>

#include "service/AccountDataEndpoints.h"
#include "service/Endpoints.h"
#include "service/RecordIndexes.h"
#include "service/WalletTopUps.h"

namespace standin {

namespace {

// The most wallet entries the history answers: the newest.
constexpr std::int64_t kWalletEntriesAnswered = 100;

// Works on its own copy, so the stored entry keeps the customer and payment ids that are dropped
// from the answer.
Json publicWalletEntry(Json entry) {
  entry.erase("customer_id");
  entry.erase("payment_intent_id");
  return entry;
}

// The handlers behind the wallet, referral and rewards routes. Balances, entries and credit marks
// all live in the store; the object holds only a reference to the context, which must outlive it.
class AccountWallet {
public:
  explicit AccountWallet(ServiceContext& context) : context_(context) {}

  Answer history(Call& call) {
    // The newest entries, however many years of top-ups and wallet orders the diner has.
    Json answer = Json::array();
    for (auto& entry : record_indexes::newestOf(context_.store, "wallet_entry", *call.caller, kWalletEntriesAnswered))
      answer.push_back(publicWalletEntry(std::move(entry)));
    return Answer::ok(std::move(answer));
  }

  // Credit comes only from a top-up the caller paid: the payment intent named must be the caller's, for a
  // wallet top-up, succeeded and not credited before. The amount is the intent's, whatever is posted.
  Answer credit(Call& call) {
    const auto* type = call.param("transaction_type");
    // Compared exactly, so "credited" in lower case is refused too.
    if (!type || *type != "Credited") return Answer::failure(422, "Only a wallet top-up can be recorded.");
    const auto* intentId = call.param("payment_intent_id");
    if (!intentId || intentId->empty()) return Answer::failure(422, "A top-up needs the payment that paid for it.");
    auto topUp = succeededTopUp(context_, *call.caller, *intentId);
    if (!topUp) return Answer::failure(422, "We could not find a completed top-up for this payment.");
    // One setting per payment intent marks it as credited. The mark is looked up before anything
    // is written, so posting the same payment again adds no second entry and leaves the balance
    // alone.
    const auto creditedKey = "wallet-credited:" + *intentId;
    if (context_.store.setting(creditedKey)) return Answer::failure(422, "This top-up has already been credited.");

    auto customer = context_.store.customer(*call.caller);
    if (!customer) return Answer::failure(404, "No such account.");
    const auto* purpose = call.param("purpose");
    const auto* details = call.param("transaction_details");
    // The posted purpose and details only label the entry: an empty or missing purpose gets the
    // default text, and missing details become empty.
    Json entry{{"id", account_data::nextRecordId(context_.store, "wallet_entry")},
               {"customer_id", *call.caller},
               {"transaction_type", "Credited"},
               {"purpose", purpose && !purpose->empty() ? *purpose : std::string("Money added in wallet")},
               {"transaction_details", details ? *details : std::string()},
               {"store_name", ""},
               {"amount", topUp->amount},
               {"payment_intent_id", *intentId},
               {"created", account_data::timestampText(context_.clock())}};
    context_.store.putRecord("wallet_entry", entry["id"].get<std::int64_t>(), *call.caller, entry);
    // The mark holds the id of the entry it stands for, which links a payment to its line in the
    // history.
    context_.store.putSetting(creditedKey, Json{{"wallet_entry", entry["id"]}});
    Json record = customer->record;
    // A record without a balance counts as 0. Rounding to pennies keeps binary fractions from
    // piling up: 0.1 + 0.2 is slightly more than 0.3 as a double and is stored as 0.3.
    record["wallet_amount"] = roundedMoney(record.value("wallet_amount", 0.0) + topUp->amount);
    context_.store.saveCustomerRecord(customer->id, record);
    return Answer::ok(publicWalletEntry(std::move(entry)));
  }

  Answer pendingReferrals(Call& call) {
    Json answer = Json::array();
    for (auto& referral : context_.store.recordsOf("referral", *call.caller)) {
      // A referral without a status reads as empty text and is left out, like one that is no
      // longer pending.
      if (!account_data::equalsIgnoringCase(referral.value("status", std::string()), "Pending")) continue;
      referral.erase("referrer_id");
      answer.push_back(std::move(referral));
    }
    return Answer::ok(std::move(answer));
  }

  // The totals come from one setting shared by all diners, so the call is not looked at. If it is
  // missing or not an object, zeros are answered, and the app finds the same members either way.
  Answer rewards(Call&) {
    auto rewards = context_.store.setting("rewards");
    return Answer::ok(rewards && rewards->is_object()
                          ? *rewards
                          : Json{{"id", 0}, {"reward_totalpoint", 0.0}, {"reward_percentage", 0.0}});
  }

private:
  // Rounds to two decimals, with halves going away from zero.
  static double roundedMoney(double amount) { return std::round(amount * 100.0) / 100.0; }

  ServiceContext& context_;
};

}  // namespace

void registerWalletEndpoints(Router& router, ServiceContext& context) {
  // The handlers share this one object and keep it alive through their copies of the pointer.
  auto wallet = std::make_shared<AccountWallet>(context);
  auto bind = [wallet](Answer (AccountWallet::*member)(Call&)) {
    return [wallet, member](Call& call) { return ((*wallet).*member)(call); };
  };
  router.add("GET", api("wallet-history"), Access::Customer, bind(&AccountWallet::history));
  router.add("POST", api("wallet-history"), Access::Customer, bind(&AccountWallet::credit));
  router.add("GET", api("referrals/referral-pending"), Access::Customer, bind(&AccountWallet::pendingReferrals));
  router.add("GET", api("rewards"), Access::Customer, bind(&AccountWallet::rewards));
}

}  // namespace standin
