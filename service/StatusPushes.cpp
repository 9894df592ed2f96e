/*
 * Tells a customer's device that an order or a booking changed status. Both functions look up the
 * device token first and stop with false when there is none, then hand the payload to the outside
 * channel or to the service's own. Only order pushes get a picture, that of the order's
 * restaurant.
 */
#include "service/StatusPushes.h"

#include <optional>
#include <string>

#include "service/Endpoints.h"
#include "service/PushPictures.h"

namespace standin {

namespace {

std::optional<std::string> deviceTokenOf(ServiceContext& context, std::int64_t customerId) {
  auto customer = context.store.customer(customerId);
  if (!customer) return std::nullopt;
  // A token that is missing, not text or empty counts as no device.
  auto token = customer->record.find("device_id");
  if (token == customer->record.end() || !token->is_string() || token->get<std::string>().empty()) return std::nullopt;
  return token->get<std::string>();
}

// The order's restaurant's picture as the media folder serves it; empty when there is none to name.
std::string restaurantPictureOf(ServiceContext& context, std::int64_t orderId) {
  static constexpr std::string_view kMediaPrefix = "{media}";
  auto order = context.store.record("order", orderId);
  if (!order) return {};
  auto restaurantId = order->find("restaurant_id");
  if (restaurantId == order->end()) return {};
  std::optional<std::int64_t> id;
  // The id may be stored as a number or as text; one of another type leaves `id` empty, which ends
  // in no picture.
  if (restaurantId->is_number_integer()) id = restaurantId->get<std::int64_t>();
  if (restaurantId->is_string()) id = parseId(restaurantId->get<std::string>());
  auto restaurant = id ? context.store.record("restaurant", *id) : std::nullopt;
  auto link = restaurant ? restaurant->value("image_url", std::string()) : std::string();
  auto root = context.pushes.mediaRoot();
  // Only links under the prefix map onto the media root, and ".." could lead out of it. With the
  // root "R", "{media}/a.png" becomes "R/a.png".
  if (root.empty() || !link.starts_with(kMediaPrefix) || link.find("..") != std::string::npos) return {};
  return root + link.substr(kMediaPrefix.size());
}

}  // namespace

bool pushOrderStatus(ServiceContext& context, std::int64_t customerId, std::int64_t orderId, std::string_view status) {
  auto token = deviceTokenOf(context, customerId);
  if (!token) return false;
  auto payload = PushChannel::orderStatusPayload(orderId, status);
  if (auto picture = restaurantPictureOf(context, orderId); !picture.empty())
    payload = withPushPicture(std::move(payload), picture);
  if (context.pushesOutside()) {
    context.outside->sendPush(*token, payload);
    return true;
  }
  // True only when the service's own channel gives back a value for the push.
  return context.pushes.send(*token, std::move(payload)).has_value();
}

bool pushBookingStatus(ServiceContext& context, std::int64_t customerId, std::int64_t bookingId,
                       std::string_view status) {
  auto token = deviceTokenOf(context, customerId);
  if (!token) return false;
  if (context.pushesOutside()) {
    context.outside->sendPush(*token, PushChannel::bookingStatusPayload(bookingId, status));
    return true;
  }
  return context.pushes.sendBookingStatus(*token, bookingId, status);
}

}  // namespace standin
