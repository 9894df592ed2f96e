/*
 * Checks the typed accessors of StoredValues against the raw contents of UserDefaults beneath
 * them. Values are written through one side and read through the other, which separates a key that
 * is absent from one whose value merely cannot be read. The tests cover fresh objects on each
 * read, removal by storing nothing, values of the wrong form, and a change of the database file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "network/StoredKeys.h"
#include "network/StoredValues.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/network/NetworkTestSupport.h"

namespace yumbora::testing {
namespace stored_values_tests {

using platform::foundation::UserDefaults;

// The charge is a parameter so that one test can pass a number that cannot be encoded.
std::shared_ptr<AddressModel> address(std::int64_t id, double charge = 1.5) {
  auto model = std::make_shared<AddressModel>();
  model->id = id;
  model->title = "Home";
  model->zipcode = "AB1 2CD";
  model->deliveryCharge = charge;
  return model;
}

// Searches at any depth: for {"a": [1, null]} it goes from the object into the array and returns
// true at the null. Empty objects and arrays give false.
bool holdsNull(const Json& value) {
  if (value.is_null()) return true;
  if (value.is_structured()) {
    for (const auto& member : value) {
      if (holdsNull(member)) return true;
    }
  }
  return false;
}

class StoredValuesTest : public NetworkTest {};

TEST_F(StoredValuesTest, RecordsRoundTripAsNewObjects) {
  StoredValues::setSelectedAddress(address(4));
  auto first = StoredValues::selectedAddress();
  auto second = StoredValues::selectedAddress();
  ASSERT_TRUE(first && second);
  // Each read must decode a new object. Changing first below therefore leaves the stored title at
  // "Home".
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(first->id, 4);
  EXPECT_EQ(first->zipcode, "AB1 2CD");
  first->title = "Changed";
  EXPECT_EQ(StoredValues::selectedAddress()->title, "Home");

  auto stored = UserDefaults::standard().dictionary(StoredKey::selectedAddress);
  ASSERT_TRUE(stored);
  // address() fills in four fields; the others must be left out of the stored record, not written
  // as null.
  EXPECT_FALSE(holdsNull(*stored));

  CardModel card;
  card.id = 9;
  card.cardBrand = "Visa";
  StoredValues::setSelectedCard(card);
  EXPECT_EQ(StoredValues::selectedCard()->cardBrand, "Visa");
}

TEST_F(StoredValuesTest, SettingNothingRemovesTheKey) {
  // Wrapping the calls in functions lets one loop drive setters that take different types.
  struct Case {
    std::string_view key;
    std::function<void()> store;
    std::function<void()> clear;
    std::function<bool()> readsSomething;
  };
  auto line = std::make_shared<UserCartModel>();
  line->id = 1;
  // The cart is cleared with an empty list, while the other entries use a null pointer or nullopt.
  // Both ways must remove the key.
  const Case cases[] = {
      {StoredKey::selectedAddress, [] { StoredValues::setSelectedAddress(address(1)); },
       [] { StoredValues::setSelectedAddress(nullptr); }, [] { return StoredValues::selectedAddress() != nullptr; }},
      {StoredKey::currentAddress, [] { StoredValues::setCurrentAddress(address(2)); },
       [] { StoredValues::setCurrentAddress(nullptr); }, [] { return StoredValues::currentAddress() != nullptr; }},
      {StoredKey::selectedPaymentMode, [] { StoredValues::setSelectedPaymentMode("COD"); },
       [] { StoredValues::setSelectedPaymentMode(std::nullopt); },
       [] { return StoredValues::selectedPaymentMode().has_value(); }},
      {StoredKey::previousCart, [line] { StoredValues::setPreviousCart(std::vector{line}); },
       [] { StoredValues::setPreviousCart(std::vector<std::shared_ptr<UserCartModel>>{}); },
       [] { return StoredValues::previousCart().has_value(); }},
      {StoredKey::dietary, [] { StoredValues::setDietary(std::vector{std::make_shared<DietaryModel>()}); },
       [] { StoredValues::setDietary(std::nullopt); }, [] { return StoredValues::dietary().has_value(); }},
  };
  for (const auto& c : cases) {
    c.store();
    EXPECT_TRUE(c.readsSomething()) << c.key;
    c.clear();
    // The raw store is checked as well as the accessor, because an accessor also reads as nothing
    // when the key holds a value of the wrong form.
    EXPECT_FALSE(UserDefaults::standard().value(c.key)) << c.key;
    EXPECT_FALSE(c.readsSomething()) << c.key;
  }
}

TEST_F(StoredValuesTest, RecordThatCannotBeEncodedRemovesTheOldValue) {
  StoredValues::setSelectedAddress(address(1));
  // The NaN charge stops the record from being encoded. Address 1 must go all the same, or a
  // reader would take the earlier choice for the current one.
  StoredValues::setSelectedAddress(address(2, std::nan("")));
  EXPECT_FALSE(UserDefaults::standard().value(StoredKey::selectedAddress));
  EXPECT_FALSE(StoredValues::selectedAddress());
}

TEST_F(StoredValuesTest, ValuesOfAnotherFormReadAsNothingAndStay) {
  auto& defaults = UserDefaults::standard();
  // Each value has the wrong form for its key: text for a record, an object for text, and text
  // "12" for a number. In the cart, the single 5 beside a good record makes the whole list read as
  // nothing.
  defaults.set(StoredKey::selectedAddress, "not a record");
  defaults.set(StoredKey::selectedPaymentMode, Json{{"mode", "COD"}});
  defaults.set(StoredKey::customerId, "12");
  defaults.set(StoredKey::previousCart, Json::array({{{"id", 1}}, 5}));
  defaults.set(StoredKey::userData, Json{{"id", "not decodable"}, {"email", Json::array()}});
  EXPECT_FALSE(StoredValues::selectedAddress());
  EXPECT_FALSE(StoredValues::selectedPaymentMode());
  EXPECT_FALSE(StoredValues::customerId());
  EXPECT_FALSE(StoredValues::previousCart());
  for (auto key :
       {StoredKey::selectedAddress, StoredKey::selectedPaymentMode, StoredKey::customerId, StoredKey::previousCart}) {
    // Reading must not delete what it cannot use, so the raw values are still there after the
    // failed reads.
    EXPECT_TRUE(defaults.value(key)) << key;
  }
  defaults.set(StoredKey::customerId, 12);
  EXPECT_EQ(StoredValues::customerId(), 12);
}

TEST_F(StoredValuesTest, ValuesSurviveReopeningTheStore) {
  StoredValues::setSelectedAddress(address(8));
  StoredValues::setSelectedPaymentMode("Stripe");
  // The other file has no address, which shows that values come from the file now open and not
  // from memory. Going back to defaults.sqlite finds them only because that is the file the test
  // began with.
  UserDefaults::setStandardPath(directory_ / "other.sqlite");
  EXPECT_FALSE(StoredValues::selectedAddress());
  UserDefaults::setStandardPath(directory_ / "defaults.sqlite");
  EXPECT_EQ(StoredValues::selectedAddress()->id, 8);
  EXPECT_EQ(StoredValues::selectedPaymentMode(), "Stripe");
}

}  // namespace stored_values_tests
}  // namespace yumbora::testing
