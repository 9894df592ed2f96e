// The add-ons sheet's rules: taking and dropping choices, minimums and maximums, the price and the add-on text.
#include <gtest/gtest.h>

#include "network/NotificationNames.h"
#include "platform/foundation/NotificationCenter.h"
#include "restaurant/AddonChoiceRules.h"

namespace yumbora::testing {
namespace addon_rules_test {

// Adds one choice per pair in the given order, so the indexes passed to tap are positions in this
// list. Nothing is marked as taken here; marks come only from later taps.
std::shared_ptr<AddOnModel> group(const std::string& name, std::int64_t min, std::int64_t max,
                                  std::vector<std::pair<std::string, double>> choices) {
  auto g = std::make_shared<AddOnModel>();
  g->name = name;
  g->minCount = min;
  g->maxCount = max;
  for (auto& [choiceName, price] : choices) {
    auto c = std::make_shared<SubAddOnModel>();
    c->name = choiceName;
    c->price = price;
    g->arrSubAdons.push_back(c);
  }
  return g;
}

// Taps choices by index; returns the refusal messages ("" for an accepted tap).
std::vector<std::string> tap(AddOnModel& g, const std::vector<std::size_t>& indexes) {
  // The toggles run one after another on the same group, so an outcome depends on the taps before
  // it: with a maximum of 1, {0, 0, 1} takes the first choice, drops it and then has room for the
  // second. An index is not checked and must be below the number of choices.
  std::vector<std::string> outcomes;
  for (auto index : indexes) outcomes.push_back(toggleAddonChoice(g, *g.arrSubAdons[index]).value_or(""));
  return outcomes;
}

TEST(AddonRulesTest, ChoicesRespectTheMaximumAndMarkTheGroup) {
  struct Case {
    const char* what;
    std::int64_t min, max;
    std::size_t choices;
    std::vector<std::size_t> taps;
    std::vector<std::string> outcomes;
    // The group's isSelected after the last tap, 1 or 0. A refused tap leaves it as it was: the
    // first case still ends at 1.
    std::int64_t satisfied;
  };
  const std::vector<Case> cases{
      {"max 1: a second choice is refused", 1, 1, 3, {0, 1}, {"", "You can select only 1 Sauce"}, 1},
      {"max 1: drop then take another", 1, 1, 3, {0, 0, 1}, {"", "", ""}, 1},
      {"max 0 refuses every choice", 0, 0, 2, {0}, {"You can select only 0 Sauce"}, 0},
      {"min 3 of two: all taken satisfies", 3, 3, 2, {0, 1}, {"", ""}, 1},
      {"min 2: one is not enough", 2, 3, 3, {0}, {""}, 0},
      {"optional: any one satisfies", 0, 2, 3, {2}, {""}, 1},
      {"dropping below the minimum is allowed", 1, 2, 3, {0, 0}, {"", ""}, 0},
  };
  for (const auto& c : cases) {
    // All choices share one name and price, so a toggle has to tell them apart by object: in the
    // first case the second tap is refused as another choice, not accepted as dropping the first.
    auto g = group("Sauce", c.min, c.max, std::vector<std::pair<std::string, double>>(c.choices, {"x", 0.5}));
    int posts = 0;
    // Watching starts before the taps, and the count is read right after them without waiting, so
    // a post has to arrive within toggleAddonChoice itself.
    auto observation = platform::foundation::NotificationCenter::defaultCenter().observe(
        std::string(NotificationName::addonChanged), [&posts](const auto&) { ++posts; });
    EXPECT_EQ(tap(*g, c.taps), c.outcomes) << c.what;
    EXPECT_EQ(g->isSelected, c.satisfied) << c.what;
    int accepted = 0;
    // An empty outcome adds 1 and a message adds 0, so the first case expects one post for its two
    // taps.
    for (const auto& outcome : c.outcomes) accepted += outcome.empty();
    EXPECT_EQ(posts, accepted) << c.what << ": one post per accepted tap, none for a refusal";
  }
  auto unnamed = group("", 0, 0, {{"a", 0}});
  EXPECT_EQ(toggleAddonChoice(*unnamed, *unnamed->arrSubAdons[0]), "You can select only 0 ");
}

// What counts is the smaller of the minimum and the number of choices, set against the maximum.
// Three of four with a maximum of 2 cannot be met, but with two choices only 2 are needed, and
// that fits.
TEST(AddonRulesTest, AGroupWhoseMinimumExceedsItsMaximumCannotBeSatisfied) {
  EXPECT_FALSE(addonGroupCanBeSatisfied(*group("Toppings", 3, 2, {{"a", 0}, {"b", 0}, {"c", 0}, {"d", 0}})));
  EXPECT_TRUE(addonGroupCanBeSatisfied(*group("Toppings", 3, 2, {{"a", 0}, {"b", 0}})));
  EXPECT_TRUE(addonGroupCanBeSatisfied(*group("Sides", 1, 1, {{"a", 0}, {"b", 0}})));
  EXPECT_TRUE(addonGroupCanBeSatisfied(*group("Extras", 0, 0, {{"a", 0}})));
}

TEST(AddonRulesTest, ThePriceAndValidityFollowTheChoicesVariantAndQuantity) {
  RestaurantMenuModel item;
  // Ten per cent comes off the variant's price, 5.00 to 4.50; the sums further down show that the
  // choices are not discounted.
  item.productPercentage = 10;
  VaraintModel variant;
  variant.id = 4;
  variant.price = 5.0;
  auto sauce = group("Sauce", 0, 2, {{"BBQ", 0.5}, {"Mayo", 1.25}});
  auto sides = group("Sides", 1, 1, {{"Chips", 1.5}});
  auto spice = group("Spice", 1, 1, {{"Hot", 0}});
  std::vector<std::shared_ptr<AddOnModel>> groups{sauce, sides, spice};

  auto pricing = priceAddonItem(item, variant, groups, 2);
  EXPECT_DOUBLE_EQ(pricing.unitPrice, 4.5);
  EXPECT_FALSE(pricing.isValidAddon);
  EXPECT_EQ(pricing.errorAddonName, "Spice") << "the last failing group is named";
  EXPECT_EQ(pricing.bottomPriceText, "£9.00");

  // The choices add 0.50 + 1.25 + 1.50 + 0 = 3.25. A free choice satisfies its group as well as a
  // paid one.
  tap(*sauce, {0, 1});
  tap(*sides, {0});
  tap(*spice, {0});
  pricing = priceAddonItem(item, variant, groups, 3);
  EXPECT_TRUE(pricing.isValidAddon);
  // priceAddonItem also writes its sums into the item: addonPrice is for one unit, while
  // totalPrice is multiplied by the quantity, 7.75 * 3 = 23.25.
  EXPECT_DOUBLE_EQ(item.addonPrice, 3.25);
  EXPECT_DOUBLE_EQ(item.totalPrice, (4.5 + 3.25) * 3);
  EXPECT_EQ(pricing.bottomPriceText, "£23.25");

  // The item still holds the sums of the call above, so this also shows that they are not carried
  // into a new price.
  VaraintModel blank;
  EXPECT_EQ(priceAddonItem(item, blank, {}, 1).bottomPriceText, "£0.00") << "before the item has loaded";
}

TEST(AddonRulesTest, TheAddonTextNamesTheSatisfiedGroupsWithTheirChoices) {
  auto sauce = group("Sauce:", 0, 2, {{"BBQ", 0.5}, {"Mayo", 0.3}, {"Garlic", 0.4}});
  auto sides = group("Sides", 1, 1, {{"Chips", 1.5}, {"Rice", 1.8}});
  auto extras = group("Extras::", 2, 3, {{"Cheese", 0.8}, {"Onions", 0.4}, {"Chilli", 0.2}});
  tap(*sauce, {0, 1});
  tap(*sides, {0});
  // A colon is added only where the name does not end in one: "Sides" gains one, "Sauce:" keeps
  // its own, and "Extras::" below keeps both.
  EXPECT_EQ(formattedAddonText({sauce, sides, extras}), "Sauce: (BBQ) + (Mayo), Sides: (Chips)");
  tap(*extras, {2});
  EXPECT_EQ(formattedAddonText({extras}), "") << "a group below its minimum is left out";
  // Chilli was taken first, yet Cheese leads the text: choices follow the group's order, not the
  // order of the taps.
  tap(*extras, {0});
  EXPECT_EQ(formattedAddonText({extras}), "Extras:: (Cheese) + (Chilli)");
  EXPECT_EQ(formattedAddonText({}), "");
}

// The flags are pointers to members, so a row can name the fields to set on a fresh item.
struct AllergenCase {
  const char* name;
  std::vector<std::int64_t RestaurantMenuModel::*> flags;
  std::vector<std::string> words;
};

TEST(AddonRulesTest, TheAllergenSentenceListsOnlyTheItemsAllergens) {
  using M = RestaurantMenuModel;
  // The full row lists its flags in exactly the reverse of the expected words, so the order can
  // only come from addonAllergenWords.
  std::vector<AllergenCase> cases = {
      {"nothing flagged", {}, {}},
      {"diets and free-from flags are not allergens",
       {&M::halal, &M::koshar, &M::vegan, &M::vegetarian, &M::gluten_free},
       {}},
      {"every allergen by its name, in a fixed order",
       {&M::sulphites, &M::sulphur_dioxide, &M::mustard, &M::molluscs, &M::crustaceans, &M::fish, &M::eggs, &M::milk,
        &M::contains_nuts},
       {"nuts", "milk", "eggs", "fish", "crustaceans", "molluscs", "mustard", "sulphur dioxide", "sulphites"}},
      {"allergens among diets",
       {&M::eggs, &M::halal, &M::contains_nuts, &M::vegan, &M::mustard},
       {"nuts", "eggs", "mustard"}},
  };
  for (const auto& c : cases) {
    RestaurantMenuModel item;
    for (auto flag : c.flags) item.*flag = 1;
    EXPECT_EQ(addonAllergenWords(item), c.words) << c.name;
  }
  // An empty list gets no wording of its own; the sentence keeps the gap before the full stop.
  EXPECT_EQ(addonAllergenSentence({}),
            "May contain: . Please contact restaurant before ordering for more information on allergens.");
  EXPECT_EQ(addonAllergenSentence({"nuts", "eggs"}),
            "May contain: nuts, eggs. Please contact restaurant before ordering for more information on allergens.");
}

}  // namespace addon_rules_test
}  // namespace yumbora::testing
