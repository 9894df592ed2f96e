/*
 * Sends the requests behind a restaurant's menu and puts their answers into the published fields
 * that the screen watches. The restaurant, categories, offers and reviews each have an answer step
 * that ends in apiCallFinished, whether the load worked or failed. When the count reaches
 * totalAPI, loading ends, prepareMenu runs, and then the handler given to fetchCategories. The
 * nearby load stands outside that count, so late or missing cuisines do not hold up the menu.
 * Restaurant and category failures go through reportLoadFailure, while a failed offers or nearby
 * load leaves its data as it was.
 */
#include "restaurant/ExploreMenuViewModel.h"

#include "network/AppConstants.h"
#include "network/FailureMessages.h"
#include "network/StoredKeys.h"
#include "network/StoredValues.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "restaurant/MenuRequests.h"

namespace yumbora {

using platform::foundation::Json;

namespace {

bool menuDinerSignedIn() { return platform::foundation::UserDefaults::standard().flag(StoredKey::isLogin); }
// Gives 0 when no id is stored, so a signed-in diner's request still carries a "customer_id".
std::int64_t menuStoredCustomerId() { return StoredValues::customerId().value_or(0); }

}  // namespace

// Encodes the list to JSON and decodes it again, so the records of the copy are built afresh. One
// entry that does not encode as a JSON object fails the whole copy, and an exception on the way is
// logged; both give nullopt rather than a partial list.
std::optional<ExploreMenuViewModel::Categories> copyCategories(const ExploreMenuViewModel::Categories& categories) {
  try {
    auto json = encodeRecord(categories);
    for (const auto& category : json)
      if (!category.is_object()) return std::nullopt;
    return decodeRecord<ExploreMenuViewModel::Categories>(json);
  } catch (const std::exception& error) {
    platform::foundation::logLine(error.what());
    return std::nullopt;
  }
}

Json ExploreMenuViewModel::restaurantDetailsParameters() {
  Json parameters = Json::object();
  if (menuDinerSignedIn()) parameters["customer_id"] = menuStoredCustomerId();
  return parameters;
}

Json ExploreMenuViewModel::nearbyParameters(const std::string& postcode, double latitude, double longitude) {
  Json parameters{{"postcode", postcode}, {"latitude", latitude}, {"longitude", longitude}};
  if (menuDinerSignedIn()) parameters["customer_id"] = std::to_string(menuStoredCustomerId());
  return parameters;
}

// The view model must be owned by a shared_ptr, as make() arranges, because shared_from_this
// throws otherwise. The captured `self` keeps it alive until the answer has been handled, even
// when the screen has gone; the other loads rely on the same capture.
void ExploreMenuViewModel::fetchRestaurantDetails(std::int64_t restaurantId) {
  auto parameters = restaurantDetailsParameters();
  inProgress = true;
  auto self = shared_from_this();
  sendMenuRequest<RestaurantDetailModel>(parameters, {std::to_string(restaurantId)},
                                         AppConstants::apiBase() + "restaurants/", HTTPMethod::GET,
                                         [self](std::string message, std::optional<RestaurantDetailModel> record) {
                                           self->onRestaurantDetailsResponse(message, std::move(record));
                                         });
}

void ExploreMenuViewModel::fetchCategories(std::int64_t restaurantId, std::function<void()> completion) {
  Json parameters{{"prefilled", "1"}, {"nopaginate", "1"}, {"restaurant_id", restaurantId}};
  // Stored before the request goes out, so the callback is in place by the time the last counted
  // answer arrives, whichever load that belongs to.
  handler = std::move(completion);
  auto self = shared_from_this();
  sendMenuRequest<Categories>(parameters, {}, AppConstants::apiBase() + "categories/", HTTPMethod::GET,
                              [self](std::string message, std::optional<Categories> record) {
                                self->onCategoriesResponse(message, std::move(record));
                              });
}

void ExploreMenuViewModel::fetchOffers(std::int64_t restaurantId) {
  Json parameters{{"nopaginate", "1"}, {"restaurant_id", restaurantId}};
  auto self = shared_from_this();
  sendMenuRequest<OfferAllModel>(
      parameters, {}, AppConstants::offerAllURL(), HTTPMethod::GET,
      [self](std::string, std::optional<OfferAllModel> record) { self->onOffersResponse(std::move(record)); });
}

void ExploreMenuViewModel::fetchReviews(std::int64_t restaurantId) {
  Json parameters{{"nopaginate", "1"}, {"restaurant_id", restaurantId}, {"status", "1"}};
  auto self = shared_from_this();
  sendMenuRequest<std::vector<ReviewModel>>(
      parameters, {}, AppConstants::apiBase() + "reviews/", HTTPMethod::GET,
      [self](std::string message, std::optional<std::vector<ReviewModel>> record) {
        self->onReviewsResponse(message, std::move(record));
      });
}

void ExploreMenuViewModel::fetchNearbyRestaurants(const std::string& postcode, double latitude, double longitude) {
  auto parameters = nearbyParameters(postcode, latitude, longitude);
  inProgress = true;
  auto self = shared_from_this();
  sendMenuRequest<RestaurantListModel>(parameters, {}, AppConstants::nearbyRestaurantsURL(), HTTPMethod::POST,
                                       [self](std::string, std::optional<RestaurantListModel> record) {
                                         self->onNearbyRestaurantsResponse(std::move(record));
                                       });
}

void ExploreMenuViewModel::onRestaurantDetailsResponse(const std::string& message,
                                                       std::optional<RestaurantDetailModel> record) {
  if (record) {
    restanrantData = *record;
    StoredValues::setRestaurantData(*record);
    // Comes after restanrantData is filled, since the opening-hours line is worked out from the
    // restaurant.
    updateOpeningState();
  } else {
    reportLoadFailure(message);
  }
  apiCallFinished();
}

void ExploreMenuViewModel::onCategoriesResponse(const std::string& message, std::optional<Categories> record) {
  if (record) {
    arrCategories = *record;
    // When the copy fails, arrSearchCategories keeps its earlier content while the menu still gets
    // the loaded categories.
    if (auto copy = copyCategories(*record)) arrSearchCategories = std::move(*copy);
  } else {
    reportLoadFailure(message);
  }
  apiCallFinished();
}

void ExploreMenuViewModel::onOffersResponse(std::optional<OfferAllModel> record) {
  if (record) offerData = std::move(record);
  apiCallFinished();
}

void ExploreMenuViewModel::onReviewsResponse(const std::string& message,
                                             std::optional<std::vector<ReviewModel>> record) {
  // The menu goes on without them, but the reviews that could not load say why rather than that there are none.
  reviewsLoadFailure = record ? std::string() : FailureMessage::orNoMessage(message);
  if (record) arrReviews = std::move(*record);
  apiCallFinished();
}

void ExploreMenuViewModel::onNearbyRestaurantsResponse(std::optional<RestaurantListModel> record) {
  inProgress = false;
  if (record) arrCusines = record->cuisiness;
}

// Sets the text before showError, so whoever reacts to the flag finds the message ready.
void ExploreMenuViewModel::reportLoadFailure(const std::string& message) {
  errorMessage = message;
  showError = true;
  loadFailed = true;
}

void ExploreMenuViewModel::apiCallFinished() {
  apiCount = apiCount.get() + 1;
  // With totalAPI at 4, counts 1, 2 and 3 return here and the fourth goes on. A failed load counts
  // as well; otherwise one failure would leave the menu waiting for good.
  if (apiCount.get() != totalAPI.get()) return;
  inProgress = false;
  prepareMenu();
  if (handler) handler();
}

}  // namespace yumbora
