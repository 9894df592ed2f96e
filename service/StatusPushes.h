#pragma once

#include <cstdint>
#include <string_view>

#include "service/ServiceContext.h"

namespace standin {

// The pushes the service sends when it changes the status of a customer's order or table booking: to the
// device token the customer's record holds ("device_id", which the app keeps current). False when the
// customer is unknown or has no registered device; the status change itself does not depend on it. With an
// outside push channel the push is handed to it, and true once it is queued.
bool pushOrderStatus(ServiceContext& context, std::int64_t customerId, std::int64_t orderId, std::string_view status);
bool pushBookingStatus(ServiceContext& context, std::int64_t customerId, std::int64_t bookingId,
                       std::string_view status);

}  // namespace standin
