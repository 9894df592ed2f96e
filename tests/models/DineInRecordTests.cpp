/*
 * Pins how dine-in records decode when parts of the JSON are missing, of the wrong kind or written
 * as text. Each case hands runDecodeCases a JSON text and a callback that inspects the decoded
 * record. Direct encodeRecord and decodeRecord calls then cover what is written and what survives
 * being read back.
 */
#include <gtest/gtest.h>

#include "models/DineInRecords.h"
#include "tests/models/RecordCases.h"

namespace yumbora {
namespace dine_in_record_tests {

using tests::runDecodeCases;

TEST(DineInOrderModel, NestedFailuresAreDropped) {
  runDecodeCases<DineInOrderModel>({
      {R"({"order_items": [{"id": 1}, null], "customer": null, "table": "x", "order_payments": {}})", false,
       [](const DineInOrderModel& o) {
         // One null empties the whole list, so the good item with id 1 goes too.
         EXPECT_TRUE(o.arrProducts.empty());
         EXPECT_TRUE(o.arrOrderPayments.empty());
         EXPECT_EQ(o.customer.id, 0);
         EXPECT_EQ(o.table.tableStatus.id, 0);
       }},
      {R"({"total": "12.50", "no_guest": "4", "split_count": "2"})", false,
       [](const DineInOrderModel& o) {
         // Numbers sent as text are still read as numbers: "12.50" gives 12.5.
         EXPECT_EQ(o.total, 12.5);
         EXPECT_EQ(o.noGuest, 4);
         EXPECT_EQ(o.splitCount, 2);
       }},
  });
}

TEST(DineInLines, OptionalFieldsStayEmpty) {
  runDecodeCases<OrderProductModel>({
      {R"({})", false,
       [](const OrderProductModel& line) {
         EXPECT_EQ(line.quantity, std::nullopt);
         EXPECT_EQ(line.product, nullptr);
       }},
      {R"({"product": []})", false, [](const OrderProductModel& line) { EXPECT_EQ(line.product, nullptr); }},
      {R"({"product": {"quantity": "2"}, "order_item_addons": [1]})", false,
       [](const OrderProductModel& line) {
         ASSERT_NE(line.product, nullptr);
         EXPECT_EQ(line.product->quantity, 2);
         EXPECT_TRUE(line.arrAddons.empty());
       }},
  });
  runDecodeCases<ProductModel>({
      {R"({"total_price": 4, "special_instruction": "x"})", false,
       [](const ProductModel& p) {
         EXPECT_EQ(p.quantity, 0);
         // total_price holds 4, yet totalPrice stays 0.0: decoding does not fill the field from
         // that key, and the same goes for special_instruction.
         EXPECT_EQ(p.totalPrice, 0.0);
         EXPECT_EQ(p.specialInstruction, std::nullopt);
         EXPECT_EQ(p.arrSelectedAddOn, std::nullopt);
       }},
      {R"({"product_addons": [], "product_ingredients": [1]})", false,
       [](const ProductModel& p) {
         // An empty array gives a list that is present but empty, while the unusable [1] leaves
         // the ingredient list unset.
         ASSERT_TRUE(p.arrSelectedAddOn.has_value());
         EXPECT_TRUE(p.arrSelectedAddOn->empty());
         EXPECT_EQ(p.arrSelectedIngrident, std::nullopt);
       }},
  });
  // Unset optional fields are left out when encoding, but the two plain lists of OrderProductModel
  // are written even when empty.
  EXPECT_EQ(encodeRecord(OrderAddOnModel{}).dump(), "{}");
  EXPECT_EQ(encodeRecord(OrderProductModel{}).dump(), R"({"order_item_addons":[],"order_item_ingredients":[]})");
}

// Absent children also give an empty result here, so the cases about absence compare the children
// field itself.
std::vector<std::optional<std::int64_t>> childIds(const DineInAddOnModel& addOn) {
  std::vector<std::optional<std::int64_t>> ids;
  if (addOn.children)
    for (const auto& child : *addOn.children) ids.push_back(child->id);
  return ids;
}

// A present addon decides alone: with "addon": {} the outer list holding id 3 is ignored. Only
// without the addon key is that list read.
TEST(DineInAddOnModel, ChildrenComeFromAddonBeforeTheList) {
  runDecodeCases<DineInAddOnModel>({
      {R"({"addon": {"children": [{"id": 1}, {"id": 2}]}, "children": [{"id": 3}]})", false,
       [](const DineInAddOnModel& a) {
         EXPECT_EQ(childIds(a), (std::vector<std::optional<std::int64_t>>{1, 2}));
         EXPECT_EQ(a.addon, std::nullopt);
       }},
      {R"({"addon": {}, "children": [{"id": 3}]})", false,
       [](const DineInAddOnModel& a) { EXPECT_EQ(a.children, std::nullopt); }},
      {R"({"children": [{"id": 3}]})", false,
       [](const DineInAddOnModel& a) { EXPECT_EQ(childIds(a), (std::vector<std::optional<std::int64_t>>{3})); }},
      {R"({"addon": [1], "children": [{"id": 3}, 4]})", false,
       [](const DineInAddOnModel& a) { EXPECT_EQ(a.children, std::nullopt); }},
  });
  DineInAddOnModel written;
  written.addon = std::vector<std::shared_ptr<DineInAddOnModel>>{std::make_shared<DineInAddOnModel>()};
  Json encoded = encodeRecord(written);
  EXPECT_TRUE(encoded["addon"].is_array());
  // The encoder writes addon as an array and the decoder leaves the field unset, so it does not
  // survive a round trip.
  EXPECT_EQ(decodeRecord<DineInAddOnModel>(encoded).addon, std::nullopt);
}

}  // namespace dine_in_record_tests
}  // namespace yumbora
