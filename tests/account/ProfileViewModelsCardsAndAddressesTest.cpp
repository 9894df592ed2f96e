// Saved cards against the stand-in; the address book against scripted answers of its endpoint.
#include "cart/CartManager.h"
#include "tests/account/ProfileViewModelsFixture.h"

namespace yumbora {
namespace profile_view_models_cards_and_addresses_test {

using testing::ProfileViewModelsTest;

// Checks how the view model lists and deletes saved cards and addresses, and what it keeps when
// the service refuses. The card tests sign in and work on the service's own cards, with a scripted
// answer for the odd replies. The address tests do not sign in: each call uses up one scripted
// answer, which must be set before it. Two pieces of state lie outside the view model, the shared
// basket that supplies the restaurant at checkout and the stored chosen address. Lists are
// compared by id, in order, through small helpers.
std::shared_ptr<AddressModel> address(std::int64_t id, const std::string& line) {
  auto made = std::make_shared<AddressModel>();
  made->id = id;
  made->address = line;
  return made;
}

std::vector<std::int64_t> idsOf(const std::vector<std::shared_ptr<AddressModel>>& addresses) {
  std::vector<std::int64_t> ids;
  for (const auto& held : addresses) ids.push_back(held->id);
  return ids;
}

// Covers the ways a delivery status can differ. Addresses 11 and 15 carry the exact text, 12 has
// it in other letter case, and 13 and 14 do not carry it. At checkout the split is therefore 11,
// 15 against 12, 13, 14, each in the order of the book.
const char* const kAddressBook = R"([
  {"id": 11, "address": "14 Wharf Road", "zipcode": "YB1 4QT", "delivery_status": "delivery_available"},
  {"id": 12, "address": "27 Canal Street", "zipcode": "YB2 7LN", "delivery_status": "Delivery_Available"},
  {"id": 13, "address": "8 Orchard Close", "zipcode": "YB3 1HS", "delivery_status": ""},
  {"id": 14, "address": "1 Mill Lane", "zipcode": "YB4 2AA"},
  {"id": 15, "address": "3 Bridge End", "zipcode": "YB1 9ZZ", "delivery_status": "delivery_available"}
])";

TEST_F(ProfileViewModelsTest, SavedCardsLeaveMaskedAndADeletedCardLeavesTheList) {
  signInDemoDiner();
  vm->fetchCards();
  EXPECT_TRUE(*vm->inProgress);
  ASSERT_TRUE(waitForAnswer());
  ASSERT_EQ(vm->arrCards->size(), 6u);
  for (const auto& card : *vm->arrCards) {
    // Three groups of four stars, each with a space, make 15 characters; the four left visible
    // bring the length to 19.
    EXPECT_EQ(card.cardNumber.substr(0, 15), "**** **** **** ") << card.cardNumber;
    EXPECT_EQ(card.cardNumber.size(), 19u) << card.cardNumber;
    EXPECT_FALSE(card.stripeToken.empty());
  }
  EXPECT_TRUE(log->contains("service_type=connect"));
  // A copy, since the deletion changes the list and the card is needed again afterwards.
  const CardModel second = (*vm->arrCards)[1];

  vm->deleteCard(second);
  ASSERT_TRUE(waitForAnswer());
  EXPECT_EQ(vm->arrCards->size(), 5u);
  // The alert flag is raised for a successful deletion too, so the message tells success from
  // refusal.
  EXPECT_TRUE(*vm->showError);
  EXPECT_EQ(*vm->errorMessage, ProfileViewModels::kCardDeletedMessage);
  for (const auto& card : *vm->arrCards) EXPECT_NE(card.id, second.id);

  // Gone from the service too: a second deletion is refused and the list shows five.
  vm->showError = false;
  vm->deleteCard(second);
  ASSERT_TRUE(waitForAnswer());
  EXPECT_EQ(*vm->errorMessage, "We could not find that card.");
  // A new view model has no cards of its own, so the five it lists come from the service. It is
  // also kept for the last step, which borrows a card from it.
  auto fresh = std::make_shared<ProfileViewModels>();
  vm = fresh;
  vm->fetchCards();
  ASSERT_TRUE(waitForAnswer());
  EXPECT_EQ(vm->arrCards->size(), 5u);

  // An accepted deletion whose body is not a card still takes the card off the list.
  const CardModel third = (*vm->arrCards)[1];
  scriptNext("cards/*", 200, "[]");
  vm->deleteCard(third);
  ASSERT_TRUE(waitForAnswer());
  service->testScript().clearAll();
  EXPECT_EQ(vm->arrCards->size(), 4u);
  EXPECT_EQ(*vm->errorMessage, ProfileViewModels::kCardDeletedMessage);

  // A card the list no longer holds: no message.
  auto other = std::make_shared<ProfileViewModels>();
  vm = other;
  // This view model never loaded a list. The deletion finds nothing to remove, and the
  // confirmation depends on a removal.
  vm->deleteCard((*fresh->arrCards)[0]);
  ASSERT_TRUE(waitForAnswer());
  EXPECT_FALSE(*vm->showError);
  EXPECT_TRUE(vm->errorMessage->empty());
}

