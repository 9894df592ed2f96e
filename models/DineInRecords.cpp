/*
 * Maps the dine-in records to and from JSON: orders with their items and payments, and products
 * with their add-ons and ingredients. Most rows simply tie a key to a member, and the optional
 * kinds serve members that may be unset. DineInAddOnModel is the exception, since its children can
 * arrive in two shapes. Two hand-built rows handle that: one only writes "addon", while the other
 * reads children from either shape and writes them as "children". Add-ons nest, so reading and
 * writing them recurses through the same table.
 */
#include "models/DineInRecords.h"

#include "models/FieldTable.h"

namespace yumbora {

using namespace fields;

using AddOnList = std::vector<std::shared_ptr<DineInAddOnModel>>;

namespace {

// "addon" is written when set; the decoder never fills it.
Row<DineInAddOnModel> addonWrittenOnly(int position) {
  // Starts from an empty custom row and sets only the encode hook. The other row reads the "addon"
  // key itself, so the two have to be changed together.
  auto row = custom<DineInAddOnModel>("addon", position);
  row->onEncode = [](const DineInAddOnModel& addOn, Json& object) {
    // When addon is unset the key is left out instead of being written as null. When it is set,
    // the nested record is encoded in full, including an addon of its own, so the chain must end
    // at an unset one.
    if (addOn.addon) object["addon"] = encodeRecord(*addOn.addon);
  };
  return row;
}

// The children of an "addon" object win over the "children" list; without a
// usable "addon", "children" is read and any failure gives no list.
Row<DineInAddOnModel> childrenFromAddonOrList(int position) {
  // Builds the one row that fills children. Reading accepts both shapes but writing uses only
  // "children", so {"addon": {"children": [A]}} is read as children [A] with addon unset and is
  // written back as {"children": [A]}. That reads to the same children again. If a record has both
  // addon and children set, both keys are written, and on reading back the children of addon
  // replace its own.
  auto row = custom<DineInAddOnModel>("children", position);
  row->onDecode = [](JsonView object, DineInAddOnModel& addOn) {
    // Looks at "addon" first because it takes precedence, even when "children" is present as well.
    JsonView nested = findMember(object, "addon");
    // Only a JSON object counts. A null, a number or a list under "addon" falls through to the
    // "children" key.
    if (nested.isObject()) {
      // Decodes the nested object as a complete add-on but keeps only its children; its name,
      // price and other values are discarded. The nested decode runs this same row, so with
      // {"addon": {"addon": {"children": [A]}}} the inner list moves up level by level and the
      // outer add-on ends with [A].
      addOn.children = decodeView<DineInAddOnModel>(nested).children;
      // Leaving here keeps the outer "children" from replacing the result. This holds even if the
      // nested object had no list: the outer one is then not used as a substitute.
      return;
    }
    // The optional coder fits the member, which tells a list that is unset from one that is
    // present. Each element is an add-on read through this table, so deeper levels are resolved in
    // the same way.
    OptionalListCoder<std::shared_ptr<DineInAddOnModel>>{}.decode(findMember(object, "children"), addOn.children,
                                                                  "children");
  };
  row->onEncode = [](const DineInAddOnModel& addOn, Json& object) {
    // An unset list leaves the key out, while a list that is set but empty is still written as [].
    // Testing for emptiness instead would lose that difference when the record is read back.
    if (addOn.children) object["children"] = encodeRecord(*addOn.children);
  };
  // A custom row has no member pointer to work from, so filling needs its own hook. It uses the
  // same coder type as decoding, which keeps both in step with the member's type; a change of that
  // type must reach all the hooks here.
  row->onFill = [](DineInAddOnModel& addOn, Sampler& sampler) {
    OptionalListCoder<std::shared_ptr<DineInAddOnModel>>{}.fill(addOn.children, sampler);
  };
  // Compares the children through the coder instead of a plain ==, because the elements are shared
  // pointers and == on those would compare addresses, not contents. The "addon" row sets no
  // comparison hook of its own.
  row->onEqual = [](const DineInAddOnModel& a, const DineInAddOnModel& b) {
    return OptionalListCoder<std::shared_ptr<DineInAddOnModel>>{}.equal(a.children, b.children);
  };
  return row;
}

}  // namespace

// In this table and those below, the same key can lead to different members. "addon_name" fills
// name here but addOnName in DineInAddOnModel, where name has the key "name", and
// "ingredient_name" fills name in both ingredient records. The position numbers need not follow
// the order of the rows: DineInAddOnModel begins with 5 and 11 and ends with its custom rows at 3
// and 4. Within each record a number is used once, so a new row needs an unused one.
YUMBORA_DEFINE_RECORD(OrderAddOnModel, optionalInteger("id", &OrderAddOnModel::id, 1),
                      optionalFloat64("price", &OrderAddOnModel::price, 2),
                      optionalFloat64("total", &OrderAddOnModel::total, 3),
                      optionalInteger("updater_id", &OrderAddOnModel::updaterId, 4),
                      optionalText("addon_name", &OrderAddOnModel::name, 5),
                      optionalInteger("addon_id", &OrderAddOnModel::AddonId, 6))

YUMBORA_DEFINE_RECORD(OrderIngredientModel, optionalInteger("id", &OrderIngredientModel::id, 1),
                      optionalFloat64("price", &OrderIngredientModel::price, 2),
                      optionalInteger("quantity", &OrderIngredientModel::quantity, 3),
                      optionalFloat64("total", &OrderIngredientModel::total, 4),
                      optionalInteger("with", &OrderIngredientModel::with, 5),
                      optionalInteger("without", &OrderIngredientModel::without, 6),
                      optionalInteger("updater_id", &OrderIngredientModel::updaterId, 7),
                      optionalInteger("product_ingredient_id", &OrderIngredientModel::productIngredientId, 8),
                      optionalText("ingredient_name", &OrderIngredientModel::name, 9))

YUMBORA_DEFINE_RECORD(IngredientModel, optionalInteger("id", &IngredientModel::id, 1),
                      optionalFloat64("price", &IngredientModel::price, 2),
                      optionalInteger("with", &IngredientModel::with, 3),
                      optionalInteger("without", &IngredientModel::without, 4),
                      optionalInteger("product_id", &IngredientModel::productId, 5),
                      optionalText("ingredient_name", &IngredientModel::name, 6),
                      optionalFloat64("price_without", &IngredientModel::priceWithout, 7),
                      integer("quantity", &IngredientModel::quantity, 8))

YUMBORA_DEFINE_RECORD(DineInAddOnModel, optionalText("name", &DineInAddOnModel::name, 5),
                      optionalText("addon_name", &DineInAddOnModel::addOnName, 11),
                      optionalInteger("id", &DineInAddOnModel::id, 1),
                      optionalInteger("parent_id", &DineInAddOnModel::parentId, 10),
                      optionalInteger("product_id", &DineInAddOnModel::productId, 7),
                      integer("quantity", &DineInAddOnModel::quantity, 6),
                      optionalInteger("min_quantity", &DineInAddOnModel::minQuantity, 8),
                      optionalInteger("max_quantity", &DineInAddOnModel::maxQuantity, 9),
                      optionalFloat64("price", &DineInAddOnModel::price, 2), addonWrittenOnly(3),
                      childrenFromAddonOrList(4))

YUMBORA_DEFINE_RECORD(ProductModel, optionalText("name", &ProductModel::name, 1),
                      optionalInteger("id", &ProductModel::id, 2),
                      optionalText("description", &ProductModel::description, 3),
                      optionalFloat64("price", &ProductModel::price, 4),
                      optionalInteger("auto_addon", &ProductModel::autoAddon, 5),
                      optionalInteger("auto_modify", &ProductModel::autoModify, 6),
                      optionalText("short_name", &ProductModel::shortName, 7),
                      optionalInteger("category_id", &ProductModel::categoryId, 8),
                      optionalInteger("preparation_location_id", &ProductModel::preparationLocationId, 9),
                      optionalInteger("total_addons", &ProductModel::totalAddOn, 10),
                      optionalText("image_url", &ProductModel::imageUrl, 11),
                      optionalList("product_addons", &ProductModel::arrSelectedAddOn, 12),
                      optionalList("product_ingredients", &ProductModel::arrSelectedIngrident, 13),
                      optionalInteger("is_banquet", &ProductModel::isBanquet, 14),
                      optionalInteger("is_dinein", &ProductModel::isDineIn, 15),
                      optionalInteger("order_split_id", &ProductModel::orderSplitId, 16),
                      integer("quantity", &ProductModel::quantity, 17),
                      float64("totalPrice", &ProductModel::totalPrice, 18),
                      optionalText("specialInstruction", &ProductModel::specialInstruction, 19),
                      optionalFloat64("instructionPrice", &ProductModel::instructionPrice, 20))

YUMBORA_DEFINE_RECORD(OrderProductModel, optionalInteger("id", &OrderProductModel::id, 1),
                      optionalInteger("quantity", &OrderProductModel::quantity, 2),
                      optionalFloat64("price", &OrderProductModel::price, 3),
                      optionalFloat64("total", &OrderProductModel::total, 4),
                      optionalReference("product", &OrderProductModel::product, 5),
                      optionalInteger("updater_id", &OrderProductModel::updaterId, 6),
                      optionalText("special_instruction", &OrderProductModel::specialInstruction, 7),
                      list("order_item_addons", &OrderProductModel::arrAddons, Nested::Drop, 8),
                      list("order_item_ingredients", &OrderProductModel::arrIngriedent, Nested::Drop, 9),
                      optionalInteger("order_id", &OrderProductModel::orderId, 10),
                      optionalInteger("product_id", &OrderProductModel::prodcutId, 11),
                      optionalText("product_name", &OrderProductModel::productName, 12),
                      optionalFloat64("sub_total", &OrderProductModel::subTotal, 13),
                      optionalFloat64("addons_price", &OrderProductModel::addonPrice, 14),
                      optionalFloat64("ingredients_price", &OrderProductModel::ingredientsPrice, 15),
                      optionalInteger("preparation_location_id", &OrderProductModel::prepLocationId, 16))

YUMBORA_DEFINE_RECORD(PaymentOrderModel, optionalInteger("id", &PaymentOrderModel::id, 1),
                      optionalFloat64("amount", &PaymentOrderModel::amount, 2),
                      optionalInteger("updater_id", &PaymentOrderModel::updaterId, 3),
                      optionalText("cheque_number", &PaymentOrderModel::chequeNumber, 4),
                      optionalText("cc_number", &PaymentOrderModel::ccNumber, 5),
                      optionalText("txn_id", &PaymentOrderModel::txnId, 6),
                      optionalInteger("voucher_id", &PaymentOrderModel::voucherId, 7),
                      optionalInteger("payment_method_id", &PaymentOrderModel::paymentMethodId, 8),
                      optionalText("payment_method_name", &PaymentOrderModel::paymentMethodName, 9),
                      optionalInteger("order_split_id", &PaymentOrderModel::orderSplitId, 10),
                      optionalText("voucher_code", &PaymentOrderModel::voucherCode, 11))

// "split_count" is read like the other integers, so a stored order keeps it.
YUMBORA_DEFINE_RECORD(
    DineInOrderModel, float64("tax", &DineInOrderModel::tax, 1), integer("id", &DineInOrderModel::id, 2),
    float64("gratuity", &DineInOrderModel::gratuity, 3), float64("discount", &DineInOrderModel::discount, 4),
    float64("total", &DineInOrderModel::total, 5), text("comment", &DineInOrderModel::comment, 6),
    record("customer", &DineInOrderModel::customer, Nested::Drop, 7),
    record("table", &DineInOrderModel::table, Nested::Drop, 8), integer("updater_id", &DineInOrderModel::updaterId, 9),
    list("order_payments", &DineInOrderModel::arrOrderPayments, Nested::Drop, 10),
    integer("no_guest", &DineInOrderModel::noGuest, 11), text("delivery_date", &DineInOrderModel::deliveryDate, 12),
    float64("total_paid", &DineInOrderModel::totalPaid, 13),
    float64("service_charge", &DineInOrderModel::serviceCharge, 14),
    float64("sub_total", &DineInOrderModel::subTotal, 15),
    integer("order_status_id", &DineInOrderModel::orderStatusId, 16),
    integer("order_type_id", &DineInOrderModel::orderTypeId, 17), integer("table_id", &DineInOrderModel::tableId, 18),
    integer("customer_id", &DineInOrderModel::customerId, 19),
    text("customer_name", &DineInOrderModel::customerName, 20),
    integer("order_action_id", &DineInOrderModel::orderActionId, 21),
    list("order_items", &DineInOrderModel::arrProducts, Nested::Drop, 22),
    integer("split_count", &DineInOrderModel::splitCount, 23), text("order_type", &DineInOrderModel::orderType, 24))

}  // namespace yumbora
