/*
 * Pins the exact form in which the basket is sent to the service. Each line becomes a JSON entry,
 * the list of entries is percent-encoded into one "carts" text, and buildOrderParameters puts that
 * text beside the payment, delivery and discount keys. Called with true it builds the placement of
 * an order, with false the smaller set for the check. Totals are taken from the engine, so
 * buildPriceBreakdown has to run before the parameters are built.
 */
#include "BasketFixture.h"
#include "cart/CartLineEntries.h"

namespace yumbora::testing {
namespace cart_parameters_tests {

class CartParametersTest : public BasketTest {
protected:
  // The add-ons include "Chilli Free" and "Freedom sauce", one holding the price marker and one a
  // word that merely begins with it. The order tests look for both in the encoded text.
  CartManager& basket() {
    auto& cart = makeEngine();
    auto menu = item(3, 4.5, 0.25, "Regular,Chilli Free,Freedom sauce");
    cart.addToCart(menu, restaurantRecord(7), false);
    cart.increaseQuantity(0);
    return cart;
  }
};

TEST_F(CartParametersTest, TheCartsTextByteForByte) {
  UserCartModel line;
  line.itemId = 3;
  line.itemName = "Cr\u00E8me br\u00FBl\u00E9e";
  line.itemQuauntity = 2;
  line.itemPrice = 4.5;
  line.totalPrice = 12;
  line.formatedAddon = "Free dip, Free";
  auto entry = cartLineEntry(line, 7, 2);
  // The comparison covers key order as well as values. Prices are texts with two decimals while
  // the quantity is a number, and each separate word "Free" in the add-ons becomes £0.00.
  EXPECT_EQ(entry.dump(),
            R"({"menu_id":3,"restaurant_id":7,"subaddons_name":"£0.00 dip, £0.00","menu_name":"Crème brûlée",)"
            R"("quantity":2,"total_price":"12.00","menu_price":"4.50","menu_description":""})");
  auto text = percentEncodedCartsText(Json::array({entry}));
  // Encoding goes beyond what a URL needs: the underscore becomes %5F, and digits are encoded too,
  // so 0.00 turns into %30%2E%30%30 and 2 into %32. Letters stay, accented ones included.
  EXPECT_EQ(text.substr(0, 24), "%5B%7B%22menu%5Fid%22%3A");
  EXPECT_NE(text.find("Cr\u00E8me%20br\u00FBl\u00E9e"), std::string::npos) << "accented letters stay";
  EXPECT_NE(text.find("%C2%A3%30%2E%30%30"), std::string::npos) << "the pound sign is encoded";
  EXPECT_NE(text.find("quantity%22%3A%32"), std::string::npos);
  EXPECT_EQ(percentEncodedCartsText(Json::array()), "%5B%5D");
  // The replacement needs the whole word with its capital: "Freedom" and "free" are left alone.
  EXPECT_EQ(addOnsTextForService("Freedom, free, Free"), "Freedom, free, \u00A30.00");
}

TEST_F(CartParametersTest, PlacementAndCheckKeys) {
  SiteSettingsModel settings;
  settings.charityAmount = 0.5;
  settings.charityMessage = "Food bank";
  StoredValues::setSiteSettings(settings);
  auto& cart = basket();
  cart.isCharityApplied = true;
  cart.buildPriceBreakdown();
  cart.selectedPaymentMethod = "Wallet";
  auto placement = cart.buildOrderParameters(true);
  EXPECT_EQ(placement["payment_method"], "Wallet");
  EXPECT_EQ(placement["paid_full"], "Yes");
  // The wallet pays the total with charity, while order_grand_total leaves charity out. The two
  // differ by 0.50 here.
  EXPECT_NEAR(placement["wallet_amount"].get<double>(), cart.grandTotalWithCharity, 1e-9);
  EXPECT_NEAR(placement["order_grand_total"].get<double>(), cart.grandTotal, 1e-9);
  EXPECT_EQ(placement["order_type"], "delivery");
  EXPECT_EQ(placement["delivery_charge"], 0) << "delivery without an address";
  // The JSON library treats 0 and 0.0 as equal, so the number's type needs a check of its own.
  EXPECT_TRUE(placement["delivery_charge"].is_number_integer());
  EXPECT_EQ(placement["address"], " ");
  EXPECT_EQ(placement["assoonas"], "later");
  EXPECT_EQ(placement["delivery_time"], "");
  EXPECT_EQ(placement["reward_used"], "N");
  EXPECT_EQ(placement["order_point"], "");
  EXPECT_EQ(placement["charity_message"], "Food bank");
  EXPECT_EQ(placement["voucher_code"], "");
  // The key is left out altogether, not sent empty.
  EXPECT_FALSE(placement.contains("customer_id")) << "nobody signed in";
  const auto carts = placement["carts"].get<std::string>();
  EXPECT_NE(carts.find("Chilli%20%C2%A3%30%2E%30%30"), std::string::npos) << "the price marker";
  EXPECT_NE(carts.find("Freedom%20sauce"), std::string::npos) << "a word that only starts so";

  // Payment names are matched by exact case: "Stripe" sends a method and a card_id, "stripe" sends
  // neither. An unknown method such as "Bitcoin" sends no method but still counts as paid, "P";
  // cash is the one marked "NP".
  struct Case {
    const char* method;
    Json paymentMethod;  // null: absent
    const char* status;
    bool cardId;
  } methods[] = {{"COD", "cod", "NP", false},      {"stripe", nullptr, "P", false},
                 {"Stripe", "Stripe", "P", true},  {"Apple Pay", "Apple Pay", "P", false},
                 {"Paypal", "paypal", "P", false}, {"Bitcoin", nullptr, "P", false}};
  for (const auto& m : methods) {
    cart.selectedPaymentMethod = m.method;
    auto p = cart.buildOrderParameters(true);
    // The key is tested first because reading a missing key with [] would insert it as null. A
    // missing key is compared as null, matching the table.
    EXPECT_EQ(p.contains("payment_method") ? p["payment_method"] : Json(), m.paymentMethod) << m.method;
    EXPECT_EQ(p["payment_status"], m.status) << m.method;
    EXPECT_EQ(p.contains("card_id"), m.cardId) << m.method;
    EXPECT_EQ(p["payment_wallet"], "No") << m.method;
  }

  auto free = std::make_shared<UserCartModel>();
  free->itemId = 9;
  free->offerQty = 2;
  cart.arrOfferCart = {free};
  cart.isDeliverySelected = false;
  auto check = cart.buildOrderParameters(false);
  for (const char* key : {"payment_method", "voucher_code", "order_point", "surcharges", "driver_tip"})
    EXPECT_FALSE(check.contains(key)) << key;
  EXPECT_EQ(check["delivery_id"], "");
  // The searched text is menu_id":9 in encoded form; 9 is the id of the free line and not of the
  // basket's own item.
  EXPECT_NE(check["carts"].get<std::string>().find("menu%5Fid%22%3A%39"), std::string::npos) << "the free line";
  // A selected voucher, even an empty one, takes the free lines out of the request, just as it
  // hides them in the basket table.
  cart.selectedVoucher = VoucherModel{};
  EXPECT_EQ(cart.buildOrderParameters(false)["carts"].get<std::string>().find("menu%5Fid%22%3A%39"), std::string::npos)
      << "a voucher leaves the free lines out";
}

}  // namespace cart_parameters_tests
}  // namespace yumbora::testing