TEST_F(ProfileViewModelsTest, AnotherDinersCardIsNotFoundAndAFailedListKeepsTheCards) {
  signInDemoDiner();
  vm->fetchCards();
  ASSERT_TRUE(waitForAnswer());
  // A copy that outlives the change of diner and is planted in the other diner's list below.
  auto demoCards = *vm->arrCards;
  ASSERT_FALSE(demoCards.empty());

  scriptNext("cards/", 500, R"({"message":"Cards are resting."})");
  vm->fetchCards();
  ASSERT_TRUE(waitForAnswer());
  service->testScript().clearAll();
  EXPECT_EQ(vm->arrCards->size(), demoCards.size());
  EXPECT_EQ(*vm->errorMessage, "Cards are resting.");

  signUpOtherDiner();
  auto own = std::make_shared<ProfileViewModels>();
  own->fetchCards();
  // waitForAnswer watches vm, so a separate view model needs its own wait.
  ASSERT_TRUE(runUntil([&] { return !*own->inProgress; }));
  EXPECT_TRUE(own->arrCards->empty());
  // Puts foreign cards into the list on purpose: had the refusal still removed the card, the count
  // at the end would drop.
  own->arrCards = demoCards;
  own->deleteCard(demoCards.front());
  ASSERT_TRUE(runUntil([&] { return !*own->inProgress; }));
  EXPECT_EQ(*own->errorMessage, "We could not find that card.");
  EXPECT_EQ(own->arrCards->size(), demoCards.size());
}

// A checkout load fills both lists and sends the basket's restaurant; a plain load puts the whole
// book in the saved list and leaves the outer one alone.
TEST_F(ProfileViewModelsTest, TheCheckoutAddressSplitSeparatesWhatTheBasketsRestaurantDeliversTo) {
  // The basket holds a line of restaurant 6.
  auto& basket = CartManager::shared();
  RestaurantDetailModel basketRestaurant;
  basketRestaurant.id = 6;
  basket.restaurant = basketRestaurant;
  basket.arrCartItem = {std::make_shared<UserCartModel>()};
  struct Case {
    const char* name;
    bool fromCheckout;
    const char* answer;
    std::vector<std::int64_t> saved;
    std::vector<std::int64_t> outer;
  } cases[] = {
      {"plain list", false, kAddressBook, {11, 12, 13, 14, 15}, {99}},
      {"checkout", true, kAddressBook, {11, 15}, {12, 13, 14}},
      {"checkout, empty book", true, "[]", {}, {}},
      {"plain, empty book", false, "[]", {}, {99}},
  };
  for (const auto& c : cases) {
    vm = std::make_shared<ProfileViewModels>();
    // The planted address 99 shows which loads touch the outer list: a plain load leaves it, and a
    // checkout load replaces it even when the book is empty.
    vm->arrOuterAddressList = std::vector{address(99, "left from an earlier checkout")};
    log->clear();
    scriptNext("address-book/*", 200, c.answer);
    vm->fetchAddressBook(c.fromCheckout);
    ASSERT_TRUE(waitForAnswer()) << c.name;
    EXPECT_EQ(idsOf(*vm->arrSavedAddressList), c.saved) << c.name;
    EXPECT_EQ(idsOf(*vm->arrOuterAddressList), c.outer) << c.name;
    EXPECT_FALSE(*vm->showError) << c.name;
    EXPECT_EQ(log->contains("\"restaurant_id\":6"), c.fromCheckout) << c.name;
    EXPECT_TRUE(log->contains(R"({"nopaginate":"1","customer_id":0)")) << "no stored customer sends 0: " << c.name;
  }
  // The basket is shared by the whole process, so it is emptied here rather than left for later
  // tests.
  basket.arrCartItem.clear();
  basket.restaurant = RestaurantDetailModel{};

  // A refused load must leave the saved list as it was, so it gets a known entry first.
  vm->arrSavedAddressList = std::vector{address(1, "kept")};
  scriptNext("address-book/*", 500, R"({"message":"The book is closed."})");
  vm->fetchAddressBook(true);
  ASSERT_TRUE(waitForAnswer());
  EXPECT_EQ(idsOf(*vm->arrSavedAddressList), std::vector<std::int64_t>{1});
  EXPECT_EQ(*vm->errorMessage, "The book is closed.");
}

