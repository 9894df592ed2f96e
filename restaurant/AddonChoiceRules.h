#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "models/MenuRecords.h"

namespace yumbora {

// Takes or drops one choice of an add-on group, the way the group's rows do. Taking beyond the group's
// maximum is refused with the message to show ("You can select only 2 Sauce") and changes nothing.
// Otherwise the choice's mark flips, the group's satisfied mark follows, and "AddonChanged" is posted once.
std::optional<std::string> toggleAddonChoice(AddOnModel& group, SubAddOnModel& choice);

// A group with a minimum is satisfied once that many are taken, or all its choices when it has fewer; an
// optional group once any is taken.
bool addonGroupSatisfied(const AddOnModel& group);
// False for a group no choice of picks can ever satisfy: its maximum is below both its minimum and its
// number of choices. The sheet explains that and lets the diner close it.
bool addonGroupCanBeSatisfied(const AddOnModel& group);

// The sheet's running price, written into the item: the unit price of the chosen variant (less the item's
// discount), the taken add-ons and the quantity. `errorAddonName` is the last required group not satisfied.
struct AddonPricing {
  double unitPrice = 0;
  double addonPrice = 0;
  bool isValidAddon = true;
  std::string errorAddonName;
  std::string bottomPriceText;  // "£9.00"
};
AddonPricing priceAddonItem(RestaurantMenuModel& item, const VaraintModel& variant,
                            const std::vector<std::shared_ptr<AddOnModel>>& groups, std::int64_t quantity);

// "Sauce: (BBQ) + (Mayo), Sides: (Chips)": the satisfied groups with their taken choices; a group name's one
// trailing ":" is dropped before ": " is added.
std::string formattedAddonText(const std::vector<std::shared_ptr<AddOnModel>>& groups);

// "May contain: nuts, eggs. Please contact restaurant before ordering for more information on allergens."
std::vector<std::string> addonAllergenWords(const RestaurantMenuModel& item);
std::string addonAllergenSentence(const std::vector<std::string>& words);

}  // namespace yumbora
