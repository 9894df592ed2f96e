/*
 * Checks how the account, address, chat, help, notification, reservation and review records are
 * read from JSON, and which values survive being written and read back. Most tests give
 * runDecodeCases a table of JSON texts: a row marked true must fail to decode, and a row marked
 * false has a check that reads the decoded record. The recurring question is whether a bad nested
 * member fails the whole record or is replaced by a default, and the answer differs between record
 * types. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "models/AccountRecords.h"
#include "models/AddressRecords.h"
#include "models/ChatRecords.h"
#include "models/HelpRecords.h"
#include "models/NotificationRecords.h"
#include "models/ReservationRecords.h"
#include "models/ReviewRecords.h"
#include "tests/models/RecordCases.h"

namespace yumbora {
namespace account_record_tests {

using tests::runDecodeCases;

// Numbers are accepted in several forms: the text "1" and the value true both become 1, and
// "12.50" becomes 12.5. A key the record does not know is ignored without failing it.
TEST(UserAndSettings, KeysAreExactAndPointsAreLocal) {
  runDecodeCases<UserModel>({
      {R"({"phone_verify": "1", "email_verify": true, "wallet_amount": "12.50", "id": "42"})", false,
       [](const UserModel& u) {
         EXPECT_EQ(u.phoneVerify, 1);
         EXPECT_EQ(u.emailVerify, 1);
         EXPECT_EQ(u.walletAmount, 12.5);
         EXPECT_EQ(u.id, 42);
       }},
      {R"({"image": "a.png", "points": 50})", false,
       [](const UserModel& u) {
         // "image" is not a key of this record, so its value is dropped, whereas the user inside a
         // NotificationModel does read it.
         EXPECT_EQ(u.image, "");
         EXPECT_EQ(u.points, 0.0);
       }},
  });
  UserModel user;
  user.points = 30;
  Json encoded = encodeRecord(user);
  // points is left out on writing and ignored on reading, so the 30 set here comes back as 0.
  EXPECT_FALSE(encoded.contains("points"));
  EXPECT_EQ(decodeRecord<UserModel>(encoded).points, 0.0);

  runDecodeCases<SiteSettingsModel>({
      {R"({"stripe_publishkeytest": "pk", "signup_verify_type": "Both"})", false,
       [](const SiteSettingsModel& s) {
         EXPECT_EQ(s.stripePublishKeyTest, "");
         EXPECT_EQ(s.signupVerifyType, "Both");
       }},
  });
}

// A null user leaves the default user with id 0, but a text or a list with an element in it fails
// the review. A rating of 4.5 is cut to 4, not rounded up.
TEST(ReviewModel, UserFailsTheReview) {
  runDecodeCases<ReviewModel>({
      {R"({"rating": "4", "user": null})", false,
       [](const ReviewModel& r) {
         EXPECT_EQ(r.rating, 4);
         EXPECT_EQ(r.userData.id, 0);
       }},
      {R"({"rating": 4.5})", false, [](const ReviewModel& r) { EXPECT_EQ(r.rating, 4); }},
      {R"({"user": [1]})", true},
      {R"({"user": "anon"})", true},
  });
  RatingModel rating;
  rating.rating = 4;
  RatingModel other;
  other.rating = 4;
  // Two ratings with the same value are still different, while a copy equals its source. Equality
  // therefore rests on something each new object gets for itself and a copy takes along.
  EXPECT_FALSE(rating == other);
  RatingModel copy = rating;
  EXPECT_TRUE(copy == rating);
  OrderPriceModel price;
  price.title = "£10";
  OrderPriceModel renamed = price;
  renamed.title = "£20";
  EXPECT_FALSE(price == renamed);
}

// The image names expected for one brand text: icon is the answer for brandIconName(false),
// cardFaceIcon the one for brandIconName(true).
struct BrandCase {
  const char* brand;
  const char* icon;
  const char* cardFaceIcon;
  const char* layer;
};

// "Visa" must match exactly: other capitals or a trailing space give the general icon. "Maestro"
// is found anywhere in the text, though case still counts, and it wins over Mastercard when both
// words occur. Only Visa and Discover have a different icon on the card face, and unknown brands
// fall back to visa-layer.
TEST(CardModel, BrandImageNames) {
  const BrandCase cases[] = {
      {"Visa", "visa-card-icon", "ic_visa", "visa-layer"},
      {"visa", "ic_cardpay", "ic_cardpay", "visa-layer"},
      {"VISA", "ic_cardpay", "ic_cardpay", "visa-layer"},
      {"Visa ", "ic_cardpay", "ic_cardpay", "visa-layer"},
      {"American Express", "american_express", "american_express", "discover-layer"},
      {"Maestro", "ic_maestro", "ic_maestro", "maestro-layer"},
      {"UK Maestro Debit", "ic_maestro", "ic_maestro", "maestro-layer"},
      {"MAESTRO", "ic_cardpay", "ic_cardpay", "visa-layer"},
      {"Mastercard Maestro", "ic_maestro", "ic_maestro", "maestro-layer"},
      {"Mastercard", "ic_master", "ic_master", "master-layer"},
      {"Discover", "ic_discover", "discover-white", "discover-layer"},
      {"Diners Club", "diners-club", "diners-club", "visa-layer"},
      {"", "ic_cardpay", "ic_cardpay", "visa-layer"},
      {"JCB", "ic_cardpay", "ic_cardpay", "visa-layer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.brand);
    CardModel card;
    card.cardBrand = c.brand;
    EXPECT_EQ(card.brandIconName(false), c.icon);
    EXPECT_EQ(card.brandIconName(true), c.cardFaceIcon);
    EXPECT_EQ(card.brandLayerImageName(), c.layer);
  }
}

TEST(CardModel, EqualityCoversEveryField) {
  const char* json = R"({"id": 1, "card_brand": "Visa", "exp_month": "07", "exp_year": 2027.0, "is_defeault_card": 1})";
  auto a = decodeRecord<CardModel>(Json::parse(json));
  auto b = decodeRecord<CardModel>(Json::parse(json));
  EXPECT_TRUE(a == b);
  EXPECT_EQ(a.expMonth, 7);
  EXPECT_EQ(a.expYear, 2027);
  // The JSON holds 1 under "is_defeault_card", but that key is not read and the field keeps 0. The
  // next step therefore sets it by hand to make the two cards differ.
  EXPECT_EQ(a.isDefeaultCard, 0);
  b.isDefeaultCard = 1;
  EXPECT_FALSE(a == b);
  b = a;
  // The two names spell the same é differently, as e plus a combining accent and as one character.
  // They must compare equal, so a plain byte comparison would not do.
  b.customerName = "Jose\u0301";
  a.customerName = "Jos\u00e9";
  EXPECT_TRUE(a == b);
}

// AddressModel keeps the position as text and turns JSON numbers into it, while PostCodeModel
// keeps numbers and turns text into them, with 0 for text such as "n/a". The charge comes from
// "deliveryCharge"; the 9 under "delivery_charge" has no effect.
TEST(AddressRecords, PositionAsTextOrAsNumbers) {
  runDecodeCases<AddressModel>({
      {R"({"latitude": 52.4862, "longitude": -1.8904, "deliveryCharge": "2.50", "delivery_charge": 9})", false,
       [](const AddressModel& a) {
         EXPECT_EQ(a.latitude, "52.4862");
         EXPECT_EQ(a.longitude, "-1.8904");
         EXPECT_EQ(a.deliveryCharge, 2.5);
         EXPECT_EQ(a.deliveryStatus, "");
         Json encoded = encodeRecord(a);
         EXPECT_EQ(encoded["latitude"], "52.4862");
       }},
  });
  runDecodeCases<PostCodeModel>({
      {R"({"latitude": "52.48", "longitude": "n/a"})", false,
       [](const PostCodeModel& p) {
         EXPECT_EQ(p.latitude, 52.48);
         EXPECT_EQ(p.longitude, 0.0);
       }},
  });
}

// The same bad value, "n/a" for the restaurant, is replaced by a default restaurant with status
// "0" in a reservation, but fails a favourite.
TEST(ReservationAndFavourite, RestaurantIsDroppedOrFails) {
  runDecodeCases<ReservationModel>({
      {R"({"guest_count": "4", "restaurant_id": 12, "booking_id": true, "restaurant": "n/a"})", false,
       [](const ReservationModel& r) {
         EXPECT_EQ(r.guestCount, 4);
         EXPECT_EQ(r.restaurantId, "12");
         EXPECT_EQ(r.bookingId, "true");
         EXPECT_EQ(r.restaurant.status, "0");
       }},
      {R"({"guest_count": "four", "restaurant": [], "status": null})", false,
       [](const ReservationModel& r) {
         EXPECT_EQ(r.guestCount, 0);
         EXPECT_EQ(r.status, "");
       }},
  });
  ReservationModel previous;
  previous.isPrevious = true;
  // isPrevious does not survive the round trip, so whoever decodes a reservation has to set it
  // again.
  EXPECT_FALSE(decodeRecord<ReservationModel>(encodeRecord(previous)).isPrevious);

  runDecodeCases<FavoriteRestaurantModel>({
      {R"({"restaurant": null, "order_count": "7"})", false,
       [](const FavoriteRestaurantModel& f) {
         EXPECT_EQ(f.restaurant.status, "0");
         EXPECT_EQ(f.orderCount, 7);
       }},
      {R"({"order_count": 7.9})", false, [](const FavoriteRestaurantModel& f) { EXPECT_EQ(f.orderCount, 7); }},
      {R"({"order_count": true})", false, [](const FavoriteRestaurantModel& f) { EXPECT_EQ(f.orderCount, 1); }},
      {R"({"restaurant": "n/a"})", true},
  });
  Json favourite = Json::parse(R"({"order_count": 2})");
  // The JSON has no id, and decoding it twice gives two different ids, so a favourite's id cannot
  // be used to recognise it after a reload.
  EXPECT_NE(decodeRecord<FavoriteRestaurantModel>(favourite).id, decodeRecord<FavoriteRestaurantModel>(favourite).id);
}

TEST(NotificationAndChat, NestedUserAndRequiredRestaurant) {
  runDecodeCases<NotificationModel>({
      {R"({"user": null, "restaurant_id": 5})", false,
       [](const NotificationModel& n) {
         EXPECT_EQ(n.user.id, 0);
         EXPECT_EQ(n.restaurantId, 0);
       }},
      {R"({"user": "x"})", true},
      {R"({"user": [1]})", true},
      {R"({"user": {"image": "a", "image_url": "b", "wallet_amount": 12.75, "email_verify": 1, "phone_verify": true}})",
       false,
       [](const NotificationModel& n) {
         EXPECT_EQ(n.user.image, "a");
         EXPECT_EQ(n.user.imageURL, "b");
         // This nested user converts differently from UserModel: 12.75 is cut to the whole number
         // 12, and the two verify flags are kept as text, "1" and "true".
         EXPECT_EQ(n.user.walletAmount, 12);
         EXPECT_EQ(n.user.emailVerify, "1");
         EXPECT_EQ(n.user.phoneVerify, "true");
       }},
  });
  // The restaurant is required here. An empty object is enough, but null fails the thread, unlike
  // the null user of a notification. The unread count comes from "unread_count_restaurant", so the
  // 9 under "unread_count" is ignored.
  runDecodeCases<RestaurantChatList>({
      {R"({"restaurant": {}})", false,
       [](const RestaurantChatList& t) {
         EXPECT_EQ(t.id, 0);
         EXPECT_EQ(t.restaurantId, "");
       }},
      {R"({"restaurant": null})", true},
      {R"({"restaurant": "x"})", true},
      {R"({"restaurant": {}, "restaurant_id": 12, "unread_count_restaurant": "3", "unread_count": 9})", false,
       [](const RestaurantChatList& t) {
         EXPECT_EQ(t.restaurantId, "12");
         EXPECT_EQ(t.unreadCount, 3);
       }},
  });
  runDecodeCases<ChatMessageModel>({
      {R"({"is_attach": true})", false, [](const ChatMessageModel& m) { EXPECT_EQ(m.isAttach, 1); }},
  });
  // The order picker's orders answer.
  runDecodeCases<OrderDataModel>({
      {R"({"id": "42"})", false,
       [](const OrderDataModel& o) {
         EXPECT_EQ(o.id, 42);
         EXPECT_TRUE(o.data.empty());
       }},
      {R"({"id": 7.9, "data": [{"id": 5046, "order_number": "YB1"}, {"id": "5047"}]})", false,
       [](const OrderDataModel& o) {
         EXPECT_EQ(o.id, 7);
         // Has to stop the check when the size is wrong, because the lines after it index both
         // elements.
         ASSERT_EQ(o.data.size(), 2u);
         EXPECT_EQ(o.data[0].orderNo, "YB1");
         EXPECT_EQ(o.data[1].id, 5047);
       }},
      {R"({"id": true, "data": null})", false,
       [](const OrderDataModel& o) {
         EXPECT_EQ(o.id, 1);
         EXPECT_TRUE(o.data.empty());
       }},
      {R"({"id": "x"})", false, [](const OrderDataModel& o) { EXPECT_EQ(o.id, 0); }},
      {R"({"data": [{"id": 1}, 5]})", true},
      {R"({"data": "none"})", true},
      {R"([{"id": 1}])", true},
  });
}

// One bad element is enough to lose the list: the valid question before the 5 is dropped with it.
// The other members, name and id, are still read.
TEST(HelpRecords, BrokenQuestionListEmptiesOnlyTheList) {
  runDecodeCases<HelpModel>({
      {R"({"account_answer": [{"question": "Q", "answer": "A", "id": "3"}]})", false,
       [](const HelpModel& h) {
         ASSERT_EQ(h.accountAnswer.size(), 1u);
         EXPECT_EQ(h.accountAnswer[0]->id, 3);
       }},
      {R"({"name": "Orders", "id": 2, "account_answer": [{"question": "Q"}, 5]})", false,
       [](const HelpModel& h) {
         EXPECT_TRUE(h.accountAnswer.empty());
         EXPECT_EQ(h.name, "Orders");
         EXPECT_EQ(h.id, 2);
       }},
  });
  // A data value that is no list gives an empty one instead of failing, and a number or a false in
  // a question becomes its text.
  runDecodeCases<FQAModel>({
      {R"({"data": "none"})", false, [](const FQAModel& f) { EXPECT_TRUE(f.data.empty()); }},
      {R"({"data": [{"question": 42, "answer": false}]})", false,
       [](const FQAModel& f) {
         EXPECT_EQ(f.data[0].question, "42");
         EXPECT_EQ(f.data[0].answer, "false");
       }},
  });
}

}  // namespace account_record_tests
}  // namespace yumbora
