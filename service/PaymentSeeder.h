#pragma once

#include <filesystem>

#include "service/Store.h"

namespace standin {

// The payment service's test payment methods ("payment_method.json": one for each kind of test card,
// with their well-known "pm_card_..." ids) and the demo diner's saved cards that use them
// ("payment_card.json", kind "card").
void seedPaymentRecords(Store& store, const std::filesystem::path& folder);

}  // namespace standin
