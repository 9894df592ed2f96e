/*
 * Checks how the engine takes on a restaurant: first from texts set straight on the record, then
 * from a reload answered by the service, and last from an address book answer scripted by the
 * test. The availability texts become flags, which can also switch the basket from delivery to
 * collection. A reload replaces the stored restaurant and preselects a payment method, and a
 * failed one keeps the earlier record. The service tests wait on the run loop for a callback
 * before looking at the engine's state.
 */
#include "BasketFixture.h"
#include "platform/services/PaymentAPIClient.h"
#include "service/TestScript.h"

namespace yumbora::testing {
namespace cart_restaurant_tests {

class CartRestaurantTest : public BasketTest {};

// The texts are compared without regard to case: "nO" counts as no, "Closed" as closed and "YES"
// as yes. Closed and not accepting come first, so in the third row delivery is "no" and yet
// neither the delivery flag nor the choice changes. With the restaurant open and online, a "no"
// closes just that way of ordering, and a closed delivery moves the choice to collection.
TEST_F(CartRestaurantTest, AvailabilityFromTheRestaurantsTextsBothWays) {
  struct Case {
    const char* pickup;
    const char* delivery;
    const char* status;
    const char* online;
    bool closed, notAccepting, deliveryClosed, collectionClosed, deliverySelected;
  } cases[] = {
      {"No", "nO", "open", "yes", true, false, false, false, true},
      {"yes", "yes", "Closed", "no", true, false, false, false, true},
      {"yes", "no", "open", "", false, true, false, false, true},
      {"yes", "no", "open", "yes", false, false, true, false, false},
      {"no", "yes", "open", "YES", false, false, false, true, true},
      {"yes", "yes", "open", "yes", false, false, false, false, true},
  };
  auto& cart = makeEngine();
  for (const auto& c : cases) {
    auto r = restaurantRecord(1);
    r.restaurantPickup = c.pickup;
    r.restaurantDelivery = c.delivery;
    r.restaurantStatus = c.status;
    r.online = c.online;
    cart.restaurant.set(r);
    cart.isDeliverySelected = true;
    // Left over as true, so a row expecting false proves that the evaluation resets both flags and
    // does not merely raise them.
    cart.isDeliveryClosed = cart.isCollectionClosed = true;  // a restaurant before this one
    cart.evaluateRestaurantAvailability();
    EXPECT_EQ(cart.isRestaurantClosed, c.closed) << c.pickup << c.delivery << c.status << c.online;
    EXPECT_EQ(cart.isRestaurantNotAcceptingOrder, c.notAccepting);
    EXPECT_EQ(cart.isDeliveryClosed, c.deliveryClosed);
    EXPECT_EQ(cart.isCollectionClosed, c.collectionClosed);
    EXPECT_EQ(cart.isDeliverySelected, c.deliverySelected);
  }
}

// Raw tip values outside the known ones give nothing instead of a default. The code is read
// leniently: "12" becomes 12, true becomes 1 and null becomes 0, but an array is no record and
// gives no model.
TEST_F(CartRestaurantTest, SmallRecordsOfTheEngine) {
  EXPECT_EQ(tipAmountFromRawValue(4), TipAmount::Other);
  EXPECT_FALSE(tipAmountFromRawValue(5));
  EXPECT_FALSE(tipAmountFromRawValue(-1));
  EXPECT_EQ(decodeModel<GenericModel>(Json{{"code", "12"}})->code, 12);
  EXPECT_EQ(decodeModel<GenericModel>(Json{{"code", true}})->code, 1);
  EXPECT_EQ(decodeModel<GenericModel>(Json{{"code", nullptr}})->code, 0);
  EXPECT_FALSE(decodeModel<GenericModel>(Json::array()));
}

class CartReloadTest : public BasketTest {
protected:
  void SetUp() override {
    BasketTest::SetUp();
    startService();
  }
  // Returns nothing for a successful reload, the engine's message for a failed one and "(no
  // answer)" when the callback did not run. The work still queued after the callback is settled
  // before the caller looks at the engine.
  std::optional<std::string> reload(CartManager& cart) {
    std::optional<std::optional<std::string>> outcome;
    cart.fetchRestaurantDetails([&](std::optional<std::string> message) { outcome = message; });
    EXPECT_TRUE(runUntil([&] { return outcome.has_value(); }));
    settle();
    return outcome.value_or("(no answer)");
  }
};

TEST_F(CartReloadTest, TheReloadReplacesTheRestaurantAndPreselectsAnOfferedMethod) {
  auto& cart = makeEngine();
  auto menu = item(6, 15);
  cart.addToCart(menu, restaurantRecord(1), false);
  // The remembered method is what a reload tries to preselect. With wallet pay unsupported the
  // four methods are still listed, but none is chosen; the second reload, with support on, chooses
  // it.
  StoredValues::setSelectedPaymentMode("Apple Pay");
  platform::services::PaymentAPIClient::setDeviceSupportsWalletPay(false);
  EXPECT_EQ(reload(cart), std::nullopt);
  EXPECT_EQ(cart.restaurant.get().restaurantName, "Trattoria Lumo");
  EXPECT_EQ(StoredValues::cartRestaurant()->restaurantName, "Trattoria Lumo");
  EXPECT_EQ(cart.arrPayments.size(), 4u);
  EXPECT_FALSE(cart.selectedPaymentMethod) << "no wallet pay on this device";
  platform::services::PaymentAPIClient::setDeviceSupportsWalletPay(true);
  EXPECT_EQ(reload(cart), std::nullopt);
  EXPECT_EQ(cart.selectedPaymentMethod, "Apple Pay");
  EXPECT_EQ(cart.arrCheckout.size(), 0u) << "the extras come with their own request";

  cart.fetchCheckoutList();
  // Three extras arrive, one each for delivery, pickup and both. Delivery therefore shows 2 of
  // them, and so does collection after the switch.
  ASSERT_TRUE(runUntil([&] { return cart.arrMainCheckout.size() == 3; }));
  EXPECT_EQ(cart.arrCheckout.size(), 2u) << "delivery and both";
  cart.isDeliverySelected = false;
  // Loading the slots also filters the extras again for the new choice; changing
  // isDeliverySelected by itself is not what the test relies on.
  cart.loadTimeSlots();
  ASSERT_EQ(cart.arrCheckout.size(), 2u);
  EXPECT_EQ(cart.arrCheckout[0].type, "pickup");

  // An unknown restaurant: the earlier one, its flags and methods stay.
  auto gone = cart.restaurant.get();
  gone.id = 999;
  cart.restaurant.set(gone);
  EXPECT_EQ(reload(cart), "Failed to get restaurant details.");
  EXPECT_EQ(cart.arrPayments.size(), 4u);
  // The list of methods survives the failed reload, but the choice made by the earlier one does
  // not.
  EXPECT_FALSE(cart.selectedPaymentMethod);
  EXPECT_EQ(StoredValues::cartRestaurant()->restaurantName, "Trattoria Lumo");
}

// Counts the calls that end fetchDeliverableAddress, which is how the test knows that the answer
// has been handled, even when no address is left.
class RecordingScreen : public CheckoutScreen {
public:
  void showDeliveryAddress() override { ++shown; }
  int shown = 0;
};

// The chosen address, id 7, is kept only if the answer marks it with the exact text
// "delivery_available"; its charge then goes from 1.00 to the quoted 2.50. The fee row has to come
// and go with the address.
TEST_F(CartReloadTest, OnlyTheChosenAddressWhenTheRestaurantDeliversThere) {
  auto chosen = std::make_shared<AddressModel>();
  chosen->id = 7;
  chosen->deliveryCharge = 1.0;
  auto answer = [](const std::string& status, double charge) {
    // Address 3 is always deliverable, at 9.00, so picking the first deliverable address instead
    // of the chosen one would show up in the charge.
    return Json::array({Json{{"id", 3}, {"delivery_status", "delivery_available"}, {"deliveryCharge", 9.0}},
                        Json{{"id", 7}, {"delivery_status", status}, {"deliveryCharge", charge}}})
        .dump();
  };
  struct Case {
    const char* name;
    bool stored;
    std::string body;
    int status;
    std::optional<double> charge;
  } cases[] = {
      {"no chosen address", false, "[]", 200, std::nullopt},
      {"deliverable", true, answer("delivery_available", 2.5), 200, 2.5},
      {"not deliverable, whatever else is", true, answer("Delivery_Available", 2.5), 200, std::nullopt},
      {"a failed answer", true, R"({"message":"down"})", 500, std::nullopt},
  };
  for (const auto& c : cases) {
    StoredValues::setSelectedAddress(c.stored ? chosen : nullptr);
    standin::ScriptedAnswer scripted;
    scripted.status = c.status;
    scripted.body = c.body;
    service->testScript().set("address-book/", scripted);
    auto& cart = makeEngine();
    auto menu = item(6, 15);
    cart.addToCart(menu, restaurantRecord(1), false);
    // Set in every case, also where none is stored, so an empty address afterwards means the
    // engine removed it.
    cart.address = chosen;
    auto screen = std::make_shared<RecordingScreen>();
    cart.fetchDeliverableAddress(screen);
    ASSERT_TRUE(runUntil([&] { return screen->shown == 1; })) << c.name;
    EXPECT_EQ(cart.address ? std::optional<double>(cart.address->deliveryCharge) : std::nullopt, c.charge) << c.name;
    bool feeRow = false;
    for (const auto& row : cart.arrPrices) feeRow = feeRow || row.name == "Delivery fee";
    EXPECT_EQ(feeRow, c.charge.has_value()) << c.name;
  }
}

}  // namespace cart_restaurant_tests
}  // namespace yumbora::testing
