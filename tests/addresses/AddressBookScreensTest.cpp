// The address book, the address form, the delivery-address picker and the change-address sheet, against the
// demo diner's saved addresses on the stand-in.
#include "addresses/AddAddressView.h"
#include "addresses/AddressRows.h"
#include "addresses/AddressScreenParts.h"
#include "addresses/AddressScreens.h"
#include "addresses/ChangeAddressBottomView.h"
#include "addresses/DeliveryAddressView.h"
#include "addresses/MyAddressView.h"
#include "app/ScreenDirectory.h"
#include "cart/CartManager.h"
#include "platform/ui/views/TextStyle.h"
#include "tests/addresses/AddressFixture.h"

namespace yumbora {
namespace address_book_screens_test {

using address_testing::AddressTest;
using platform::ui::AnyView;

// One recorder serves both delegate interfaces, and the ids land in a single vector in the order
// they were reported. Tests compare the whole vector, so a choice reported twice would fail them
// just as a wrong id would. The address is dereferenced unchecked and must not be null.
struct Chosen : DeliveryAddressViewDelegate, ChangeAddressBottomViewDelegate {
  std::vector<std::int64_t> ids;
  void didSelectDeliveryAddress(const std::shared_ptr<AddressModel>& address) override { ids.push_back(address->id); }
  void didChangeAddress(const std::shared_ptr<AddressModel>& address) override { ids.push_back(address->id); }
};

// Fixture for screens seen by a signed-in diner. The picker and sheet fixtures below derive from
// it and so inherit its sign-in and its basket clean-up.
struct AddressBookScreens : AddressTest {
  void SetUp() override {
    // The base must run first, because signIn() sends a real request and needs the service started
    // and its root set.
    AddressTest::SetUp();
    signIn();
  }
  void TearDown() override {
    // CartManager is shared by the whole process, so a basket left by holdBasketOf() would still
    // be there for the next test.
    auto& basket = CartManager::shared();
    basket.arrCartItem.clear();
    basket.restaurant = RestaurantDetailModel{};
    AddressTest::TearDown();
  }
  // The basket holds a line of `restaurantId`.
  static void holdBasketOf(std::int64_t restaurantId) {
    auto& basket = CartManager::shared();
    RestaurantDetailModel restaurant;
    restaurant.id = restaurantId;
    basket.restaurant = restaurant;
    // The line is default-constructed and carries no restaurant of its own. The id is set on
    // basket.restaurant, and the assignment replaces whatever lines were there.
    basket.arrCartItem = {std::make_shared<UserCartModel>()};
  }
  // Tests for the overlay being absent, which also holds if it has not come up yet. Tests that
  // need a particular row wait for that row instead.
  bool loaded() {
    return waitUntil([&] { return !shows("address.loading"); });
  }
  // Reads the ids from the service in its own order, so a test can tell what was really saved from
  // what the screen shows.
  std::vector<std::int64_t> serviceIds() {
    std::vector<std::int64_t> ids;
    bool done = false;
    sendAddressBookRequestForTest([&](auto list) {
      for (const auto& a : list) ids.push_back(a->id);
      done = true;
    });
    // The helper calls its callback before it returns, so `done` is already set when this wait
    // begins.
    waitUntil([&] { return done; });
    return ids;
  }
  // Uses a view model of its own, so the list comes from a new fetch and not from the one behind
  // the screen under test. `take` runs synchronously once inProgress has fallen, which lets
  // callers pass lambdas that capture locals by reference.
  void sendAddressBookRequestForTest(std::function<void(std::vector<std::shared_ptr<AddressModel>>)> take) {
    auto book = std::make_shared<ProfileViewModels>();
    book->fetchAddressBook(false);
    waitUntil([&] { return !book->inProgress.get(); });
    take(book->arrSavedAddressList.get());
  }
  // Replaces a field's text, where typeInto() types without clearing. The tap has to come first:
  // clearText() and type() name no field and act on the one with the focus. Returns false if the
  // field is missing or cannot be tapped.
  bool fill(const std::string& identifier, const std::string& text) {
    auto* field = host->findIdentifier(identifier);
    if (!field || !host->tap(field)) return false;
    host->clearText();
    return host->type(text);
  }
};

TEST_F(AddressBookScreens, TheBookListsTheSavedAddressesAndSelectingOneMakesItTheDeliveryAddress) {
  show(AnyView(MyAddressView{}));
  ASSERT_TRUE(waitUntil([&] { return shows("addressRow.3"); }));
  EXPECT_FALSE(shows("addressRow.Edit")) << "nothing selected when the book opens";
  ASSERT_TRUE(host->tapIdentifier("addressRow.2"));
  EXPECT_EQ(storedSelected()->id, 2);
  EXPECT_TRUE(shows("addressRow.Edit"));
  ASSERT_TRUE(host->tapIdentifier("addressRow.1"));
  EXPECT_EQ(storedSelected()->id, 1);
  // The Edit button has the same identifier whichever row is selected, so the test tells its row
  // by geometry: its top and bottom edges must lie strictly inside the frame of row 1. Both nodes
  // are looked up after the last tap, so they belong to the current selection.
  auto* edit = host->findIdentifier("addressRow.Edit");
  auto* first = host->findIdentifier("addressRow.1");
  ASSERT_TRUE(edit && first);
  EXPECT_TRUE(first->frame().minY() < edit->frame().minY() && edit->frame().maxY() < first->frame().maxY())
      << "only the selected row offers Edit";
}

TEST_F(AddressBookScreens, ABookThatCannotLoadSaysWhyRatherThanThatItIsEmpty) {
  standin::ScriptedAnswer failure;
  failure.status = 500;
  failure.body = R"({"message": "The address book is resting."})";
  // The failure has to be scripted before the screen is shown, since showing it starts the fetch.
  service->testScript().set("address-book/", failure);
  show(AnyView(MyAddressView{}));
  ASSERT_TRUE(waitUntil([&] { return showsText("The address book is resting."); }));
  EXPECT_FALSE(showsText(kNoSavedAddresses));
}

TEST_F(AddressBookScreens, ANewAddressIsLookedUpSavedAndListed) {
  show(AnyView(MyAddressView{}));
  ASSERT_TRUE(waitUntil([&] { return shows("addressRow.3"); }));
  ASSERT_TRUE(host->tapIdentifier("myAddress.newAddress"));
  ASSERT_TRUE(waitUntil([&] { return shows("AddAddressView"); }));
  EXPECT_TRUE(showsText("New Address"));
  // Saving the untouched form leaves several texts missing, yet one message is expected, the one
  // for the postcode.
  ASSERT_TRUE(host->tapIdentifier("addAddress.save"));
  EXPECT_TRUE(showsText("Please enter post code.")) << "validation starts with the postcode";
  ASSERT_TRUE(host->tapText("Ok"));
  // Typed in lower case and then submitted. The submit starts the lookup, and the street turns up
  // in the form when the answer arrives.
  ASSERT_TRUE(fill("addAddress.postcode", "yb4 6gh"));
  ASSERT_TRUE(host->submit());
  ASSERT_TRUE(waitUntil([&] { return showsText("Mill Hill"); })) << "the street of the answer";
  ASSERT_TRUE(fill("addAddress.houseNo", "7"));
  ASSERT_TRUE(host->tapIdentifier("addAddress.title.Work"));
  ASSERT_TRUE(host->tapIdentifier("addAddress.save"));
  // Waits for both conditions, because the form closing does not by itself show that the list
  // behind it has the new row.
  ASSERT_TRUE(waitUntil([&] { return !shows("AddAddressView") && shows("addressRow.4"); }));
  auto book = serviceIds();
  // Asks the service as well. The seeded addresses are 1 to 3, so the new one gets 4 and comes
  // last.
  EXPECT_EQ(book, (std::vector<std::int64_t>{1, 2, 3, 4}));
}

// Two edits of address 2 follow each other: the first changes the house number alone, the second
// the postcode alone. The difference in the saved latitude shows what a postcode change does.
TEST_F(AddressBookScreens, EditingKeepsTheSavedPositionAndAChangedPostcodeClearsIt) {
  show(AnyView(MyAddressView{}));
  ASSERT_TRUE(waitUntil([&] { return shows("addressRow.2"); }));
  ASSERT_TRUE(host->tapIdentifier("addressRow.2"));
  ASSERT_TRUE(host->tapIdentifier("addressRow.Edit"));
  ASSERT_TRUE(waitUntil([&] { return shows("AddAddressView"); }));
  EXPECT_TRUE(showsText("Edit Address"));
  EXPECT_TRUE(showsText("Save Change"));
  ASSERT_TRUE(fill("addAddress.houseNo", "Unit 5"));
  host->scroll(host->findIdentifier("addAddress.save"), {0, 400});  // from under the keyboard
  ASSERT_TRUE(host->tapIdentifier("addAddress.save"));
  ASSERT_TRUE(waitUntil([&] { return !shows("AddAddressView"); }));
  ASSERT_TRUE(loaded());
  std::shared_ptr<AddressModel> edited;
  // Index 1 is the address with id 2, as the service lists the seeded ones as 1, 2, 3. An edit has
  // to leave that order unchanged for this to read the right entry.
  sendAddressBookRequestForTest([&](auto list) { edited = list[1]; });
  ASSERT_TRUE(edited);
  EXPECT_EQ(edited->flatNo, "Unit 5");
  EXPECT_EQ(edited->title, "Work");
  EXPECT_EQ(edited->latitude, "53.831") << "no new lookup: the saved position stays";

  // Edit is tapped without selecting a row again, so this step also relies on row 2 staying
  // selected through the save and the reload.
  ASSERT_TRUE(host->tapIdentifier("addressRow.Edit"));
  ASSERT_TRUE(waitUntil([&] { return shows("AddAddressView"); }));
  // The postcode is typed but not submitted, so no lookup supplies a position to replace the old
  // one.
  ASSERT_TRUE(fill("addAddress.postcode", "YB5 7JK"));
  host->scroll(host->findIdentifier("addAddress.save"), {0, 400});  // from under the keyboard
  ASSERT_TRUE(host->tapIdentifier("addAddress.save"));
  ASSERT_TRUE(waitUntil([&] { return !shows("AddAddressView"); }));
  ASSERT_TRUE(loaded());
  sendAddressBookRequestForTest([&](auto list) { edited = list[1]; });
  EXPECT_EQ(edited->zipcode, "YB5 7JK");
  EXPECT_EQ(edited->latitude, "0.0") << "a changed postcode goes without the old position";
}

// The first half deletes through the screen, with the deleted address also being the stored one.
// The second half drives the view model directly, because the timing it checks cannot be arranged
// by tapping.
TEST_F(AddressBookScreens, DeletingAsksFirstAndClearsTheStoredAddressOnlyWhenItWasTheDeletedOne) {
  show(AnyView(MyAddressView{}));
  ASSERT_TRUE(waitUntil([&] { return shows("addressRow.3"); }));
  ASSERT_TRUE(host->tapIdentifier("addressRow.3"));
  ASSERT_TRUE(host->tapIdentifier("addressRow.Delete"));
  ASSERT_TRUE(waitUntil([&] { return showsText("Are you sure you want to delete this address?"); }));
  ASSERT_TRUE(host->tapText("Cancel"));
  EXPECT_EQ(serviceIds().size(), 3u);
  ASSERT_TRUE(host->tapIdentifier("addressRow.Delete"));
  ASSERT_TRUE(waitUntil([&] { return showsText("Are you sure you want to delete this address?"); }));
  // Both the row's button and the dialog's button read "Delete". The last match is taken as the
  // dialog's, and the check for an empty result must come before back().
  auto buttons =
      host->findAll([](const platform::ui::Node& n) { return platform::ui::plainTextOf(n.primitive()) == "Delete"; });
  ASSERT_FALSE(buttons.empty());
  ASSERT_TRUE(host->tap(buttons.back()));
  ASSERT_TRUE(waitUntil([&] { return !shows("addressRow.3"); }));
  EXPECT_FALSE(storedSelected()) << "the deleted address was the delivery address";
  EXPECT_EQ(serviceIds(), (std::vector<std::int64_t>{1, 2}));

  auto book = std::make_shared<ProfileViewModels>();
  auto other = std::make_shared<AddressModel>();
  other->id = 2;
  book->selectedAddress = other;
  // Address 1 is stored while address 2 is being deleted, so the stored address has to survive.
  storeSelected(1, "YB1 2AB");
  book->deleteAddress();
  // A new model is made so that the object given for the deletion keeps its id 2. The selection
  // becomes 1 while the request is still under way. If the completion compared the current
  // selection with the stored address, it would find 1 equal to 1 and clear it wrongly.
  other = std::make_shared<AddressModel>();
  other->id = 1;
  book->selectedAddress = other;  // a later selection does not change what was deleted
  ASSERT_TRUE(waitUntil([&] { return !book->inProgress.get(); }));
  // The message of a successful deletion arrives through errorMessage too, so a text there does
  // not by itself mean failure.
  EXPECT_EQ(book->errorMessage.get(), ProfileViewModels::kAddressDeletedMessage);
  ASSERT_TRUE(storedSelected()) << "another address was deleted";
  EXPECT_EQ(storedSelected()->id, 1);
  // Address 3 went in the first half and address 2 just now, which leaves 1.
  EXPECT_EQ(serviceIds(), (std::vector<std::int64_t>{1}));
}

// The test sets neither a permission answer nor a position, so the location device is as the
// fixture's reset() left it.
TEST_F(AddressBookScreens, TheCurrentLocationRowOffersTheSettings) {
  show(AnyView(MyAddressView{}));
  ASSERT_TRUE(loaded());
  ASSERT_TRUE(host->tapIdentifier("myAddress.currentLocation"));
  EXPECT_TRUE(showsText(kAllowLocationMessage));
  EXPECT_TRUE(showsText("Setting"));
}

TEST(AddressRowIcons, TheBookComparesTitlesExactlyAndThePickerWithoutCase) {
  // Columns are the title, the icon in the book and the icon in the picker. "home" is a plain
  // location in the book but a home in the picker. "Home " with its trailing space is a plain
  // location in both, so neither trims.
  const std::tuple<const char*, const char*, const char*> rows[] = {
      {"Home", "ic_addresshome1", "ic_addresshome"}, {"home", "ic_location", "ic_addresshome"},
      {"Home ", "ic_location", "ic_location"},       {"Work", "ic_work", "ic_addresswork"},
      {"WORK", "ic_location", "ic_addresswork"},     {"", "ic_location", "ic_location"}};
  for (const auto& [title, book, picker] : rows) {
    EXPECT_EQ(addressBookIcon(title), book) << title;
    EXPECT_EQ(suggestionIcon(title), picker) << title;
  }
}

TEST(PickerFilter, KeepsAddressesWhosePostcodeContainsTheTextWithoutSpacesOrCase) {
  std::vector<std::shared_ptr<AddressModel>> list;
  for (const char* zipcode : {"AB12 3CD", "YB1 2AB", "ab9 9zz"}) {
    auto address = std::make_shared<AddressModel>();
    address->zipcode = zipcode;
    // The size is read before the push, so the ids run 1, 2, 3 in the order of the postcodes
    // above.
    address->id = std::int64_t(list.size() + 1);
    list.push_back(address);
  }
  auto ids = [](const auto& kept) {
    std::vector<std::int64_t> found;
    for (const auto& a : kept) found.push_back(a->id);
    return found;
  };
  // "ab 1" becomes "ab1", and the postcodes are compared as "ab123cd", "yb12ab" and "ab99zz", of
  // which the first alone contains it.
  EXPECT_EQ(ids(filteredAddresses(list, "ab 1")), (std::vector<std::int64_t>{1}));
  // Spaces alone reduce to an empty text, which filters nothing out.
  EXPECT_EQ(ids(filteredAddresses(list, "   ")), (std::vector<std::int64_t>{1, 2, 3}));
  // "YB1 2AB" is kept because it ends in "ab": the text may stand anywhere in the postcode, not
  // just at its start.
  EXPECT_EQ(ids(filteredAddresses(list, "AB")), (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_EQ(ids(filteredAddresses(list, "zz")), (std::vector<std::int64_t>{3}));
  EXPECT_TRUE(filteredAddresses(list, "Market").empty()) << "only the postcode is searched";
}

struct Picker : AddressBookScreens {
  std::shared_ptr<Chosen> chosen = std::make_shared<Chosen>();
  // The basket is filled before the picker is built, as its restaurant decides which addresses are
  // deliverable. A failed ASSERT in here leaves this helper but not the test that called it.
  void showPicker(bool checkout) {
    // Restaurant 7 delivers within 2 miles: Market Street (1) only.
    holdBasketOf(7);
    show(AnyView(DeliveryAddressView(chosen, nullptr, "", "", {}, checkout, false)));
    ASSERT_TRUE(loaded());
  }
};

TEST_F(Picker, InCheckoutOnlyDeliverableAddressesCanBeChosen) {
  // Stored before the picker is shown, so that the check mark is there from the start.
  storeSelected(1, "YB1 2AB");
  showPicker(true);
  EXPECT_TRUE(showsText("Delivery Address"));
  EXPECT_TRUE(showsText("Saved Addresses"));
  EXPECT_TRUE(showsText("Not deliverable location"));
  EXPECT_TRUE(shows("suggestion.selected")) << "the stored delivery address carries the check mark";
  // Confirming straight away shows that the check mark and the picker's own selection are
  // separate: address 1 is marked, yet the diner is still asked to select one.
  ASSERT_TRUE(host->tapIdentifier("deliveryAddress.confirm"));
  EXPECT_TRUE(showsText(kPleaseSelectAddress)) << "the check mark is not a selection";
  ASSERT_TRUE(host->tapText("Ok"));
  ASSERT_TRUE(host->tapIdentifier("suggestion.2"));
  EXPECT_TRUE(chosen->ids.empty()) << "not deliverable: nothing happens";
  ASSERT_TRUE(host->tapIdentifier("suggestion.1"));
  EXPECT_EQ(chosen->ids, (std::vector<std::int64_t>{1}));
  EXPECT_EQ(storedSelected()->id, 1);
}

TEST_F(Picker, OpenedByItsRouteItIsTheCheckoutPickerAndTellsItsChoice) {
  holdBasketOf(7);
  // Captured by reference in the route's callback, so a choice may be made only while this test
  // body is running.
  std::vector<std::int64_t> told;
  ScreenDirectory directory;
  // Registers the screens with the directory, which has to happen before make() is asked for one.
  addAddressScreens(directory);
  show(directory.make(
      route::DeliveryAddressSheet{nullptr, [&told](const AddressModel& address) { told.push_back(address.id); }}));
  ASSERT_TRUE(loaded());
  EXPECT_TRUE(showsText("Not deliverable location"));
  ASSERT_TRUE(host->tapIdentifier("suggestion.2"));
  EXPECT_TRUE(told.empty()) << "not deliverable: nothing happens";
  ASSERT_TRUE(host->tapIdentifier("suggestion.1"));
  EXPECT_EQ(told, (std::vector<std::int64_t>{1}));
}

TEST_F(Picker, TheSearchFiltersBothListsByPostcode) {
  showPicker(true);
  // "yb9" matches address 3 alone, which restaurant 7 does not reach. The deliverable section is
  // left with no entries and loses its heading as well.
  ASSERT_TRUE(typeInto("deliveryAddress.search", "yb9"));
  EXPECT_FALSE(showsText("Saved Addresses"));
  EXPECT_TRUE(showsText("Not deliverable location"));
  EXPECT_TRUE(shows("suggestion.3"));
  EXPECT_FALSE(shows("suggestion.2"));
  // The search field still has the focus from typeInto(), so the new text needs no further tap.
  host->clearText();
  ASSERT_TRUE(host->type("zz"));
  EXPECT_FALSE(showsText("Not deliverable location"));
  EXPECT_FALSE(showsText("Seems like you don't have any address.")) << "a search that finds nothing is blank";
}

TEST_F(Picker, AnAddressAddedInCheckoutIsTakenOnlyWhenTheRestaurantDeliversThere) {
  showPicker(true);
  ASSERT_TRUE(host->tapIdentifier("deliveryAddress.add"));
  ASSERT_TRUE(waitUntil([&] { return shows("AddAddressView"); }));
  // The postcode is not submitted here, so no lookup fills in the street and it is typed by hand.
  ASSERT_TRUE(fill("addAddress.postcode", "YB9 1QR"));
  ASSERT_TRUE(fill("addAddress.houseNo", "2"));
  ASSERT_TRUE(fill("addAddress.address", "Moorside Lane"));
  ASSERT_TRUE(host->tapIdentifier("addAddress.save"));
  ASSERT_TRUE(waitUntil([&] { return showsText(kNotDeliverableMessage); }));
  EXPECT_TRUE(chosen->ids.empty());
  EXPECT_TRUE(shows("AddAddressView")) << "the form stays for another address";
  ASSERT_TRUE(host->tapText("Ok"));
  // The form kept its contents after the refusal. Postcode and street are replaced, while house
  // number 2 stays from the first attempt.
  ASSERT_TRUE(fill("addAddress.postcode", "YB1 4ST"));
  ASSERT_TRUE(fill("addAddress.address", "Station Approach"));
  ASSERT_TRUE(host->tapIdentifier("addAddress.save"));
  ASSERT_TRUE(waitUntil([&] { return !chosen->ids.empty(); }));
  EXPECT_EQ(chosen->ids.size(), 1u);
  // Anything above the three seeded ids is accepted, so the test does not depend on whether the
  // refused address used up an id.
  EXPECT_GT(chosen->ids[0], 3);
}

// Empties the seeded book before the picker is shown. Each deletion is waited for before the next
// begins, because they share one view model and its inProgress flag.
TEST_F(Picker, WithNoAddressesItSaysSo) {
  auto book = std::make_shared<ProfileViewModels>();
  for (std::int64_t id : {1, 2, 3}) {
    auto address = std::make_shared<AddressModel>();
    address->id = id;
    book->selectedAddress = address;
    book->deleteAddress();
    ASSERT_TRUE(waitUntil([&] { return !book->inProgress.get(); }));
  }
  // Outside checkout the title reads "Select Address", where the checkout picker has "Delivery
  // Address".
  showPicker(false);
  EXPECT_TRUE(showsText("Select Address"));
  EXPECT_TRUE(showsText("Seems like you don't have any address."));
}

// Holds no basket, unlike Picker, so these tests involve no delivery range.
struct ChangeSheet : AddressBookScreens {
  std::shared_ptr<Chosen> chosen = std::make_shared<Chosen>();
};

TEST_F(ChangeSheet, ASavedAddressIsChosenOnceAndCloses) {
  show(AnyView(ChangeAddressBottomView(chosen, "")));
  ASSERT_TRUE(waitUntil([&] { return shows("suggestion.2"); }));
  EXPECT_TRUE(shows("changeAddress.newAddress"));
  EXPECT_FALSE(shows("suggestion.selected")) << "no stored delivery address";
  ASSERT_TRUE(host->tapIdentifier("suggestion.2"));
  // The comparison covers the whole vector, so a second report of the same tap would fail it.
  EXPECT_EQ(chosen->ids, (std::vector<std::int64_t>{2}));
}

TEST_F(ChangeSheet, OpenedByItsRouteItsChoiceBecomesTheStoredDeliveryAddress) {
  ScreenDirectory directory;
  addAddressScreens(directory);
  // This route is given no delegate or callback. The result of the choice is therefore read from
  // the stored values.
  show(directory.make(route::ChangeAddressSheet{}));
  ASSERT_TRUE(waitUntil([&] { return shows("suggestion.2"); }));
  ASSERT_TRUE(host->tapIdentifier("suggestion.2"));
  ASSERT_TRUE(storedSelected());
  EXPECT_EQ(storedSelected()->id, 2);
}

TEST_F(ChangeSheet, ATypedPostcodeBecomesTheDeliveryAddressAndAnUnknownOneIsTold) {
  show(AnyView(ChangeAddressBottomView(chosen, "")));
  ASSERT_TRUE(loaded());
  // The tap gives the field the focus, which submit() needs. With nothing typed, the sheet asks
  // for an address.
  ASSERT_TRUE(host->tapIdentifier("changeAddress.postcode"));
  ASSERT_TRUE(host->submit());
  EXPECT_TRUE(showsText(kPleaseEnterDeliveryAddress));
  ASSERT_TRUE(host->tapText("Ok"));
  ASSERT_TRUE(typeInto("changeAddress.postcode", "ZZ9 9ZZ"));
  ASSERT_TRUE(host->submit());
  ASSERT_TRUE(waitUntil([&] { return showsText("We could not find that postcode."); }));
  EXPECT_FALSE(shows("address.loading")) << "the overlay goes and the sheet stays";
  EXPECT_TRUE(chosen->ids.empty());
  ASSERT_TRUE(host->tapText("Ok"));
  // The rejected postcode is still in the field and has to go, or the next one would be typed
  // after it.
  host->clearText();
  ASSERT_TRUE(host->type("YB6 8LM"));
  ASSERT_TRUE(host->submit());
  ASSERT_TRUE(waitUntil([&] { return !chosen->ids.empty(); }));
  EXPECT_EQ(storedSelected()->zipcode, "YB6 8LM");
}

TEST_F(ChangeSheet, SignedOutItOffersNoSavedAddressesAndTheCurrentLocationUsesTheStoredOne) {
  // SetUp has signed the diner in. Clearing this flag is enough for the sheet to treat the diner
  // as signed out, although the stored user data remains.
  platform::foundation::UserDefaults::standard().set(StoredKey::isLogin, false);
  auto current = std::make_shared<AddressModel>();
  current->zipcode = "YB3 5EF";
  current->address = "Abbey Road";
  StoredValues::setCurrentAddress(current);
  show(AnyView(ChangeAddressBottomView(chosen, "")));
  EXPECT_FALSE(shows("changeAddress.newAddress"));
  EXPECT_FALSE(showsText("Saved Addresses"));
  EXPECT_FALSE(showsText("Abbey Road, YB3 5EF")) << "permission refused: no position, the line keeps its text";
  ASSERT_TRUE(host->tapIdentifier("changeAddress.currentLocation"));
  // The stored current address was never given an id, and it is reported with id 0.
  EXPECT_EQ(chosen->ids, (std::vector<std::int64_t>{0}));
}

}  // namespace address_book_screens_test
}  // namespace yumbora
