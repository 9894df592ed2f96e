#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/SignInDelegate.h"
#include "models/AddressRecords.h"
#include "models/ListingRecords.h"
#include "models/MenuRecords.h"
#include "models/OrderRecords.h"
#include "models/RestaurantRecords.h"
#include "models/ReviewRecords.h"

// The entries one area opens in another, or the shell in an area, that are not pages of the navigation path:
// tabs, sheets and covers. Each carries its own inputs; the area that owns the screen adds it to the screen
// directory by the route's type, and the one that opens it asks for it by a value of that type. `screenName`
// names the screen on the page that says it is not available yet.
namespace yumbora::route {

// The tabs of the four-tab shell.
struct HomeTab {
  static constexpr const char* screenName = "HomeContentView";
};
struct ExploreTab {
  static constexpr const char* screenName = "ExploreView";
};
struct AccountTab {
  static constexpr const char* screenName = "ProfileViewNew";
};

// The sign-in screen over a screen that needs a signed-in diner, telling `delegate` (when there is one) how it
// ended.
struct SignIn {
  static constexpr const char* screenName = "SignInView";
  std::shared_ptr<SignInDelegate> delegate;
};

// The sheet that rates one order. With `isDismiss` the sheet only closes after a posted review; without, it
// also returns to the tab shell.
struct ReviewSheet {
  static constexpr const char* screenName = "ReviewWriteView";
  OrderModel selectedOrder;
  std::string restaurantName;
  bool isDismiss = false;
  std::string detail() const { return restaurantName; }
};

// The table-booking form of a restaurant.
struct ReservationSheet {
  static constexpr const char* screenName = "TableReservationSubView";
  RestaurantDetailModel restaurant;
};

// The information sheet of a restaurant: reviews, hygiene rating, map, cuisines, opening times.
struct BusinessInfoSheet {
  static constexpr const char* screenName = "BusinessInfoSheetView";
  RestaurantDetailModel restaurant;
  std::vector<ReviewModel> reviews;
  // Why the reviews could not load; empty once they have.
  std::string reviewsLoadFailure;
  // The cuisines the app knows, whose names the sheet shows for the restaurant's cuisine ids.
  std::vector<CuisineModel> cuisines;
};

// The sheet that picks the delivery address; the choice becomes the stored delivery address, which the screen
// that opened it reads when the sheet closes.
struct ChangeAddressSheet {
  static constexpr const char* screenName = "ChangeAddressBottomView";
};

// The delivery address picker of checkout: the saved addresses the basket's restaurant delivers to can be
// chosen, `chosen` is told the one the diner took (it is also the stored delivery address by then).
struct DeliveryAddressSheet {
  static constexpr const char* screenName = "DeliveryAddressView";
  std::shared_ptr<AddressModel> selectionAddress;
  std::function<void(const AddressModel&)> chosen;
};

// The sheet that configures one menu item (variant, add-ons, quantity) and puts it into the basket as a line
// of its own; `added` is told once it did.
struct AddonsSheet {
  static constexpr const char* screenName = "AddonsSheetView";
  std::optional<RestaurantDetailModel> restaurant;
  std::shared_ptr<RestaurantMenuModel> item;
  std::function<void(const RestaurantMenuModel&)> added;
};

}  // namespace yumbora::route
