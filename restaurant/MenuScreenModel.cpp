/*
 * Drives one menu page: it starts the loads on a menu view model, passes on that model's and the
 * basket's announcements, and keeps the item quantities in step with the basket. The first
 * appeared() hands over the opening values and sends the requests; the restaurant's answer comes
 * back through restaurantAnswered, which settles delivery or collection and informs the basket
 * road. reload swaps in a fresh view model and takes the same path again. Blocks queued on the
 * main queue check the weak anchor first, as they may outlive this object.
 */
#include "restaurant/MenuScreenModel.h"

#include "cart/CartManager.h"
#include "models/ReservationRecords.h"
#include "network/AppConstants.h"
#include "network/StoredKeys.h"
#include "network/StoredValues.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "restaurant/MenuRequests.h"

namespace yumbora {

namespace {

// Text that is not a number counts as 0, so the nearby request still goes out for an address
// without usable coordinates.
double menuCoordinate(const std::string& text) {
  auto value = platform::foundation::parseDouble(text);
  return value ? *value : 0;
}

}  // namespace

// road_ is built from menu_, which works because menu_ is declared before it in the class.
MenuScreenModel::MenuScreenModel(MenuOpening opening)
    : opening_(std::move(opening)), menu_(ExploreMenuViewModel::make()), road_(menu_) {
  attach(menu_);
  basketChanges_ = CartManager::shared().objectWillChange().connect([this] { basketWillChange(); });
}

void MenuScreenModel::basketWillChange() {
  sendWillChange();
  // The basket announces before it changes: the items are marked once its changes of this turn are done.
  if (remarkPending_) return;
  // Three announcements in one turn queue a single marking pass. The flag is cleared before the
  // marking, so a change announced during it queues another.
  remarkPending_ = true;
  platform::foundation::DispatchQueue::main().async([alive = anchor_.ref(), this] {
    if (!alive) return;
    remarkPending_ = false;
    menu_->syncMenuWithCart();
    menu_->sendWillChange();
  });
}

// The road and the subscription must both follow menu_: otherwise the rows would act on the old
// view model and the screen would not hear the new one.
void MenuScreenModel::attach(std::shared_ptr<ExploreMenuViewModel> menu) {
  menu_ = std::move(menu);
  road_ = MenuBasketRoad(menu_);
  menuChanges_ = menu_->objectWillChange().connect([this] { sendWillChange(); });
}

void MenuScreenModel::reload() {
  attach(ExploreMenuViewModel::make());
  // Without this reset appeared() would take its short branch and load nothing.
  started_ = false;
  restaurantEvaluated_ = false;
  sendWillChange();
  appeared();
}

void MenuScreenModel::appeared() {
  if (started_) {
    menu_->syncMenuWithCart();
    sendWillChange();
    return;
  }
  started_ = true;
  menu_->restarantId = opening_.restaurantId;
  menu_->distance = opening_.distance;
  menu_->deliveryCharges = opening_.deliveryCharges;
  menu_->isFromReOrder = true;
  // The restaurant's state is worked out once its answer has been applied (in a later main-queue turn).
  restaurantChanges_ = menu_->restanrantData.publisher().connect([this](const RestaurantDetailModel&) {
    platform::foundation::DispatchQueue::main().async([alive = anchor_.ref(), this] {
      if (alive) restaurantAnswered();
    });
  });
  menu_->fetchRestaurantDetails(opening_.restaurantId);
  menu_->fetchReviews(opening_.restaurantId);
  menu_->fetchOffers(opening_.restaurantId);
  menu_->fetchCategories(opening_.restaurantId, [] {});
  if (auto address = StoredValues::selectedAddress())
    menu_->fetchNearbyRestaurants(address->zipcode, menuCoordinate(address->latitude),
                                  menuCoordinate(address->longitude));
}

void MenuScreenModel::restaurantAnswered() {
  // Once per load: later changes of the record (the heart) are no new answer.
  if (restaurantEvaluated_) return;
  restaurantEvaluated_ = true;
  auto state = evaluateRestaurantState(menu_->restanrantData.get());
  // An empty optional leaves the current choice as it is.
  if (state.deliverySelected) isDeliverySelected = *state.deliverySelected;
  road_.restaurantApplied();
}

bool MenuScreenModel::toggleFavourite() {
  if (!platform::foundation::UserDefaults::standard().flag(StoredKey::isLogin)) return false;
  auto restaurant = menu_->restanrantData.get();
  // Any value other than 1 counts as not marked, so the tap then asks for 1.
  bool wanted = restaurant.isFavourite != 1;
  platform::foundation::Json parameters{{"nopaginate", 1},
                                        {"customer_id", StoredValues::customerId().value_or(0)},
                                        {"restaurant_id", restaurant.id},
                                        {"is_favourite", wanted ? 1 : 0}};
  menu_->restanrantData.modify([wanted](RestaurantDetailModel& record) { record.isFavourite = wanted ? 1 : 0; });
  // The answer holds the view model that was marked, so a refusal is undone on that one even after
  // reload has replaced menu_.
  auto menu = menu_;
  sendMenuRequest<FavoriteRestaurantModel>(
      parameters, {}, AppConstants::apiBase() + "favourite-restaurants", HTTPMethod::POST,
      [menu, wanted](std::string message, std::optional<FavoriteRestaurantModel> answer) {
        if (answer) return;
        menu->restanrantData.modify([wanted](RestaurantDetailModel& record) { record.isFavourite = wanted ? 0 : 1; });
        menu->errorMessage = message;
        menu->showError = true;
      });
  return true;
}

void MenuScreenModel::chooseDelivery(bool delivery) {
  const auto& restaurant = menu_->restanrantData.get();
  auto offered =
      platform::foundation::text::lowercased(delivery ? restaurant.restaurantDelivery : restaurant.restaurantPickup);
  // Only "no", in any case, refuses; empty or other text is accepted. A refusal returns before the
  // screen's choice or the basket's is touched.
  if (offered == "no") {
    road_.raise(delivery ? AlertType::isDelivery : AlertType::isCollection);
    return;
  }
  isDeliverySelected = delivery;
  auto& cart = CartManager::shared();
  cart.isDeliverySelected = delivery;
  cart.loadTimeSlots();
}

bool MenuScreenModel::basketBarTapped() {
  // Leaves before the basket is written, so it keeps the restaurant and suggestions it already
  // has.
  if (opening_.isFromLoadMore) return true;
  auto& cart = CartManager::shared();
  cart.restaurant = menu_->restanrantData.get();
  StoredValues::setCartRestaurant(menu_->restanrantData.get());
  cart.arrAllSuggestion = menu_->arrSuggest.get();
  return false;
}

}  // namespace yumbora
