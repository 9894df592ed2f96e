#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "models/ListingRecords.h"
#include "models/MenuRecords.h"
#include "models/OfferRecords.h"
#include "models/RestaurantRecords.h"
#include "models/ReviewRecords.h"
#include "platform/ui/state/ObservableObject.h"
#include "restaurant/AllergiesCellData.h"

namespace yumbora {

// The state behind one restaurant's menu screen: the restaurant, its categories with their items, offers,
// reviews and the cuisines around, and what is built from them (the "Recommended" category, the basket
// marks, the offer cards, the allergen badges and today's opening-hours line). Five loads run at once; the
// answers of the first four are counted, and once all four are in the menu is prepared and the screen's
// callback runs. Make one with make(); answers change it on the main queue only.
class ExploreMenuViewModel : public platform::ui::ObservableObject,
                             public std::enable_shared_from_this<ExploreMenuViewModel> {
public:
  template <class T>
  using Published = platform::ui::Published<T>;
  using Categories = std::vector<std::shared_ptr<CategoryModels>>;

  Published<Categories> arrCategories{this};
  // An independent copy of the categories (no shared objects) for the search inside the menu.
  Published<Categories> arrSearchCategories{this};
  Published<RestaurantDetailModel> restanrantData{this};
  Published<std::vector<ReviewModel>> arrReviews{this};
  // Why the reviews could not load; empty once they have.
  Published<std::string> reviewsLoadFailure{this};
  Published<std::vector<std::shared_ptr<RestaurantMenuModel>>> arrSuggest{this};
  Published<std::vector<CuisineModel>> arrCusines{this};
  Published<std::int64_t> apiCount{this, 0};
  Published<std::int64_t> totalAPI{this, 4};
  Published<bool> isFromReOrder{this, false};
  Published<std::int64_t> restarantId{this, 0};
  Published<std::string> distance{this, "0"};
  Published<double> deliveryCharges{this, 0.0};
  Published<std::optional<OfferAllModel>> offerData{this};
  Published<std::vector<OfferCellData>> arrOfers{this};
  Published<std::vector<AllergiesCellData>> arrAllergies{this};
  Published<std::string> lblTimer{this};
  Published<bool> inProgress{this, true};
  Published<bool> showError{this, false};
  Published<std::string> errorMessage{this};
  // The restaurant or its categories could not be loaded: the screen offers a way back and a reload (with a
  // fresh view model) instead of an empty menu.
  Published<bool> loadFailed{this, false};
  std::function<void()> handler;

  static std::shared_ptr<ExploreMenuViewModel> make() { return std::make_shared<ExploreMenuViewModel>(); }

  void fetchRestaurantDetails(std::int64_t restaurantId);
  void fetchCategories(std::int64_t restaurantId, std::function<void()> completion);
  void fetchOffers(std::int64_t restaurantId);
  void fetchReviews(std::int64_t restaurantId);
  void fetchNearbyRestaurants(const std::string& postcode, double latitude, double longitude);
  // What the restaurant and nearby requests send: "customer_id" only while a diner is signed in (a number
  // in the first, decimal text in the second), read from the stored values when the request is built.
  static platform::foundation::Json restaurantDetailsParameters();
  static platform::foundation::Json nearbyParameters(const std::string& postcode, double latitude, double longitude);
  // Counts one answer of the first four loads; the fourth prepares the menu and runs `handler`.
  void apiCallFinished();

  // Writes on every item of both category lists how many of it the basket holds (all its lines together).
  void syncMenuWithCart();
  // Suggestions, basket marks and the "Recommended" category first; then the offer cards and badges.
  void prepareMenu();
  void buildOfferCards();
  void buildAllergenCells();
  // Today's opening hours of the restaurant, by the device's weekday, into lblTimer.
  void updateOpeningState();

  // The answer steps, run on the main queue.
  void onRestaurantDetailsResponse(const std::string& message, std::optional<RestaurantDetailModel> record);
  void onCategoriesResponse(const std::string& message, std::optional<Categories> record);
  void onOffersResponse(std::optional<OfferAllModel> record);
  void onReviewsResponse(const std::string& message, std::optional<std::vector<ReviewModel>> record);
  void onNearbyRestaurantsResponse(std::optional<RestaurantListModel> record);

private:
  void reportLoadFailure(const std::string& message);
};

// A deep copy of categories through their JSON form: no category or item is shared with the original.
std::optional<ExploreMenuViewModel::Categories> copyCategories(const ExploreMenuViewModel::Categories& categories);

}  // namespace yumbora
