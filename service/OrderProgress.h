#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "service/DataLock.h"
#include "service/ServiceContext.h"

namespace standin {

// Moves an order to a status as the restaurant's till would: the order record takes the status (and, for
// "failed", the reason), and the diner's device is sent the order push. Nothing when the order is unknown.
std::optional<Json> setOrderStatus(ServiceContext& context, std::int64_t orderId, std::string_view status,
                                   std::string_view failedReason = {});

// The statuses an order passes through, in order, for its order type ("delivery" passes "Driver Accepted").
// The status after `status`, or nothing when the order has arrived or left the road (failed, unknown).
std::optional<std::string> nextOrderStatus(std::string_view orderType, std::string_view status);

// The demo restaurant's kitchen: every order a diner placed is accepted, prepared, sent out and delivered on its
// own, one step each `pace` seconds of the service's clock; the orders the service was seeded with stay as they
// are. `advanceDue` takes the steps that are due; the caller
// holds the data lock alone.
class OrderKitchen {
public:
  static constexpr std::int64_t kDefaultPace = 8;

  OrderKitchen(ServiceContext& context, std::int64_t pace = kDefaultPace) : context_(context), pace_(pace) {}
  // The number of orders moved on.
  int advanceDue();

private:
  ServiceContext& context_;
  std::int64_t pace_;
  std::map<std::int64_t, std::pair<std::string, std::int64_t>> seen_;  // order id -> status, since when
};

// Runs a kitchen on its own thread, once a second, under the data lock; stops when destroyed.
class RunningKitchen {
public:
  RunningKitchen(ServiceContext& context, DataLock& lock, std::int64_t pace = OrderKitchen::kDefaultPace);
  ~RunningKitchen();
  RunningKitchen(const RunningKitchen&) = delete;
  RunningKitchen& operator=(const RunningKitchen&) = delete;

private:
  OrderKitchen kitchen_;
  DataLock& lock_;
  std::mutex mutex_;
  std::condition_variable stopping_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace standin
