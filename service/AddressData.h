#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "service/Store.h"

namespace standin {

// The record kinds of the address book and the delivery check:
//   "address"        a diner's saved address (parent: the diner's id); a deleted one keeps its id with status 0
//   "delivery_area"  a restaurant's delivery radius in miles, by the restaurant's id
inline constexpr const char* kAddressKind = "address";
inline constexpr const char* kDeliveryAreaKind = "delivery_area";

// Reads address.json (saved addresses with their "customer_id") and delivery_area.json from the seed folder,
// when present. Throws std::runtime_error naming a file that is not a list of records with ids.
void seedAddressData(Store& store, const std::filesystem::path& folder);

// The delivery check: "delivery_available" when the position lies within the restaurant's delivery radius
// (the seed's, else kDefaultDeliveryMiles) of the restaurant's own position, otherwise "delivery_unavailable".
// Nothing when the restaurant is unknown.
inline constexpr double kDefaultDeliveryMiles = 3.0;
inline constexpr const char* kDeliveryAvailable = "delivery_available";
inline constexpr const char* kDeliveryUnavailable = "delivery_unavailable";
std::optional<std::string> deliveryStatus(Store& store, std::int64_t restaurantId,
                                          std::optional<std::pair<double, double>> position);

// The most addresses a diner's book holds; one more is refused until one is deleted.
inline constexpr std::int64_t kMostSavedAddresses = 50;
// The diner's addresses still in the book, by id (at most kMostSavedAddresses), and their number, read by the
// data's index of live addresses rather than through every address the diner ever saved.
std::vector<Json> liveAddresses(Store& store, std::int64_t customer);
std::int64_t liveAddressCount(Store& store, std::int64_t customer);

// An address's position: its own coordinates when they are numbers other than 0,0; else the position of its
// postcode in the postcode table; else nothing.
std::optional<std::pair<double, double>> addressPosition(Store& store, const Json& address);

}  // namespace standin
