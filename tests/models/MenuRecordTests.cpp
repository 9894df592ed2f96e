/*
 * Checks how menu, add-on group and category records decode from JSON, and which parts of them are
 * computed, compared or left out when written. Table cases go through runDecodeCases, which parses
 * a text, decodes it and hands the record to a lambda; the other tests call decodeRecord and
 * encodeRecord directly. The common thread is how far a broken part spreads: a group without
 * options throws, a menu turns that into an empty list, and a category fails on a broken menu
 * list.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "models/MenuRecords.h"
#include "tests/models/RecordCases.h"

namespace yumbora {
namespace menu_record_tests {

using tests::runDecodeCases;
using Menu = RestaurantMenuModel;

TEST(RestaurantMenuModel, EachBrokenListEmptiesOnlyItself) {
  runDecodeCases<Menu>({
      {R"({"variants": ["x"], "menu_details": [{"id": 1}], "MainAddon": [{"id": 2, "sub_addons": []}]})", false,
       [](const Menu& m) {
         // The element "x" is no object, so the variants are lost, while the two lists beside them
         // keep their one element.
         EXPECT_TRUE(m.arrVariant.empty());
         EXPECT_EQ(m.arrSubMenu.size(), 1u);
         EXPECT_EQ(m.arrMainAddOns.size(), 1u);
       }},
      {R"({"MainAddon": [{"id": 2, "sub_addons": []}, {"id": 3}]})", false,
       [](const Menu& m) { EXPECT_TRUE(m.arrMainAddOns.empty()); }},
      {R"({"MainAddon": [{"id": 2, "sub_addons": null}]})", false,
       [](const Menu& m) { EXPECT_TRUE(m.arrMainAddOns.empty()); }},
      // a variant fails with its group, and empties the list holding it
      {R"({"variants": [{"id": 1, "main_addons": [{"id": 2}]}], "dinein_menu_details": [{"id": 5}]})", false,
       [](const Menu& m) {
         EXPECT_TRUE(m.arrVariant.empty());
         EXPECT_EQ(m.arrDineInSubMenu.size(), 1u);
       }},
      {R"({"menu_details": {"id": 1}})", false, [](const Menu& m) { EXPECT_TRUE(m.arrSubMenu.empty()); }},
      {R"({"gluten_free": true, "vegan": "yes", "milk": "1"})", false,
       [](const Menu& m) {
         // These flags are integers: true and the text "1" both read as 1, while "yes" is no
         // number and leaves 0 without failing the menu.
         EXPECT_EQ(m.gluten_free, 1);
         EXPECT_EQ(m.vegan, 0);
         EXPECT_EQ(m.milk, 1);
       }},
      {R"({"variants": [{"id": 4, "sub_name": "Large", "orginal_price": "7.50",
                         "main_addons": [{"id": 9, "mainaddons_mini_count": "1", "mainaddons_count": 2,
                                          "sub_addons": [{"id": 1, "subaddons_price": 0.5, "subaddons_name": "Egg"}]}]}]})",
       false,
       [](const Menu& m) {
         // ASSERT guards the indexing below against an empty vector. It returns from this lambda
         // alone, so later cases still run.
         ASSERT_EQ(m.arrVariant.size(), 1u);
         EXPECT_EQ(m.arrVariant[0]->price, 7.5);
         ASSERT_EQ(m.arrVariant[0]->arrMainAddOns.size(), 1u);
         const auto& group = *m.arrVariant[0]->arrMainAddOns[0];
         EXPECT_EQ(group.minCount, 1);
         EXPECT_EQ(group.maxCount, 2);
         EXPECT_EQ(group.arrSubAdons[0]->name, "Egg");
       }},
  });
}

// With no menu above to absorb the failure, it reaches the caller. A missing key, null and an
// element that is no object all throw, and a variant passes on the failure of its group. An empty
// array is a valid list of options.
TEST(RestaurantMenuModel, AddOnGroupNeedsItsOptions) {
  EXPECT_THROW(decodeRecord<AddOnModel>(Json::parse(R"({"id": 1})")), DecodingError);
  EXPECT_THROW(decodeRecord<AddOnModel>(Json::parse(R"({"sub_addons": null})")), DecodingError);
  EXPECT_THROW(decodeRecord<AddOnModel>(Json::parse(R"({"sub_addons": [1]})")), DecodingError);
  EXPECT_THROW(decodeRecord<VaraintModel>(Json::parse(R"({"main_addons": [{"id": 1}]})")), DecodingError);
  EXPECT_TRUE(decodeRecord<AddOnModel>(Json::parse(R"({"sub_addons": []})")).arrSubAdons.empty());
}

struct PriceCase {
  std::vector<double> variantPrices;
  double percentage;
  const char* price;
  const char* discounted;
};

// In the third case 99.0 plays no part: 15 percent off 10.00 leaves 8.50. A menu without variants
// shows zero, and a percentage of -10 raises 10.00 to 11.00. The double nearest to 2.675 lies
// slightly below it, so two decimals give 2.67, not 2.68.
TEST(RestaurantMenuModel, PriceTexts) {
  const PriceCase cases[] = {
      {{}, 15, "\u00a30.00", "\u00a30.00"},
      {{5.5}, 0, "\u00a35.50", "\u00a35.50"},
      {{10.0, 99.0}, 15, "\u00a310.00", "\u00a38.50"},
      {{12.99}, 100, "\u00a312.99", "\u00a30.00"},
      {{10.0}, -10, "\u00a310.00", "\u00a311.00"},
      {{2.675}, 0, "\u00a32.67", "\u00a32.67"},
  };
  for (const auto& c : cases) {
    Menu menu;
    for (double price : c.variantPrices) {
      auto variant = std::make_shared<VaraintModel>();
      variant->price = price;
      menu.arrVariant.push_back(variant);
    }
    menu.productPercentage = c.percentage;
    EXPECT_EQ(menu.variantPriceText(), c.price);
    EXPECT_EQ(menu.discountedVariantPriceText(), c.discounted);
  }
}

TEST(RestaurantMenuModel, EqualityIsByIdAndLocalStateResetsOnRoundTrip) {
  Menu a, b;
  a.id = b.id = 3;
  a.menuName = "Soup";
  b.menuName = "Salad";
  EXPECT_TRUE(a == b);
  AddOnModel g1, g2, g3;
  g1.id = g2.id = 1;
  g2.name = "other";
  g3.id = 2;
  // g1 and g2 share id 1 and collapse into one entry despite their names, which needs the hash to
  // follow the id just as equality does.
  std::unordered_set<AddOnModel> groups{g1, g2, g3};
  EXPECT_EQ(groups.size(), 2u);

  Menu fresh;
  EXPECT_TRUE(fresh.isQuantityChanged);
  EXPECT_FALSE(fresh.isRecommended);

  Menu chosen;
  // Each local member gets a value unlike its default, so one that slipped into the JSON would
  // come back changed and fail a check below.
  chosen.selectedVaraint = std::make_shared<VaraintModel>();
  chosen.arrSelectedSubAddons.push_back(std::make_shared<SubAddOnModel>());
  chosen.itemPrice = 4;
  chosen.addonPrice = 1;
  chosen.isRecommended = true;
  chosen.isQuantityChanged = false;
  auto group = std::make_shared<AddOnModel>();
  group->isSelected = 1;
  group->arrSelectedSubAdons.push_back(std::make_shared<SubAddOnModel>());
  chosen.arrMainAddOns.push_back(group);
  auto back = decodeRecord<Menu>(encodeRecord(chosen));
  EXPECT_EQ(back.selectedVaraint, nullptr);
  EXPECT_TRUE(back.arrSelectedSubAddons.empty());
  EXPECT_EQ(back.itemPrice, 0.0);
  EXPECT_EQ(back.addonPrice, 0.0);
  EXPECT_FALSE(back.isRecommended);
  EXPECT_TRUE(back.isQuantityChanged);
  ASSERT_EQ(back.arrMainAddOns.size(), 1u);
  // The group itself is stored, but what was picked in it is not.
  EXPECT_EQ(back.arrMainAddOns[0]->isSelected, 0);
  EXPECT_TRUE(back.arrMainAddOns[0]->arrSelectedSubAdons.empty());
}

TEST(CategoryModels, MenuFailsTheCategoryAndOriginalSharesTheItems) {
  runDecodeCases<CategoryModels>({
      {R"({"menu": null})", false,
       [](const CategoryModels& c) {
         EXPECT_TRUE(c.arrMenu.empty());
         EXPECT_TRUE(c.arrOriginalMenu.empty());
       }},
      {R"({"menu": 5})", true},
      {R"({"menu": [{"id": 1}, 2]})", true},
      {R"({"menu": [{"id": 1, "variants": "broken"}]})", false,
       [](const CategoryModels& c) { EXPECT_EQ(c.arrMenu.size(), 1u); }},
  });
  // The first category is fine by itself, yet the second one fails the whole vector.
  EXPECT_THROW(decodeRecord<std::vector<CategoryModels>>(Json::parse(R"([{"id": 1}, {"menu": 5}])")), DecodingError);

  auto category = decodeRecord<CategoryModels>(Json::parse(R"({"category_name": "Mains", "id": "4",
      "menu": [{"id": 1, "menu_name": "Soup"}, {"id": 2}]})"));
  ASSERT_EQ(category.arrOriginalMenu.size(), 2u);
  // This compares pointers: both lists hold the same menu objects, which is why the new name set
  // below shows through either.
  EXPECT_EQ(category.arrOriginalMenu[0], category.arrMenu[0]);
  category.arrMenu[0]->menuName = "Broth";
  EXPECT_EQ(category.arrOriginalMenu[0]->menuName, "Broth");
  // The lists are separate even though their items are shared, so this shortens arrMenu alone.
  // Decoding fills arrOriginalMenu from the stored menus, hence one entry and not two.
  category.arrMenu.pop_back();
  Json encoded = encodeRecord(category);
  EXPECT_EQ(encoded.size(), 3u);
  EXPECT_EQ(decodeRecord<CategoryModels>(encoded).arrOriginalMenu.size(), 1u);

  // Name and menus differ but id 4 matches, so the two are equal and must hash alike. The last
  // check turns this round: same name, other id, not equal.
  CategoryModels same("Other", 4, {});
  EXPECT_TRUE(same == category);
  EXPECT_EQ(std::hash<CategoryModels>{}(same), std::hash<CategoryModels>{}(category));
  EXPECT_FALSE(CategoryModels("Mains", 5, {}) == category);
}

TEST(OfferCellData, EveryRowIsANewIdentity) {
  // The arguments are identical, so the ids can differ only if each construction makes a new one.
  OfferCellData a("10% off", "Delivery", true), b("10% off", "Delivery", true);
  EXPECT_NE(a.id, b.id);
}

}  // namespace menu_record_tests
}  // namespace yumbora
