/*
 * Moves orders from status to status and carries out what each change brings. Changes here go
 * through setOrderStatus, whether they come from the kitchen thread, which wakes about once a
 * second, or from the test-mode endpoint, so refunds, points, notices and pushes are handled
 * alike. OrderKitchen remembers since when it has seen an order in its status and asks
 * nextOrderStatus for the following step.
 */
#include "service/OrderProgress.h"

#include <array>
#include <chrono>
#include <set>
#include <vector>

#include "service/AccountDataEndpoints.h"
#include "service/Endpoints.h"
#include "service/OrderLookups.h"
#include "service/OrderPoints.h"
#include "service/OrderRefunds.h"
#include "service/StatusPushes.h"
#include "service/SystemNotifications.h"

namespace standin {

namespace {

constexpr const char* kKitchenEstimate = "30 - 40 mins";

constexpr std::array<std::string_view, 5> kDeliveryRoad{"Pending", "Accepted", "Waiting", "Driver Accepted",
                                                        "Delivered"};
constexpr std::array<std::string_view, 4> kCollectionRoad{"Pending", "Accepted", "Waiting", "Delivered"};

// Every order placed here carries the ledger's "paid" flag; the demo town's seeded orders do not. Those stay as
// seeded, so a diner finds the active ones still under way however long they take to look.
bool placedByADiner(const Json& order) { return order.contains("paid"); }

// The bound stops before the last entry, so the end of a road, like a status not on it such as
// "Failed", has no next step.
template <std::size_t N>
std::optional<std::string> statusAfter(const std::array<std::string_view, N>& road, std::string_view status) {
  for (std::size_t step = 0; step + 1 < N; ++step)
    if (road[step] == status) return std::string(road[step + 1]);
  return std::nullopt;
}

}  // namespace

std::optional<Json> setOrderStatus(ServiceContext& context, std::int64_t orderId, std::string_view status,
                                   std::string_view failedReason) {
  auto order = context.store.record("order", orderId);
  if (!order) return std::nullopt;
  (*order)["status"] = std::string(status);
  (*order)["failed_reason"] = std::string(failedReason);
  (*order)["modified"] = account_data::timestampText(context.clock());
  // An order that fails earns nothing, so its receipt has no points line.
  if (account_data::equalsIgnoringCase(status, "Failed")) (*order)["order_point"] = "";
  // The kitchen's estimate, once it has taken the order on.
  if (status == "Accepted" && order->value("preparation", std::string()).empty())
    (*order)["preparation"] = kKitchenEstimate;
  const auto customer = order->value("customer_id", std::int64_t{0});
  // Saved before the follow-up calls, which are given the changed order. They run on each call,
  // even when the same status is set again; creditOrderPoints keeps its own mark against a second
  // credit.
  context.store.putRecord("order", orderId, customer, *order);
  giveBackOrderPayment(context, *order);
  creditOrderPoints(context, *order);
  noteOrderStatus(context, *order, status);
  pushOrderStatus(context, customer, orderId, status);
  return order;
}

std::optional<std::string> nextOrderStatus(std::string_view orderType, std::string_view status) {
  return orderType == "delivery" ? statusAfter(kDeliveryRoad, status) : statusAfter(kCollectionRoad, status);
}

int OrderKitchen::advanceDue() {
  const auto now = context_.clock();
  int moved = 0;
  std::set<std::int64_t> underWay;
  for (const auto& order : order_lookups::underWay(context_.store)) {
    const auto id = order.value("id", std::int64_t{0});
    underWay.insert(id);
    const auto status = order.value("status", std::string());
    auto next = nextOrderStatus(order.value("order_type", std::string()), status);
    if (!next || !placedByADiner(order)) {
      seen_.erase(id);
      continue;
    }
    // First sight starts the wait, whatever time the order has already spent in the status. With a
    // pace of 60, one first seen at 100 moves at the first call from 160 on.
    auto [entry, first] = seen_.try_emplace(id, status, now);
    // A status someone else set starts its own wait.
    if (!first && entry->second.first != status) entry->second = {status, now};
    if (now - entry->second.second < pace_) continue;
    setOrderStatus(context_, id, *next);
    // Starts the next wait at once; without it the next call would find a changed status and count
    // only from then.
    entry->second = {*next, now};
    ++moved;
  }
  // An order that is over is no longer watched.
  std::erase_if(seen_, [&](const auto& entry) { return !underWay.contains(entry.first); });
  return moved;
}

RunningKitchen::RunningKitchen(ServiceContext& context, DataLock& lock, std::int64_t pace)
    : kitchen_(context, pace), lock_(lock) {
  thread_ = std::thread([this, &context] {
    std::unique_lock guard(mutex_);
    while (!stopping_.wait_for(guard, std::chrono::seconds(1), [this] { return stop_; })) {
      // The mutex guards only the stop flag and is let go during the work, so the thread does not
      // hold it while waiting for the data lock.
      guard.unlock();
      {
        // The transaction is declared after the lock, so it ends first and the data stays locked
        // until it has.
        std::unique_lock data(lock_);
        Store::Transaction transaction(context.store);
        kitchen_.advanceDue();
        transaction.commit();
      }
      guard.lock();
    }
  });
}

RunningKitchen::~RunningKitchen() {
  {
    // Set under the mutex, so that the thread cannot miss the wake-up between testing the flag and
    // going to sleep.
    std::lock_guard guard(mutex_);
    stop_ = true;
  }
  stopping_.notify_all();
  thread_.join();
}

void registerOrderProgressEndpoints(Router& router, ServiceContext& context) {
  if (!context.testMode) return;
  // The status is not compared with the roads, so a test can also set "Failed".
  router.add("POST", "/test-mode/order-status", Access::Anyone, [&context](Call& call) {
    const auto* idText = call.param("order_id");
    const auto* status = call.param("status");
    auto id = idText ? parseId(*idText) : std::nullopt;
    if (!id || !status || status->empty())
      return Answer::failure(400, "A status needs an \"order_id\" and a \"status\".");
    const auto* reason = call.param("failed_reason");
    auto order = setOrderStatus(context, *id, *status, reason ? *reason : std::string());
    if (!order) return Answer::failure(404, "We could not find that order.");
    return Answer::ok(Json{{"id", *id}, {"status", *status}});
  });
}

}  // namespace standin
