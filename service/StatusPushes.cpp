#include "service/StatusPushes.h"

#include <optional>
#include <string>

namespace standin {

namespace {

std::optional<std::string> deviceTokenOf(ServiceContext& context, std::int64_t customerId) {
  auto customer = context.store.customer(customerId);
  if (!customer) return std::nullopt;
  auto token = customer->record.find("device_id");
  if (token == customer->record.end() || !token->is_string() || token->get<std::string>().empty()) return std::nullopt;
  return token->get<std::string>();
}

}  // namespace

bool pushOrderStatus(ServiceContext& context, std::int64_t customerId, std::int64_t orderId, std::string_view status) {
  auto token = deviceTokenOf(context, customerId);
  return token && context.pushes.sendOrderStatus(*token, orderId, status);
}

bool pushBookingStatus(ServiceContext& context, std::int64_t customerId, std::int64_t bookingId,
                       std::string_view status) {
  auto token = deviceTokenOf(context, customerId);
  return token && context.pushes.sendBookingStatus(*token, bookingId, status);
}

}  // namespace standin
