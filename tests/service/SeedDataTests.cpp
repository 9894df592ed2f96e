// The demo town as the service seeds it, held to the rules a real service's records keep: an order's times,
// statuses, points, lines and totals agree; dishes, cards, dine-in visits, bookings, offers and ratings read as a
// diner would believe them.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <regex>
#include <set>

#include "ServiceFixture.h"
#include "service/Database.h"
#include "service/Seeder.h"
#include "service/Store.h"

namespace standin::testing {
namespace seed_data_tests {

using Faults = std::vector<std::string>;

// The seed, loaded into a fresh store as the service loads it on its first start.
class SeededTown {
public:
  // The tables must exist before the Store is used, and the Store before the Seeder fills it. That
  // is why `store_` is a pointer set in the body and not in the initialiser list.
  SeededTown() : db_(folder_.path() / "seed.sqlite") {
    Store::createTables(db_);
    store_ = std::make_unique<Store>(db_);
    Seeder(*store_, Service::defaultSeedDir(), 1000).seed();
  }
  std::vector<Json> records(std::string_view kind) { return store_->records(kind); }
  std::optional<Json> record(std::string_view kind, std::int64_t id) { return store_->record(kind, id); }

private:
  // Members are destroyed in reverse order: the store goes before the database it uses, and the
  // database closes before its folder goes. Keep the declarations in this order.
  TempFolder folder_;
  Database db_;
  std::unique_ptr<Store> store_;
};

// Gives a string without its quotes and other values as JSON text, so 5 reads "5". A missing key
// reads "", but a null reads "null" and so does not count as empty.
std::string text(const Json& record, const char* key) {
  auto found = record.find(key);
  if (found == record.end()) return "";
  return found->is_string() ? found->get<std::string>() : found->dump();
}

// Amounts may be stored as numbers or as strings: 12.5 and "12.50" both give 12.5. A missing key,
// a null or text that does not start with a number gives 0, so an absent charge adds nothing to a
// total.
double number(const Json& record, const char* key) {
  auto found = record.find(key);
  if (found == record.end()) return 0;
  if (found->is_number()) return found->get<double>();
  if (found->is_string()) return std::atof(found->get<std::string>().c_str());
  return 0;
}

// Cuts the fraction off and does not round, so 4.9 gives 4. A missing id reads 0.
std::int64_t whole(const Json& record, const char* key) { return static_cast<std::int64_t>(number(record, key)); }

std::string nameOf(const Json& record) { return "#" + std::to_string(whole(record, "id")); }

// Splits a comma-separated list of ids. The comma added at the end flushes the last id, so "1,
// 3,5" gives 1, 3 and 5. Spaces are dropped, empty entries skipped, and a repeated id is kept
// once.
std::set<std::string> cuisinesOf(const Json& restaurant) {
  std::set<std::string> ids;
  std::string list = text(restaurant, "restaurant_cuisine");
  std::string id;
  for (char c : list + ",") {
    if (c == ',') {
      if (!id.empty()) ids.insert(id);
      id.clear();
    } else if (c != ' ') {
      id += c;
    }
  }
  return ids;
}

// Compared exactly, capitals and spaces included.
const std::set<std::string> kOrderStatuses{"Pending", "Accepted", "Waiting", "Driver Accepted", "Delivered", "Failed"};

// Only a missing or empty estimate is a fault; its wording is not checked.
Faults ordersCarryTheKitchensEstimate(SeededTown& town) {
  Faults faults;
  for (const auto& order : town.records("order"))
    if (text(order, "preparation").empty()) faults.push_back(nameOf(order) + " has no preparation");
  return faults;
}

// The whole text must match: "07:05 PM" passes, while "7:05 PM" and "13:00 PM" are faults.
Faults deliveryTimesAreTwelveHourClockTimes(SeededTown& town) {
  // The form the app itself sends for an order placed as soon as possible.
  const std::regex clock("(0[1-9]|1[0-2]):[0-5][0-9] (AM|PM)");
  Faults faults;
  for (const auto& order : town.records("order"))
    if (!std::regex_match(text(order, "delivery_time"), clock))
      faults.push_back(nameOf(order) + " delivery_time " + text(order, "delivery_time"));
  return faults;
}

Faults statusesAreTheServicesOwn(SeededTown& town) {
  Faults faults;
  for (const auto& order : town.records("order")) {
    const auto status = text(order, "status");
    if (!kOrderStatuses.contains(status)) faults.push_back(nameOf(order) + " status " + status);
    // A collection may have the other statuses, but no driver can have accepted it.
    if (text(order, "order_type") == "pickup" && status == "Driver Accepted")
      faults.push_back(nameOf(order) + " is a collection with a driver");
  }
  return faults;
}

// Points are compared as text, so a sub total of 18.75 must earn exactly "18", and a failed order
// must have an empty or missing order_point, not "0". Orders that have not failed need their
// points whatever their status, Pending included.
Faults failedOrdersEarnNothingAndSayWhy(SeededTown& town) {
  Faults faults;
  for (const auto& order : town.records("order")) {
    const bool failed = text(order, "status") == "Failed";
    // No points, so the receipt shows no points line; otherwise the whole pounds of the sub total.
    const auto earned = failed
                            ? std::string()
                            : std::to_string(static_cast<std::int64_t>(std::floor(number(order, "order_sub_total"))));
    if (text(order, "order_point") != earned)
      faults.push_back(nameOf(order) + " earns \"" + text(order, "order_point") + "\"");
    // The two sides are equal in both bad cases: a failed order without a reason, and an order
    // with a reason that did not fail.
    if (failed == text(order, "failed_reason").empty())
      faults.push_back(nameOf(order) + " failed_reason \"" + text(order, "failed_reason") + "\"");
  }
  return faults;
}

// Checks two sums: the basket lines against the sub total, then the sub total with its charges and
// deductions against the grand total. Each order must have "cart_view" and "surcharges", even if
// empty, because reading a missing key from a const Json is not allowed.
Faults totalsAddUpAsTheServiceWorksThemOut(SeededTown& town) {
  Faults faults;
  for (const auto& order : town.records("order")) {
    double lines = 0;
    for (const auto& line : order["cart_view"]) lines += number(line, "total_price");
    double surcharges = 0;
    for (const auto& surcharge : order["surcharges"]) surcharges += number(surcharge, "surcharge_amount");
    const double total = number(order, "order_sub_total") + number(order, "service_charge") +
                         number(order, "tax_amount") + number(order, "driver_tip") + number(order, "delivery_charge") -
                         number(order, "voucher_amount") - number(order, "offer_amount") -
                         number(order, "reward_offer") + surcharges;
    // Half a penny of tolerance absorbs the rounding of binary fractions, yet still catches a
    // difference of one penny.
    if (std::abs(lines - number(order, "order_sub_total")) > 0.005)
      faults.push_back(nameOf(order) + " lines add to " + std::to_string(lines));
    // Deductions cannot take an order below zero: 20.00 with 2.00 delivery and a 25.00 voucher
    // works out at -3.00, so the grand total must be 0.
    if (std::abs(std::max(total, 0.0) - number(order, "order_grand_total")) > 0.005)
      faults.push_back(nameOf(order) + " total should be " + std::to_string(total));
  }
  return faults;
}

// Looks up the dish of each basket line by its menu_id and compares the line with it. The dish
// must belong to the order's restaurant.
Faults linesNameTheDishAndTheVariantChosen(SeededTown& town) {
  Faults faults;
  for (const auto& order : town.records("order"))
    for (const auto& line : order["cart_view"]) {
      auto dish = town.record("menu", whole(line, "menu_id"));
      if (!dish || whole(*dish, "restaurant_id") != whole(order, "restaurant_id")) {
        faults.push_back(nameOf(order) + " sells a dish of another restaurant");
        // With no dish, or one from another restaurant, comparing names and variants would only
        // add misleading faults.
        continue;
      }
      if (text(line, "menu_name") != text(*dish, "menu_name"))
        faults.push_back(nameOf(order) + " calls " + text(*dish, "menu_name") + " " + text(line, "menu_name"));
      // A line names the variant chosen, and a dish of one variant offered no choice to name.
      const auto& variants = (*dish)["variants"];
      // The key is spelt this way in the order records, so a change of spelling has to be made on
      // both sides.
      const std::string named = text(line, "varaint");
      bool known = false;
      for (const auto& variant : variants) known = known || text(variant, "sub_name") == named;
      // With fewer than two variants the line must name none. With more, the name must be one of
      // them: for Small and Large, "Large" passes, while "Medium" and an empty name are faults.
      if (variants.size() < 2 ? !named.empty() : !known) faults.push_back(nameOf(order) + " variant " + named);
    }
  return faults;
}

// Looks through the three lists where a dish can keep variants, skipping a list that is missing or
// not an array. The comparison is exact, so a sub_name that merely contains the dish's name
// passes.
Faults variantsAreSizesOrStylesNotTheDish(SeededTown& town) {
  Faults faults;
  for (const auto& dish : town.records("menu"))
    for (const char* list : {"variants", "menu_details", "dinein_menu_details"})
      if (dish.contains(list) && dish[list].is_array())
        for (const auto& variant : dish[list])
          if (text(variant, "sub_name") == text(dish, "menu_name"))
            faults.push_back(nameOf(dish) + " " + list + " " + text(dish, "menu_name"));
  return faults;
}

// A dish on a menu has no line total: the basket prices a line from its variant, and a total carried over would
// stand for a unit price the menu never sends.
Faults dishesCarryNoLineTotal(SeededTown& town) {
  Faults faults;
  for (const auto& dish : town.records("menu"))
    if (dish.contains("total_price") && dish["total_price"].is_number() && dish["total_price"].get<double>() != 0)
      faults.push_back(nameOf(dish) + " total_price " + dish["total_price"].dump());
  return faults;
}

// Order types other than "pickup" are treated as deliveries, and the restaurant's matching field
// must be exactly "yes". The checks after that apply to collections only.
Faults ordersAreOfATypeTheRestaurantTakes(SeededTown& town) {
  Faults faults;
  for (const auto& order : town.records("order")) {
    auto restaurant = town.record("restaurant", whole(order, "restaurant_id"));
    if (!restaurant) {
      faults.push_back(nameOf(order) + " has no restaurant");
      // Without its restaurant there is nothing to hold the order against, so its remaining checks
      // are skipped.
      continue;
    }
    const bool pickup = text(order, "order_type") == "pickup";
    if (text(*restaurant, pickup ? "restaurant_pickup" : "restaurant_delivery") != "yes")
      faults.push_back(nameOf(order) + " is a " + text(order, "order_type") + " the restaurant does not do");
    if (!pickup) continue;
    // A collection has nowhere to be delivered, so no address, driver or doorstep.
    if (!text(order, "address").empty()) faults.push_back(nameOf(order) + " is a collection with an address");
    if (number(order, "delivery_charge") != 0 || number(order, "driver_tip") != 0)
      faults.push_back(nameOf(order) + " is a collection with a delivery charge or tip");
    // A plain search for lower-case text, so "doorstep" and "doorbell" are caught as well.
    for (const char* doorstep : {"door", "bell"})
      if (text(order, "order_description").find(doorstep) != std::string::npos)
        faults.push_back(nameOf(order) + " is a collection noting \"" + text(order, "order_description") + "\"");
  }
  return faults;
}

// Checks the stored form of a card, four bare digits without the asterisks a saved card shows in
// the service's replies, and then the link between an order and the card that paid for it.
Faults cardsKeepTheLastFourDigitsAndOrdersNameTheDinersCard(SeededTown& town) {
  Faults faults;
  const std::regex lastFour("[0-9]{4}");
  for (const auto& card : town.records("card"))
    if (!std::regex_match(text(card, "card_number"), lastFour))
      faults.push_back(nameOf(card) + " card_number " + text(card, "card_number"));
  for (const auto& order : town.records("order")) {
    const bool byCard = text(order, "payment_method") == "stripe";
    // A card_id of 0, or none, means no card was named, so no lookup is made. An id that matches
    // no record also ends up as no card.
    auto card = whole(order, "card_id") ? town.record("card", whole(order, "card_id")) : std::nullopt;
    // An order paid by "stripe" must lead to an existing card, other orders must not, and a card
    // that is found must belong to the diner who ordered.
    if (byCard != card.has_value() || (card && whole(*card, "customer_id") != whole(order, "customer_id")))
      faults.push_back(nameOf(order) + " paid by " + text(order, "payment_method") + " with card " +
                       text(order, "card_id"));
  }
  return faults;
}

// Compares the oldest visit under way with the newest one that is over. Dates are compared as
// text, which gives the right order only while they are written year first with padded months and
// days.
Faults dineInVisitsUnderWayFollowThePastOnes(SeededTown& town) {
  // The statuses of the my-orders lists: a visit under way, and one that is over (a till's other statuses
  // show in neither).
  const std::set<std::int64_t> underWay{1, 2, 7, 12}, over{4, 5, 6, 10};
  Faults faults;
  // The starting values stand for "none found": "9999" sorts after real dates and the empty string
  // before them. If either kind of visit is missing, the rule therefore passes.
  std::string latestOver, earliestUnderWay = "9999";
  for (const auto& visit : town.records("dinein_order")) {
    const auto status = whole(visit, "order_status_id");
    const auto date = text(visit, "delivery_date");
    if (underWay.contains(status)) earliestUnderWay = std::min(earliestUnderWay, date);
    if (over.contains(status)) latestOver = std::max(latestOver, date);
  }
  // A visit under way on the same day as one that is over is allowed.
  if (earliestUnderWay < latestOver)
    faults.push_back("a visit under way on " + earliestUnderWay + " is older than one over on " + latestOver);
  return faults;
}

// The booking holds its own copy of the restaurant's name, which must equal the name in the
// restaurant's record exactly.
Faults bookingsNameARestaurantWithItsPicture(SeededTown& town) {
  Faults faults;
  for (const auto& booking : town.records("booking")) {
    auto restaurant = town.record("restaurant", whole(booking, "restaurant_id"));
    if (!restaurant || text(*restaurant, "restaurant_name") != text(booking, "restaurant_name")) {
      faults.push_back(nameOf(booking) + " names no such restaurant");
      continue;
    }
    // Only the first promotion counts as the picture. If the list is missing, empty or no array,
    // that is a fault too.
    const auto& promotions = (*restaurant)["promotions"];
    if (!promotions.is_array() || promotions.empty() || text(promotions.front(), "image_url").empty())
      faults.push_back(nameOf(booking) + " restaurant has no picture");
  }
  return faults;
}

// Works in two passes. The first collects the cuisines of each restaurant and checks them against
// the names it shows; the second compares the menus, which needs the cuisines of the other
// restaurants that sell the same dish.
Faults menusAreOfTheRestaurantsCuisine(SeededTown& town) {
  std::map<std::int64_t, std::set<std::string>> cuisines;
  std::map<std::string, std::set<std::int64_t>> sellers;
  std::map<std::int64_t, std::vector<std::string>> dishes;
  std::map<std::string, std::string> cuisineNames;
  for (const auto& cuisine : town.records("cuisine"))
    cuisineNames[std::to_string(whole(cuisine, "id"))] = text(cuisine, "cuisine_name");
  Faults faults;
  for (const auto& restaurant : town.records("restaurant")) {
    cuisines[whole(restaurant, "id")] = cuisinesOf(restaurant);
    std::vector<std::string> listed;
    for (const auto& id : cuisinesOf(restaurant)) {
      // The check has to come before the lookup below, because operator[] adds an empty name for
      // an unknown id.
      if (!cuisineNames.contains(id)) faults.push_back(nameOf(restaurant) + " has no cuisine " + id);
      listed.push_back(cuisineNames[id]);
    }
    std::vector<std::string> shown;
    for (const auto& name : restaurant["cuisine_list"]) shown.push_back(name.get<std::string>());
    // Both lists are sorted, so the order in which a restaurant shows its cuisines does not
    // matter, but a missing, extra or repeated name does.
    std::sort(listed.begin(), listed.end());
    std::sort(shown.begin(), shown.end());
    if (listed != shown) faults.push_back(nameOf(restaurant) + " cuisine_list disagrees with its cuisines");
  }
  // Dishes are matched across restaurants by exact name: `sellers` tells who sells a name,
  // `dishes` what a restaurant sells.
  for (const auto& dish : town.records("menu")) {
    sellers[text(dish, "menu_name")].insert(whole(dish, "restaurant_id"));
    dishes[whole(dish, "restaurant_id")].push_back(text(dish, "menu_name"));
  }
  // A menu mostly of dishes that only restaurants of other cuisines sell is another cuisine's menu.
  for (const auto& [restaurant, names] : dishes) {
    std::size_t foreign = 0;
    for (const auto& name : names) {
      bool alien = false;
      // One seller with no cuisine in common is enough to count the dish. Cuisines {1,3} and {3,5}
      // share 3, so that seller does not count; {1} and {5} share nothing, so it does. The
      // restaurant is among the sellers itself, which changes nothing as long as it has a cuisine.
      for (auto other : sellers[name]) {
        std::vector<std::string> shared;
        std::set_intersection(cuisines[restaurant].begin(), cuisines[restaurant].end(), cuisines[other].begin(),
                              cuisines[other].end(), std::back_inserter(shared));
        alien = alien || shared.empty();
      }
      foreign += alien ? 1 : 0;
    }
    // More than half is needed: 5 of 10 dishes pass, 6 of 10 are a fault. Doubling the count
    // avoids the rounding of an integer division.
    if (2 * foreign > names.size())
      faults.push_back("#" + std::to_string(restaurant) + " sells " + std::to_string(foreign) + " of " +
                       std::to_string(names.size()) + " dishes of other cuisines");
  }
  return faults;
}

// Works out the count and the mean from the reviews and compares them with the figures stored on
// the restaurant. Only reviews of status 1 count towards either.
Faults ratingsAndReviewCountsAgreeWithTheReviews(SeededTown& town) {
  std::map<std::int64_t, std::vector<double>> published;
  for (const auto& review : town.records("review"))
    if (whole(review, "status") == 1) published[whole(review, "restaurant_id")].push_back(number(review, "rating"));
  Faults faults;
  for (const auto& restaurant : town.records("restaurant")) {
    // A restaurant without published reviews gets an empty list here, so the division below is
    // guarded.
    const auto& ratings = published[whole(restaurant, "id")];
    double sum = 0;
    for (double rating : ratings) sum += rating;
    // Rounded to one decimal: ratings 4, 5 and 4 add to 13, and 130 / 3 = 43.33 rounds to 43,
    // which gives 4.3.
    const double mean = ratings.empty() ? 0 : std::round(10 * sum / static_cast<double>(ratings.size())) / 10;
    if (ratings.empty()) faults.push_back(nameOf(restaurant) + " has no reviews, so reads 0.0");
    // The tolerance covers only floating-point noise, so a stored 4.33 is a fault where the mean
    // is 4.3.
    if (whole(restaurant, "total_reviews") != static_cast<std::int64_t>(ratings.size()) ||
        std::abs(number(restaurant, "average_rating") - mean) > 0.001)
      faults.push_back(nameOf(restaurant) + " reads " + text(restaurant, "average_rating") + " from " +
                       text(restaurant, "total_reviews") + ", its reviews give " + std::to_string(mean) + " from " +
                       std::to_string(ratings.size()));
  }
  return faults;
}

// The id of an "offer_all" record is the restaurant's own id, which is how the offers are tied to
// a menu. The lists named below must be present in each record, even if empty.
Faults offersGiveSomethingOfTheirOwnMenu(SeededTown& town) {
  Faults faults;
  for (const auto& offers : town.records("offer_all")) {
    const auto restaurant = whole(offers, "id");
    // A missing menu_id reads as 0 and is looked up like any other id, so it is a fault unless
    // such a dish exists on this menu.
    auto ownDish = [&](std::int64_t id) {
      auto dish = town.record("menu", id);
      return dish && whole(*dish, "restaurant_id") == restaurant;
    };
    // The menu screen reads each of these as "Get N product free ...", or a dish free on another.
    for (const char* list : {"multiple_price_offers", "day_product_offers", "product_offers"})
      for (const auto& offer : offers[list]) {
        // Offers with another status are not held to the rules, here or in the second loop.
        if (whole(offer, "status") != 1) continue;
        if (whole(offer, "offer_qty") < 1) faults.push_back(nameOf(offers) + " " + list + " gives 0 products");
        // Offers in "multiple_price_offers" must give a quantity, but are not required to name a
        // dish.
        if (std::string(list) != "multiple_price_offers" && !ownDish(whole(offer, "menu_id")))
          faults.push_back(nameOf(offers) + " " + list + " names a dish not on its menu");
      }
    // These lists take money off, so they are judged by amount. Only "multiple_price_offers" is in
    // both loops and has to meet both sets of rules.
    for (const char* list : {"day_offers", "day_price_offers", "multiple_price_offers", "offers", "price_offers"})
      for (const auto& offer : offers[list]) {
        if (whole(offer, "status") != 1) continue;
        const auto mode = text(offer, "offer_mode");
        // The menu screen shows a day's percentage from "offer_amount", the basket takes "free_percentage".
        const double percentage = std::max(
            {number(offer, "free_percentage"), number(offer, "offer_amount"), number(offer, "normal_percentage")});
        // The largest of the three fields is judged, so an offer may fill in just one of them. 20
        // and 50 pass; 60 is a fault, and so is 0, which means that none was filled in.
        if (mode == "percentage" && !(percentage > 0 && percentage <= 50))
          faults.push_back(nameOf(offers) + " " + list + " takes " + std::to_string(percentage) + "%");
        // The reduction must be above zero and below the purchase price it depends on: 5 off 20
        // passes, 20 off 20 does not. Other modes are not checked.
        if (mode == "price" &&
            !(number(offer, "offer_amount") > 0 && number(offer, "offer_amount") < number(offer, "purchase_price")))
          faults.push_back(nameOf(offers) + " " + list + " takes " + text(offer, "offer_amount") + " off " +
                           text(offer, "purchase_price"));
      }
  }
  return faults;
}

Faults reviewsOfOrdersFollowAHandedOverOrder(SeededTown& town) {
  Faults faults;
  for (const auto& review : town.records("review")) {
    // A review need not belong to an order; one without an order_id is left alone.
    if (!review.contains("order_id")) continue;
    auto order = town.record("order", whole(review, "order_id"));
    // Besides being delivered, the order must come from the restaurant that the review is about.
    if (!order || text(*order, "status") != "Delivered" ||
        whole(*order, "restaurant_id") != whole(review, "restaurant_id"))
      faults.push_back(nameOf(review) + " reviews an order that never reached the diner");
  }
  return faults;
}

TEST(SeedData, TheDemoTownKeepsTheRulesOfTheRealService) {
  // One town serves all the rules, since seeding is needed only once and the rules just read from
  // it. A rule that changed records would affect those after it.
  SeededTown town;
  // A rule runs only if it is listed here, so a new check needs its own row. The text is what a
  // failure shows.
  const std::pair<const char*, std::function<Faults(SeededTown&)>> rules[] = {
      {"every order carries the kitchen's estimate", ordersCarryTheKitchensEstimate},
      {"delivery times are 12-hour clock times", deliveryTimesAreTwelveHourClockTimes},
      {"statuses are the service's own", statusesAreTheServicesOwn},
      {"a failed order earns nothing and says why; others earn their whole pounds", failedOrdersEarnNothingAndSayWhy},
      {"totals add up as the service works them out", totalsAddUpAsTheServiceWorksThemOut},
      {"lines name their dish and the variant chosen", linesNameTheDishAndTheVariantChosen},
      {"variants are sizes or styles, not the dish", variantsAreSizesOrStylesNotTheDish},
      {"dishes on a menu carry no line total", dishesCarryNoLineTotal},
      {"orders are of a type the restaurant takes; collections have no doorstep", ordersAreOfATypeTheRestaurantTakes},
      {"cards keep their last four digits; card orders name the diner's card",
       cardsKeepTheLastFourDigitsAndOrdersNameTheDinersCard},
      {"dine-in visits under way follow the past ones", dineInVisitsUnderWayFollowThePastOnes},
      {"bookings name a restaurant with its picture", bookingsNameARestaurantWithItsPicture},
      {"menus are of the restaurant's cuisine", menusAreOfTheRestaurantsCuisine},
      {"ratings and review counts agree with the reviews", ratingsAndReviewCountsAgreeWithTheReviews},
      {"offers give something, of their own menu", offersGiveSomethingOfTheirOwnMenu},
      {"a review of an order follows a delivered order", reviewsOfOrdersFollowAHandedOverOrder},
  };
  for (const auto& [rule, check] : rules) {
    SCOPED_TRACE(rule);
    // A rule returns its faults instead of asserting, so one run lists all the records that break
    // it.
    const auto faults = check(town);
    std::string listed;
    for (const auto& fault : faults) listed += "\n  " + fault;
    // EXPECT lets the loop go on after a broken rule, so the later rules are still reported.
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << listed;
  }
}

}  // namespace seed_data_tests
}  // namespace standin::testing
