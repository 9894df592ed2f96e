/*
 * Maps basket lines, the checkout state and dietary options to and from JSON, and builds a basket
 * line from a menu item. The constructor settles the price first, then the item id, then the
 * add-on text, and finally copies the plain fields. Members it does not set keep their defaults,
 * so the new line's id is 0 and it equals any other line with id 0 until an id is assigned.
 */
#include "models/BasketRecords.h"

#include "models/FieldTable.h"

namespace yumbora {

using namespace fields;

// Several keys differ from their members: itemPrice is "menu_price" and formatedAddon is
// "subaddons_name". The members marked local in the two structs have no row, so they are not part
// of the JSON.
YUMBORA_DEFINE_RECORD(
    UserCartModel, float64("menu_price", &UserCartModel::itemPrice, 1),
    float64("total_price", &UserCartModel::totalPrice, 2), float64("addOnPrice", &UserCartModel::addOnPrice, 3),
    text("itemType", &UserCartModel::itemType, 4), text("varaint", &UserCartModel::varaint, 5),
    text("created", &UserCartModel::created, 6), integer("id", &UserCartModel::id, 7),
    record("restaurant", &UserCartModel::restaurant, Nested::Drop, 8),
    reference("originalMenu", &UserCartModel::originalMenu, Nested::Drop, 9),
    text("menu_name", &UserCartModel::itemName, 10), integer("quantity", &UserCartModel::itemQuauntity, 11),
    integer("menu_id", &UserCartModel::itemId, 12), text("subaddons_name", &UserCartModel::formatedAddon, 13),
    integer("restaurant_id", &UserCartModel::restaurantId, 14), text("image_url", &UserCartModel::imageURL, 15))

// The five flags are JSON true/false only; a missing "isDeliveryMode" reads
// false although a new state starts in delivery mode.
YUMBORA_DEFINE_RECORD(
    CheckoutModel, text("deliveryAddress", &CheckoutModel::deliveryAddress, 1),
    text("deliveryPinCode", &CheckoutModel::deliveryPinCode, 2),
    float64("deliveryLatitude", &CheckoutModel::deliveryLatitude, 3),
    float64("deliveryLonglitude", &CheckoutModel::deliveryLonglitude, 4),
    flag("isDeliveryMode", &CheckoutModel::isDeliveryMode, 5),
    flag("isPointsRedeemed", &CheckoutModel::isPointsRedeemed, 6),
    flag("isCharityApplied", &CheckoutModel::isCharityApplied, 7),
    flag("isPromoCodeApplied", &CheckoutModel::isPromoCodeApplied, 8),
    flag("isOfferApplied", &CheckoutModel::isOfferApplied, 9),
    list("arrUserCarts", &CheckoutModel::arrUserCarts, Nested::Drop, 10),
    list("arrSuggestion", &CheckoutModel::arrSuggestion, Nested::Drop, 11),
    float32("subTotal", &CheckoutModel::subTotal, 12), float32("serviceFee", &CheckoutModel::serviceFee, 13),
    float32("deliveryFee", &CheckoutModel::deliveryFee, 14), float32("discount", &CheckoutModel::discount, 15),
    float32("voucherPr", &CheckoutModel::voucherPr, 16), float32("offerPr", &CheckoutModel::offerPr, 17),
    float32("driverTip", &CheckoutModel::driverTip, 18), float32("rewardDiscount", &CheckoutModel::rewardDiscount, 19),
    float32("grandTotal", &CheckoutModel::grandTotal, 20), float32("restaurantTax", &CheckoutModel::restaurantTax, 21),
    float32("charityAmount", &CheckoutModel::charityAmount, 22), float32("taxPr", &CheckoutModel::taxPr, 23),
    text("paymentMode", &CheckoutModel::paymentMode, 24), text("restaurantNote", &CheckoutModel::restaurantNote, 25),
    text("deliveryInstruction", &CheckoutModel::deliveryInstruction, 26),
    text("distance", &CheckoutModel::distance, 27), text("logo", &CheckoutModel::logo, 28),
    text("name", &CheckoutModel::name, 29), integer("id", &CheckoutModel::id, 30),
    float64("minDelivery", &CheckoutModel::minDelivery, 31), text("seoURL", &CheckoutModel::seoURL, 32))

YUMBORA_DEFINE_RECORD(DietaryModel, text("name", &DietaryModel::name, 1), integer("id", &DietaryModel::id, 2))

UserCartModel::UserCartModel(const RestaurantMenuModel& menu, bool useMenuId) {
  // A nonzero total means the menu item already carries its prices, which are taken as they are.
  // Otherwise the first variant supplies them, and without a usable one both prices stay 0.
  if (menu.totalPrice != 0) {
    itemPrice = menu.itemPrice;
    totalPrice = menu.totalPrice;
  } else if (!menu.arrVariant.empty() && menu.arrVariant.front()) {
    double price = menu.arrVariant.front()->price;
    // Dividing by -100 turns the percentage into a reduction: a price of 10 with 20 percent
    // becomes 10 + 10 * 20 / -100 = 8. A zero or negative percentage leaves the price alone.
    if (menu.productPercentage > 0) price = price + price * menu.productPercentage / -100;
    itemPrice = price;
    // Continues from the reduced price: 8 with a quantity of 3 gives 24.
    totalPrice = price * static_cast<double>(menu.quantity);
  }
  itemId = useMenuId ? menu.menuId : menu.id;
  // Must be set before the variant step, which puts the variant's name in front of this text.
  formatedAddon = menu.formatedAddon;
  if (menu.selectedVaraint) {
    const std::string& variantName = menu.selectedVaraint->name;
    // "Large" with "Cheese,Olives" becomes "Large,Cheese,Olives"; without add-ons it is just
    // "Large", with no trailing comma.
    formatedAddon = formatedAddon.empty() ? variantName : variantName + "," + formatedAddon;
    varaint = variantName;
  }
  itemName = menu.menuName;
  itemQuauntity = menu.quantity;
  addOnPrice = menu.addonPrice;
  itemType = menu.type;
  imageURL = menu.imageURL;
}

}  // namespace yumbora
