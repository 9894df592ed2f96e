#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Coordinator.h"
#include "discovery/HomeViewModel.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/EnvironmentObject.h"
#include "platform/ui/state/State.h"
#include "platform/ui/state/StateObject.h"

namespace yumbora {

class CartManager;

// The banner card of the home carousel: card `index`, shifted by its distance from the current page.
struct CarsolCardView1 : platform::ui::View<CarsolCardView1> {
  std::optional<std::string> imageUrl;
  int index = 0;
  double width = 0;  // the carousel's width
  int currentIndex = 0;

  platform::ui::AnyView body() const;
};

// The page a drag over the carousel ends on: any movement to the left turns to the next page, any to the
// right to the previous one, stopping at the ends.
int bannerPageAfterDrag(int current, int count, double translation, double width);

// The text line of the last-order card, and its button's title.
std::string lastOrderStatusLine(const std::string& status);
std::string lastOrderButtonTitle(const OrderModel& order);

// The home tab: header with the delivery address and the bell, the search row with the filter button, the
// banner carousel, the cuisines row, the popular and all-restaurants sections, the last-order card, and the
// skeleton, empty and failed states; pull to refresh reloads.
struct HomeContentView : platform::ui::View<HomeContentView> {
  platform::ui::EnvironmentObject<Coordinator> coordinator;
  platform::ui::State<bool> isLinkToCategoryList{false};
  platform::ui::State<bool> isLinkeToFilter{false};
  platform::ui::State<bool> isAddressSelected{false};
  platform::ui::State<std::string> address;
  platform::ui::State<bool> customAlertPopupView{false};
  platform::ui::State<std::string> logoutIMG{"ic_logout"};
  platform::ui::StateObject<HomeViewModel> mainVM{[] { return HomeViewModel::make(); }};
  // The basket: recalculated on appear, cleared by the confirmation in its basket case. Null: the app's one basket.
  CartManager* cartVM = nullptr;
  platform::ui::State<bool> isLastOrderAvailable{false};
  // Which question the confirmation asks: dismissing the last-order card (true) or clearing the basket.
  platform::ui::State<bool> isLastOrderCloseAlert{false};
  platform::ui::State<int> currentBanerPage{0};
  platform::ui::State<bool> isAddRatingViewPresent{false};
  platform::ui::State<bool> isLogingView{false};

  explicit HomeContentView(std::string address = "") : address(std::move(address)) {}
  // Shows a view model the caller made and filled, over a basket of the caller's (previews, benchmarks, tests).
  HomeContentView(std::string address, std::shared_ptr<HomeViewModel> model, CartManager* cart = nullptr)
      : address(std::move(address)), mainVM([model] { return model; }), cartVM(cart) {}

  platform::ui::AnyView body() const;

  void refreshHome() const;
  void resetFiltersAndReload() const;
  void loadRestaurantsForSelectedAddress() const;
  void didApplySortAndFilter(const std::string& sort, const std::vector<std::string>& filters, bool reset,
                             double distance, double rating) const;
  void didSelectCuisines() const;
  // After the change-address sheet closed: a new delivery address empties the lists and loads its own.
  void addressSheetClosed() const;
  // The confirmation cover's question and its "Okay".
  std::string customAlertMessage() const;
  void confirmCustomAlert() const;
  CartManager& cart() const;

private:
  platform::ui::AnyView header() const;
  platform::ui::AnyView searchRow() const;
  platform::ui::AnyView content() const;
  platform::ui::AnyView bannerSection() const;
  platform::ui::AnyView cuisinesBlock() const;
  platform::ui::AnyView restaurantSections() const;
  platform::ui::AnyView restaurantCard(const RestaurantDetailModel& restaurant, bool popular) const;
  platform::ui::AnyView waitingOrEmpty() const;
  platform::ui::AnyView refreshIndicator() const;
  platform::ui::AnyView lastOrderPager() const;
  platform::ui::AnyView lastOrderCard() const;
  platform::ui::AnyView withPresentations(const platform::ui::AnyView& screen) const;
};

}  // namespace yumbora
