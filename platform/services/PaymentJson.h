#pragma once

#include <optional>

#include "platform/foundation/Json.h"
#include "platform/services/PaymentTypes.h"

namespace platform::services {

// The payment service's JSON forms of its objects; nothing when a required member is missing.
std::optional<PaymentMethod> paymentMethodFromJson(const platform::foundation::Json& json);
std::optional<PaymentIntent> paymentIntentFromJson(const platform::foundation::Json& json);
// {"error": {"message", "code", "decline_code"}}; nothing when the answer holds no error.
std::optional<PaymentError> paymentErrorFromJson(const platform::foundation::Json& json);

PaymentIntentStatus paymentIntentStatusFromText(const std::string& text);

}  // namespace platform::services
