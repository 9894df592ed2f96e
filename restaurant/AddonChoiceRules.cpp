/*
 * Applies the limits of add-on groups, prices an item with its taken choices and writes the texts
 * that describe them. toggleAddonChoice changes a choice's mark and at once renews the group's own
 * isSelected mark. priceAddonItem and formattedAddonText read that stored mark instead of testing
 * the group again, so a choice changed by other means would leave them with an old verdict.
 */
#include "restaurant/AddonChoiceRules.h"

#include "models/MoneyText.h"
#include "network/NotificationNames.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/NotificationCenter.h"

namespace yumbora {

namespace {

std::int64_t takenChoices(const AddOnModel& group) {
  std::int64_t taken = 0;
  for (const auto& choice : group.arrSubAdons)
    if (choice && choice->isSelected == 1) ++taken;
  return taken;
}

}  // namespace

bool addonGroupSatisfied(const AddOnModel& group) {
  auto taken = takenChoices(group);
  if (group.minCount == 0) return taken >= 1;
  // With a minimum of 3 and only 2 choices, taking both is enough: 2 is below 3 but equals the
  // size of the list.
  return taken >= group.minCount || taken == static_cast<std::int64_t>(group.arrSubAdons.size());
}

bool addonGroupCanBeSatisfied(const AddOnModel& group) {
  auto choices = static_cast<std::int64_t>(group.arrSubAdons.size());
  if (group.minCount <= 0) return true;
  // Minimum 3, maximum 1 and 4 choices fails both tests; with a single choice the second one
  // holds, because taking it is taking all.
  return group.maxCount >= group.minCount || group.maxCount >= choices;
}

std::optional<std::string> toggleAddonChoice(AddOnModel& group, SubAddOnModel& choice) {
  if (choice.isSelected != 1) {
    // Counted before the choice is marked, hence >=: with a maximum of 2 and 2 taken, a third is
    // refused before anything changes. Dropping a choice meets no limit.
    if (takenChoices(group) >= group.maxCount)
      return "You can select only " + std::to_string(group.maxCount) + " " + group.name;
    choice.isSelected = 1;
  } else {
    choice.isSelected = 0;
  }
  group.isSelected = addonGroupSatisfied(group) ? 1 : 0;
  platform::foundation::NotificationCenter::defaultCenter().post(NotificationName::addonChanged);
  return std::nullopt;
}

AddonPricing priceAddonItem(RestaurantMenuModel& item, const VaraintModel& variant,
                            const std::vector<std::shared_ptr<AddOnModel>>& groups, std::int64_t quantity) {
  AddonPricing pricing;
  if (variant.id != 0) {
    pricing.unitPrice = variant.price;
    // The division by -100 turns the addition into a discount: a price of 10 with 20 percent
    // becomes 10 + 200 / -100 = 8. Add-ons are summed apart and keep their full price.
    if (item.productPercentage > 0) pricing.unitPrice += pricing.unitPrice * item.productPercentage / -100;
  }
  for (const auto& group : groups) {
    if (!group) continue;
    for (const auto& choice : group->arrSubAdons)
      if (choice && choice->isSelected == 1) pricing.addonPrice += choice->price;
    if (group->minCount > 0 && group->isSelected != 1) {
      pricing.errorAddonName = group->name;
      pricing.isValidAddon = false;
    }
  }
  item.itemPrice = pricing.unitPrice;
  item.addonPrice = pricing.addonPrice;
  item.totalPrice = (pricing.unitPrice + pricing.addonPrice) * static_cast<double>(quantity);
  pricing.bottomPriceText = moneyText(item.totalPrice);
  return pricing;
}

std::string formattedAddonText(const std::vector<std::shared_ptr<AddOnModel>>& groups) {
  std::string text;
  for (const auto& group : groups) {
    if (!group || group->isSelected != 1) continue;
    std::string taken;
    for (const auto& choice : group->arrSubAdons)
      if (choice && choice->isSelected == 1) taken += (taken.empty() ? "(" : " + (") + choice->name + ")";
    if (taken.empty()) continue;
    auto name = group->name;
    // Without this a name stored as "Sauce:" would come out as "Sauce::".
    if (!name.empty() && name.back() == ':') name.pop_back();
    text += (text.empty() ? "" : ", ") + name + ": " + taken;
  }
  return text;
}

// Only allergens: the diets (halal, kosher, vegan, vegetarian) and free-from flags (gluten free) say nothing
// about what an item may contain.
std::vector<std::string> addonAllergenWords(const RestaurantMenuModel& item) {
  const std::pair<std::int64_t RestaurantMenuModel::*, const char*> table[] = {
      {&RestaurantMenuModel::contains_nuts, "nuts"},
      {&RestaurantMenuModel::milk, "milk"},
      {&RestaurantMenuModel::eggs, "eggs"},
      {&RestaurantMenuModel::fish, "fish"},
      {&RestaurantMenuModel::crustaceans, "crustaceans"},
      {&RestaurantMenuModel::molluscs, "molluscs"},
      {&RestaurantMenuModel::mustard, "mustard"},
      {&RestaurantMenuModel::sulphur_dioxide, "sulphur dioxide"},
      {&RestaurantMenuModel::sulphites, "sulphites"},
  };
  std::vector<std::string> words;
  // The words come out in table order, and only a flag of exactly 1 counts.
  for (const auto& [flag, word] : table)
    if (item.*flag == 1) words.emplace_back(word);
  return words;
}

std::string addonAllergenSentence(const std::vector<std::string>& words) {
  std::string joined;
  for (const auto& word : words) joined += (joined.empty() ? "" : ", ") + word;
  return "May contain: " + joined + ". Please contact restaurant before ordering for more information on allergens.";
}

}  // namespace yumbora
