// Orders page by page, one order's detail, dine-in orders and reviews.
#include <cmath>
#include <iterator>
#include <utility>

#include "account/ProfileViewModelsRequests.h"
#include "network/AppConstants.h"

namespace yumbora {

using platform::foundation::Json;

namespace {

// A status in neither of these two sets, such as 3, keeps the order out of both dine-in lists.
bool isCurrentDineInOrderStatus(std::int64_t status) {
  return status == 1 || status == 2 || status == 7 || status == 12;
}
// Shares no value with the current set, so one order never lands in both lists. A status added to
// one set must stay out of the other.
bool isPreviousDineInOrderStatus(std::int64_t status) {
  return status == 4 || status == 5 || status == 6 || status == 10;
}

// Cuts the fraction off towards zero instead of rounding: 4.9 gives 4 and -0.5 gives 0.
std::int64_t reviewStarsOf(double rating) {
  // NaN and the infinities have no integer value, and converting them would be undefined, so they
  // count as 0.
  if (!std::isfinite(rating)) return 0;
  // The bounds lie well inside the 64-bit range, so the cast cannot overflow.
  return static_cast<std::int64_t>(std::trunc(std::clamp(rating, -1e15, 1e15)));
}

}  // namespace

// Loads one page of the chosen tab, one request at a time. A call that finds a load under way
// leaves its loadMore here for later, and the reply handler starts it if the tab has changed.
void ProfileViewModels::fetchOrders(bool loadMore) {
  if (*isAPICalling) {
    // Only the latest waiting call is kept, as each one overwrites the last. The tab is not stored
    // with it but read again when the request runs.
    waitingOrdersRequest_ = loadMore;
    return;
  }
  isAPICalling = true;
  // The answer is filed under the tab and page that asked for it, whichever tab shows when it arrives.
  const bool previous = *isPreviousOrder;
  if (!loadMore) {
    pageOf(previous) = 1;
    inProgress = true;
  }
  // Has to follow the reset above, or a fresh load would ask for the page the tab had reached
  // before.
  const std::int64_t page = *pageOf(previous);
  Json parameters{{"per_page", std::to_string(kPageSize)}, {"customer_id", storedCustomerId()}};
  parameters[previous ? "previous_status" : "upcoming_status"] = 1;
  parameters["page"] = page;
  parameters["completed"] = "1";
  send<OrderHistoryModel>(AppConstants::apiBase() + "orders/", HTTPMethod::GET, std::move(parameters), {},
                          [loadMore, previous, page](ProfileViewModels& self, Reply<OrderHistoryModel> reply) {
                            self.inProgress = false;
                            auto& list = previous ? self.arrPreviousOrder : self.arrUpcomingOrder;
                            // Runs before the answer is checked, so a failed first page also
                            // leaves the list empty.
                            if (!loadMore) list = {};
                            if (reply.record) {
                              if (!reply.record->data.empty()) {
                                // Counted from the page that was asked for. Page 2 with rows sets
                                // the counter to 3; an empty or failed page leaves it at 2, to be
                                // asked for again.
                                self.pageOf(previous) = page + 1;
                                // Sized to what it holds: a list a diner pages through stays for the screen.
                                auto& arrived = reply.record->data;
                                std::vector<OrderModel> orders;
                                // With 40 orders held and 20 arrived, room is made for exactly 60.
                                // The held ones are copied and the arrived ones moved, as the
                                // reply does not need them again.
                                orders.reserve(list->size() + arrived.size());
                                orders.insert(orders.end(), list->begin(), list->end());
                                orders.insert(orders.end(), std::make_move_iterator(arrived.begin()),
                                              std::make_move_iterator(arrived.end()));
                                list = std::move(orders);
                              }
                              self.totalOf(previous) = reply.record->total;
                            } else {
                              self.showFailure(reply.message);
                            }
                            // Has to be lowered before the waiting request starts below; otherwise
                            // that call would find the flag raised and only put itself back in the
                            // queue.
                            self.isAPICalling = false;
                            self.inProgress = false;
                            // Takes the request and empties its place in one step, so it cannot
                            // run twice.
                            const auto waiting = std::exchange(self.waitingOrdersRequest_, std::nullopt);
                            // If upcoming was loading and the diner moved to previous, the waiting
                            // request runs. If the diner has since gone back to upcoming, it is
                            // dropped, since that tab has just been answered.
                            if (!waiting || *self.isPreviousOrder == previous) return;
                            // This call raises inProgress itself only for a first page, so the
                            // check after it covers a waiting loadMore.
                            self.fetchOrders(*waiting);
                            // The chosen tab is still on its way: it shows the placeholder, not an empty list.
                            if ((*self.isPreviousOrder ? self.arrPreviousOrder : self.arrUpcomingOrder)->empty())
                              self.inProgress = true;
                          });
}

// A silent call only leaves out raising the progress flag; a failure is still shown.
void ProfileViewModels::fetchOrderDetail(bool silent, std::int64_t orderId) {
  if (!silent) inProgress = true;
  send<OrderModel>(AppConstants::apiBase() + "orders/", HTTPMethod::GET, Json::object(), {std::to_string(orderId)},
                   [](ProfileViewModels& self, Reply<OrderModel> reply) {
                     self.inProgress = false;
                     if (reply.record) {
                       self.orderDetailModel = std::move(*reply.record);
                       // Reads orderDetailModel, so it must come after the assignment above or the
                       // receipt would describe the previous order.
                       self.buildReceipt();
                     } else {
                       self.showFailure(reply.message);
                     }
                   });
}

void ProfileViewModels::fetchDineInOrders(const RestaurantDetailModel& restaurant) {
  // The customer is identified by the restaurant's own eposCustomer record, not by the stored
  // customer id the other order requests use.
  Json parameters{{"nopaginate", "1"}, {"customer_id", restaurant.eposCustomer.id}};
  inProgress = true;
  send<std::vector<DineInOrderModel>>(AppConstants::apiBase() + "dinein-orders/order-history", HTTPMethod::GET,
                                      std::move(parameters), {},
                                      [](ProfileViewModels& self, Reply<std::vector<DineInOrderModel>> reply) {
                                        // Both lists are emptied before the answer is looked at,
                                        // so a failed request leaves no orders from an earlier one
                                        // on show.
                                        self.arrPreviosDineInOrders = {};
                                        self.arrCurrentDineInOrders = {};
                                        if (reply.record) {
                                          std::vector<DineInOrderModel> previous, current;
                                          for (const auto& order : *reply.record) {
                                            if (isPreviousDineInOrderStatus(order.orderStatusId))
                                              previous.push_back(order);
                                            if (isCurrentDineInOrderStatus(order.orderStatusId))
                                              current.push_back(order);
                                          }
                                          self.arrPreviosDineInOrders = std::move(previous);
                                          self.arrCurrentDineInOrders = std::move(current);
                                        } else {
                                          self.showFailure(reply.message);
                                        }
                                        self.inProgress = false;
                                      });
}

void ProfileViewModels::postReview(const OrderModel& order, const std::string& message, double rating,
                                   std::function<void(bool)> completion) {
  // The ids and the order type come from the order itself. The rating goes out as a whole number,
  // so 4.5 is sent as 4.
  Json parameters{{"order_id", order.id},
                  {"customer_id", std::to_string(storedCustomerId())},
                  {"order_type", order.orderType},
                  {"rating", reviewStarsOf(rating)},
                  {"message", message},
                  {"restaurant_id", order.restaurantId}};
  inProgress = true;
  send<ReviewModel>(AppConstants::apiBase() + "reviews/", HTTPMethod::POST, std::move(parameters), {},
                    [completion = std::move(completion)](ProfileViewModels& self, Reply<ReviewModel> reply) {
                      self.inProgress = false;
                      if (reply.record) {
                        if (completion) completion(true);
                      } else {
                        self.showFailure(reply.message);
                      }
                    });
}

}  // namespace yumbora