TEST_F(ProfileViewModelsTest, AnAddressDeletionRemovesTheAddressChosenAtTheCall) {
  scriptNext("address-book/*", 200, kAddressBook);
  vm->fetchAddressBook(false);
  ASSERT_TRUE(waitForAnswer());
  // A separately built record with the same id, so clearing the stored choice cannot depend on
  // both being the same object.
  StoredValues::setSelectedAddress(address(12, "27 Canal Street"));

  vm->selectedAddress = (*vm->arrSavedAddressList)[1];  // id 12
  log->clear();
  scriptNext("address-book/*", 200, R"({"message":"Deleted."})");
  vm->deleteAddress();
  // Were the selection read when the answer arrives, 13 would leave the list instead of 12.
  vm->selectedAddress = (*vm->arrSavedAddressList)[2];  // the screen moves on before the answer
  ASSERT_TRUE(waitForAnswer());
  EXPECT_TRUE(log->contains("/address-book/12"));
  EXPECT_EQ(idsOf(*vm->arrSavedAddressList), (std::vector<std::int64_t>{11, 13, 14, 15}));
  EXPECT_TRUE(*vm->showError);
  EXPECT_EQ(*vm->errorMessage, ProfileViewModels::kAddressDeletedMessage);
  EXPECT_EQ(StoredValues::selectedAddress(), nullptr) << "the deleted address was the chosen one";

  // Another address, not the chosen one and not in the list: the chosen one stays, the list too.
  StoredValues::setSelectedAddress(address(11, "14 Wharf Road"));
  // Id 40 is in neither the list nor the stored choice, yet the confirmation still appears, unlike
  // for a card missing from its list.
  vm->selectedAddress = address(40, "shown from the other list");
  scriptNext("address-book/*", 200, "[]");
  vm->deleteAddress();
  ASSERT_TRUE(waitForAnswer());
  EXPECT_EQ(vm->arrSavedAddressList->size(), 4u);
  ASSERT_NE(StoredValues::selectedAddress(), nullptr);
  EXPECT_EQ(StoredValues::selectedAddress()->id, 11);
  EXPECT_EQ(*vm->errorMessage, ProfileViewModels::kAddressDeletedMessage);

  vm->showError = false;
  scriptNext("address-book/*", 404, R"({"message":"We could not find that address."})");
  // Address 11 is both listed and the stored choice, so a refusal that wrongly removed either
  // would show in the checks below.
  vm->selectedAddress = address(11, "14 Wharf Road");
  vm->deleteAddress();
  ASSERT_TRUE(waitForAnswer());
  EXPECT_EQ(*vm->errorMessage, "We could not find that address.");
  EXPECT_EQ(vm->arrSavedAddressList->size(), 4u);
  EXPECT_NE(StoredValues::selectedAddress(), nullptr);
}

}  // namespace profile_view_models_cards_and_addresses_test
}  // namespace yumbora
