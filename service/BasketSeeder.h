#pragma once

#include <filesystem>

#include "service/Store.h"

namespace standin {

// The payment service's test payment methods ("payment_method.json": one for each kind of test card,
// with their well-known "pm_card_..." ids) and the demo diner's saved cards that use them
// ("payment_card.json", kind "card"), and three ready-made order notes for each restaurant (kind
// "checkout_extra": one for delivery, one for collection, one for both).
void seedBasketRecords(Store& store, const std::filesystem::path& folder);

}  // namespace standin
