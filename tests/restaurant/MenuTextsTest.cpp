// Offer cards, allergen badges and today's opening-hours line, each over a table of cases.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "network/StoredValues.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DateRegion.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "restaurant/ExploreMenuViewModel.h"

namespace yumbora::testing {
namespace menu_texts_test {

using Cards = std::vector<std::pair<std::string, std::string>>;

// Gives each test a user defaults file of its own, so a stored value such as the referral setting
// does not pass from one test to the next. There is no service: the tests put data into a model
// and call its build methods directly.
class MenuTextsTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::foundation::RunLoop::main().bindToCurrentThread();
    std::random_device random;
    // The random number keeps runs at the same time out of each other's folder.
    folder_ = std::filesystem::temp_directory_path() / ("yumbora-menu-texts-" + std::to_string(random()));
    std::filesystem::create_directories(folder_);
    // The folder is created first, because the defaults file is to live inside it.
    platform::foundation::UserDefaults::setStandardPath(folder_ / "defaults.sqlite");
  }
  void TearDown() override {
    // With an error code remove_all reports a failure instead of throwing, so a folder that cannot
    // be removed does not fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

private:
  std::filesystem::path folder_;
};

// Starts from an offer that is switched on and valid for pickup and delivery, so a case sets only
// the fields it is about. Without a change function the offer is returned as it stands.
OfferModel anOffer(std::function<void(OfferModel&)> change = nullptr) {
  OfferModel offer;
  offer.status = 1;
  offer.pickupType = 1;
  offer.deliveryType = 1;
  if (change) change(offer);
  return offer;
}

// The id matters as much as the name: offers refer to their dishes by id, and the card text then
// shows the name.
std::shared_ptr<RestaurantMenuModel> dish(std::int64_t id, const std::string& name) {
  auto item = std::make_shared<RestaurantMenuModel>();
  item->id = id;
  item->menuName = name;
  return item;
}

// Keeps title and description only. The id is new for each card, so it could not be compared with
// a fixed value, and the referral flag is checked separately.
Cards cardsOf(const ExploreMenuViewModel& model) {
  Cards cards;
  for (const auto& card : model.arrOfers.get()) cards.emplace_back(card.title, card.description);
  return cards;
}

struct OfferCase {
  const char* what;
  std::function<void(OfferAllModel&)> offers;
  Cards expected;
};

TEST_F(MenuTextsTest, OfferCardsFollowTheNineStepsInOrder) {
  // The description of an offer that is valid for both kinds of order and has neither a day nor an
  // end date.
  const std::string both = "This offer is only on pickup, delivery order";
  const std::vector<OfferCase> cases{
      {"multiple price, quantity 0 stays 0",
       [](OfferAllModel& o) { o.multiplePriceOffers = {anOffer([](OfferModel& m) { m.purchasePrice = 25; })}; },
       {{"Get 0 product free from selective products on purchase of £25", both}}},
      {"a half rounds to even",
       [](OfferAllModel& o) {
         // 12.5 is shown as 12, 12.6 as 13 and 12.4 as 12: only the exact half goes to the even
         // neighbour instead of up.
         o.multiplePriceOffers = {anOffer([](OfferModel& m) {
                                    m.offerQty = 1;
                                    m.purchasePrice = 12.5;
                                  }),
                                  anOffer([](OfferModel& m) { m.purchasePrice = 12.6; }),
                                  anOffer([](OfferModel& m) { m.purchasePrice = 12.4; })};
       },
       {{"Get 1 product free from selective products on purchase of £12", both},
        {"Get 0 product free from selective products on purchase of £13", both},
        {"Get 0 product free from selective products on purchase of £12", both}}},
      {"day offers: money off or per cent off",
       [](OfferAllModel& o) {
         // The same amount 5 reads as £5 for type "0" and as 5% for "percentage". Each offer also
         // switches one kind of order off, and the description then names only the other: pickup 0
         // leaves "delivery order".
         o.dayOffers = {anOffer([](OfferModel& m) {
                          m.dayOfferType = "0";
                          m.offerAmount = 5;
                          m.purchasePrice = 20;
                          m.day = "friday";
                          m.pickupType = 0;
                        }),
                        anOffer([](OfferModel& m) {
                          m.dayOfferType = "percentage";
                          m.offerAmount = 5;
                          m.purchasePrice = 20;
                          m.day = "friday";
                          m.deliveryType = 0;
                        })};
       },
       {{"£5 discount on purchase of £20", "This offer is only on delivery order and available on friday"},
        {"5% discount on purchase of £20", "This offer is only on pickup order and available on friday"}}},
      {"dine-in only and switched-off offers give nothing",
       [](OfferAllModel& o) {
         // This offer is switched on, but dine-in alone does not earn a card; pickup or delivery
         // has to be on as well.
         o.multiplePriceOffers = {anOffer([](OfferModel& m) {
                                    m.pickupType = 0;
                                    m.deliveryType = 0;
                                    m.dineInType = 1;
                                  }),
                                  anOffer([](OfferModel& m) { m.status = 0; })};
         // The flat offer has its "y" and both figures, so the status 2 alone keeps the card away:
         // only 1 counts as on in these cases.
         o.offers = {anOffer([](OfferModel& m) {
           m.status = 2;
           m.normal = "y";
           m.normalPercentage = 10;
           m.normalPrice = 15;
         })};
       },
       {}},
      {"free products: free side first, quantities at least one, menu id required",
       [](OfferAllModel& o) {
         // Dish 2 is given free and dish 1 has to be bought, so the card says "1 Coke free on 2
         // Pizza". The unset free quantity becomes 1, unlike in the multiple price offers, where 0
         // stays 0. The second offer has no menu id and gives no card.
         o.dayProductOffers = {anOffer([](OfferModel& m) {
                                 m.offerId = 2;
                                 m.menuId = 1;
                                 m.productQty = 2;
                                 m.dayProduct = "wednesday";
                               }),
                               anOffer([](OfferModel& m) { m.offerId = 2; })};
         // With neither quantity set both sides read 1. The end date is shown just as it is
         // stored. Dish 99 is not on the menu, so the second offer adds nothing.
         o.productOffers = {anOffer([](OfferModel& m) {
                              m.offerId = 2;
                              m.menuId = 1;
                              m.offerTo = "2027-12-31";
                            }),
                            anOffer([](OfferModel& m) {
                              m.offerId = 99;
                              m.menuId = 1;
                            })};
       },
       {{"1 Coke free on 2 Pizza", "This offer is only on pickup, delivery order and on wednesday"},
        {"1 Coke free on 1 Pizza", "This offer is only on pickup, delivery order, Offer ends 2027-12-31"}}},
      {"price offers: an item not on the menu adds no card",
       [](OfferAllModel& o) {
         // The second offer names no dish and adds no card, although its price is set.
         o.dayPriceOffers = {anOffer([](OfferModel& m) {
                               m.offerId = 2;
                               m.purchasePrice = 30;
                               m.day = "saturday";
                             }),
                             anOffer([](OfferModel& m) { m.purchasePrice = 30; })};
         // These cards come after the day ones. 18.6 is shown as £19, and dish 404 is not on the
         // menu, so its offer is left out.
         o.priceOffers = {anOffer([](OfferModel& m) {
                            m.offerId = 1;
                            m.offerQty = 2;
                            m.purchasePrice = 18.6;
                            m.offerTo = "2027-01-31";
                          }),
                          anOffer([](OfferModel& m) { m.offerId = 404; })};
       },
       {{"1 Coke free on purchase of £30", "This offer is only on pickup, delivery order and on saturday"},
        {"2 Pizza free on purchase of £19", "This offer is only on pickup, delivery order, Offer ends 2027-01-31"}}},
      {"flat offers want normal y in any case and both figures",
       [](OfferAllModel& o) {
         auto flat = [](const char* normal, double percentage, double price) {
           return anOffer([=](OfferModel& m) {
             m.normal = normal;
             m.normalPercentage = percentage;
             m.normalPrice = price;
           });
         };
         // Five offers give two cards. "Y" passes, "Yes" is not "y", and a percentage or a price
         // of 0 drops the card. In the last one both halves go to the even number: 12.5 becomes 12
         // and 9.5 becomes 10.
         o.offers = {flat("Y", 10, 15), flat("Yes", 10, 15), flat("y", 0, 15), flat("y", 10, 0), flat("y", 12.5, 9.5)};
       },
       {{"FLAT 10% OFF",
         "Get 10% OFF on your next purchase. Offer application on minimum purchase of £15 and delivery orders and "
         "pickup orders"},
        {"FLAT 12% OFF",
         "Get 12% OFF on your next purchase. Offer application on minimum purchase of £10 and delivery orders and "
         "pickup orders"}}},
  };
  for (const auto& c : cases) {
    auto model = ExploreMenuViewModel::make();
    // The cards take dish names from the categories, so these have to be set before
    // buildOfferCards runs. Pizza is 1 and Coke is 2; other ids in the cases are meant to find
    // nothing.
    model->arrCategories = {std::make_shared<CategoryModels>(
        "Mains", 1, std::vector<std::shared_ptr<RestaurantMenuModel>>{dish(1, "Pizza"), dish(2, "Coke")})};
    OfferAllModel offers;
    c.offers(offers);
    model->offerData = offers;
    model->buildOfferCards();
    EXPECT_EQ(cardsOf(*model), c.expected) << c.what;
    // No referral setting is stored in this test, so no card may carry the mark that opens the
    // rewards.
    for (const auto& card : model->arrOfers.get()) EXPECT_FALSE(card.isRecommendOffer) << c.what;
  }
}

TEST_F(MenuTextsTest, LoyaltyAndReferralCardsComeLastOnTheirExactYes) {
  struct Case {
    const char* reward;
    // Empty means that no referral setting is stored at all, which is a different case from a
    // stored one with another text.
    std::optional<const char*> referral;
    Cards expected;
  };
  const std::pair<std::string, std::string> loyalty{"Earn loyalty points", "Earn loyalty points on your order."};
  const std::pair<std::string, std::string> referral{
      "Recommend a friend", "Receive loyalty points when you recommend a friend and they place an order with us."};
  // Each card needs exactly "Yes" in its own setting: "yes", "YES" or a space in front gives no
  // card. The two do not depend on each other, so either can appear alone, and the loyalty card
  // comes first when both do.
  for (const auto& c : std::vector<Case>{{"Yes", "Yes", {loyalty, referral}},
                                         {"yes", "Yes", {referral}},
                                         {" Yes", std::nullopt, {}},
                                         {"Yes", "YES", {loyalty}},
                                         {"", "Invite a friend", {}}}) {
    // Both branches write, because the setting of the row before would otherwise still be stored.
    if (c.referral)
      StoredValues::setSiteReferral(ReferralSettingsModel{*c.referral});
    else
      StoredValues::setSiteReferral(std::nullopt);
    auto model = ExploreMenuViewModel::make();
    RestaurantDetailModel restaurant;
    restaurant.rewardOption = c.reward;
    model->restanrantData = restaurant;
    model->buildOfferCards();
    EXPECT_EQ(cardsOf(*model), c.expected) << c.reward;
    const auto& cards = model->arrOfers.get();
    for (std::size_t i = 0; i < cards.size(); ++i)
      EXPECT_EQ(cards[i].isRecommendOffer, cards[i].title == "Recommend a friend");
  }
  // The last row left another text in the setting, so it is put back for both cards to appear.
  StoredValues::setSiteReferral(ReferralSettingsModel{"Yes"});
  auto model = ExploreMenuViewModel::make();
  RestaurantDetailModel restaurant;
  restaurant.rewardOption = "Yes";
  model->restanrantData = restaurant;
  model->buildOfferCards();
  // The method appends and does not empty the list first, so two runs give 2 + 2 = 4 cards, with
  // the second loyalty card at index 2. Callers that want one set have to run it once per model.
  model->buildOfferCards();
  ASSERT_EQ(model->arrOfers.get().size(), 4u) << "a second run appends a second set";
  EXPECT_EQ(model->arrOfers.get()[2].title, "Earn loyalty points");
  EXPECT_NE(model->arrOfers.get()[0].id, model->arrOfers.get()[2].id) << "each card is a new identity";
}

TEST_F(MenuTextsTest, AllergenBadgesFollowTheTableOrderOncePerName) {
  struct Case {
    std::vector<std::string> allergies;
    std::vector<std::pair<std::string, std::string>> badges;
  };
  // The order comes from the model's own table and not from the restaurant: Eggs before Halal
  // comes out as Halal before Eggs. Names have to match exactly, so small letters, a space at the
  // end or two spaces in "Sulphur  dioxide" give no badge, and neither does "Mustard". A name
  // listed twice gives one badge.
  for (const auto& c : std::vector<Case>{
           {{"Eggs", "Halal"}, {{"Halal", "halal"}, {"Eggs", "egg"}}},
           {{"halal", "Halal ", "Mustard", "Sulphur  dioxide"}, {}},
           {{"Nuts", "Nuts"}, {{"Nuts", "nut"}}},
           {{"Sulphites", "Sulphur dioxide", "Fish", "Molluscs", "Crustaceans", "Dairy", "Gluten", "Vegetarian",
             "Vegan"},
            {{"Vegan", "vagan"},
             {"Vegetarian", "vegetarian"},
             {"Gluten", "gluten"},
             {"Dairy", "milk"},
             {"Crustaceans", "crab"},
             {"Molluscs", "shellfish"},
             {"Fish", "fish"},
             {"Sulphur dioxide", "so2"},
             {"Sulphites", "lab"}}},
           {{}, {}},
       }) {
    auto model = ExploreMenuViewModel::make();
    RestaurantDetailModel restaurant;
    restaurant.allergies = c.allergies;
    model->restanrantData = restaurant;
    // Unlike the offer cards, the badges replace the earlier ones, so a second run has to give the
    // same list and not a doubled one.
    for (int run = 0; run < 2; ++run) {
      model->buildAllergenCells();
      std::vector<std::pair<std::string, std::string>> badges;
      for (const auto& badge : model->arrAllergies.get()) badges.emplace_back(badge.title, badge.imgName);
      EXPECT_EQ(badges, c.badges) << "run " << run;
    }
  }
}

// Gives Monday and Friday the same hours, in the order first opening, first closing, second
// opening, second closing. Tuesday gets hours of its own, so "09:00 AM - 05:00 PM" in a result
// shows that Tuesday was picked.
RestaurantDetailModel hoursOn(const std::string& fo, const std::string& fc, const std::string& so,
                              const std::string& sc, const std::string& status = "open") {
  RestaurantDetailModel r;
  r.mondayFirstOpentime = r.fridayFirstOpentime = fo;
  r.mondayFirstClosetime = r.fridayFirstClosetime = fc;
  r.mondaySecondOpentime = r.fridaySecondOpentime = so;
  r.mondaySecondClosetime = r.fridaySecondClosetime = sc;
  r.mondayStatus = r.fridayStatus = status;
  r.tuesdayFirstOpentime = "09:00 AM";
  r.tuesdayFirstClosetime = "05:00 PM";
  return r;
}

TEST_F(MenuTextsTest, TheOpeningLineIsTodaysHoursOnTheDevicesWeekday) {
  // 12:00 UTC on Monday 14 and Friday 18 December 2026.
  constexpr double kMondayNoon = 1797249600, kFridayNoon = 1797595200, kHour = 3600;
  struct Case {
    const char* what;
    // Seconds since the start of 1970 in UTC; the zone below decides which weekday that is on the
    // device.
    double moment;
    // The French and German cases make sure that the day is found whatever language the device
    // names it in.
    const char* locale;
    const char* zone;
    RestaurantDetailModel restaurant;
    const char* line;  // nullptr: left as it was
  };
  // A period counts as unset when both times are empty or both are exactly "12:00 PM", and it is
  // then left out; "12:00 pm" or a space in front is printed as a normal time. A period with one
  // time is still printed, as "11:00 AM - ". If both periods are unset the days differ: with an
  // empty first and a "12:00 PM" second period, Monday prints the second and Friday the first.
  const std::vector<Case> cases{
      {"two periods", kMondayNoon, "en_GB", "Europe/London", hoursOn("11:00 AM", "2:00 PM", "5:00 PM", "10:00 PM"),
       "11:00 AM - 2:00 PM, 5:00 PM - 10:00 PM"},
      {"second unset", kMondayNoon, "en_GB", "Europe/London", hoursOn("11:00 AM", "10:00 PM", "12:00 PM", "12:00 PM"),
       "11:00 AM - 10:00 PM"},
      {"first empty", kMondayNoon, "en_GB", "Europe/London", hoursOn("", "", "5:00 PM", "10:00 PM"),
       "5:00 PM - 10:00 PM"},
      {"half set", kMondayNoon, "en_GB", "Europe/London", hoursOn("11:00 AM", "", "", ""), "11:00 AM - "},
      {"all empty", kMondayNoon, "en_GB", "Europe/London", hoursOn("", "", "", ""), " - "},
      {"all placeholders", kFridayNoon, "en_GB", "Europe/London",
       hoursOn("12:00 PM", "12:00 PM", "12:00 PM", "12:00 PM"), "12:00 PM - 12:00 PM"},
      {"Monday: both unset gives the second", kMondayNoon, "en_GB", "Europe/London",
       hoursOn("", "", "12:00 PM", "12:00 PM"), "12:00 PM - 12:00 PM"},
      {"Friday: both unset gives the first", kFridayNoon, "en_GB", "Europe/London",
       hoursOn("", "", "12:00 PM", "12:00 PM"), " - "},
      {"placeholder in small letters is a time", kMondayNoon, "en_GB", "Europe/London",
       hoursOn("11:00 AM", "2:00 PM", "12:00 pm", " 12:00 PM"), "11:00 AM - 2:00 PM, 12:00 pm -  12:00 PM"},
      {"closed day in capitals", kMondayNoon, "en_GB", "Europe/London", hoursOn("1", "2", "3", "4", "CLOSE"), nullptr},
      {"closed with a d is open", kMondayNoon, "en_GB", "Europe/London", hoursOn("1", "2", "", "", "closed"), "1 - 2"},
      {"a French device finds its day too", kMondayNoon, "fr_FR", "Europe/Paris", hoursOn("1", "2", "", ""), "1 - 2"},
      {"a German device on a Friday", kFridayNoon, "de_DE", "Europe/Berlin", hoursOn("1", "2", "", ""), "1 - 2"},
      {"late Monday in London is Tuesday in Tokyo", kMondayNoon + 11 * kHour, "en_GB", "Asia/Tokyo",
       hoursOn("1", "2", "", ""), "09:00 AM - 05:00 PM"},
      {"early Tuesday in Tokyo is Monday in London", kMondayNoon + 11 * kHour, "en_GB", "Europe/London",
       hoursOn("1", "2", "", ""), "1 - 2"},
      {"an American device names days in English too", kMondayNoon, "en_US", "America/New_York",
       hoursOn("1", "2", "", ""), "1 - 2"},
  };
  for (const auto& c : cases) {
    // Clock and region have to be in place before updateOpeningState, which takes the weekday from
    // them, and they last for one round. Noon UTC plus 11 hours is 23:00 on Monday in London but
    // already 08:00 on Tuesday in Tokyo, so the same moment gives different hours.
    platform::foundation::ScopedNow now(platform::foundation::Date(c.moment));
    platform::foundation::ScopedDeviceRegion region(c.locale, c.zone);
    auto model = ExploreMenuViewModel::make();
    // A text set beforehand shows whether the line was written at all. The status "CLOSE" leaves
    // it in place, while "closed" is not taken as that word and the hours are shown.
    model->lblTimer = "earlier";
    model->restanrantData = c.restaurant;
    model->updateOpeningState();
    EXPECT_EQ(model->lblTimer.get(), c.line ? c.line : "earlier") << c.what;
  }
}

}  // namespace menu_texts_test
}  // namespace yumbora::testing
