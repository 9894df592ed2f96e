#pragma once

// Steps with orders that the order program tests and the whole-flow tests share.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "tests/program/AppProcess.h"

namespace yumbora::testing::order_steps {

// The stand-in moves a delivery order on step by step; the open tracking screen follows each push to Delivered
// and then offers a review.
void followToDelivered(AppProcess& app, const std::string& serviceUrl, const std::string& orderId);

// From tracking opened by the order's confirmation: back, to the tab shell the order was placed from.
void backFromTracking(AppProcess& app);

// On my orders' Completed tab: the order's card opens its receipt (numbered `orderNumber`), and Reorder from its
// end opens the menu with the order's lines in the basket.
void reorderFromTheReceipt(AppProcess& app, const std::string& orderId, const std::string& orderNumber);

// On my orders' Completed tab: a review of `stars` stars and `comment` from the order's card, after which the card
// shows its stars and offers no more review.
void reviewFromTheCard(AppProcess& app, const std::string& orderId, int stars, const std::string& comment);

// At checkout: the payment method sheet opened, its row `method` ("Cash", "Credit/Debit Card", "Apple Pay")
// chosen and confirmed; each tap answered.
void choosePaymentMethod(AppProcess& app, const std::string& method);

// The reviews of an order as the stand-in keeps them.
std::vector<platform::foundation::Json> storedReviews(const std::filesystem::path& folder, std::int64_t orderId);

}  // namespace yumbora::testing::order_steps
