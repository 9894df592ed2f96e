/*
 * Declares a basket controller that is also a table data source and delegate. It holds outlets,
 * callbacks and two flags but no basket lines: those belong to the shared CartManager, which the
 * checkout screen points to as well, so a change made through one screen is seen by the other. The
 * host supplies the callbacks and the environment, the table methods supply rows and heights, and
 * the button handlers receive the control that sent the action. Two tables have outlets here, and
 * the table argument of the row methods tells which one is asking.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "cart/CartManager.h"
#include "platform/ui/core/EnvironmentValues.h"
#include "platform/ui/uikit/ActivityIndicator.h"
#include "platform/ui/uikit/Button.h"
#include "platform/ui/uikit/ImageView.h"
#include "platform/ui/uikit/Label.h"
#include "platform/ui/uikit/Outlet.h"
#include "platform/ui/uikit/TableView.h"
#include "platform/ui/uikit/ViewController.h"

namespace yumbora {

// The basket: its lines with steppers, the free lines taken under an offer, the restaurant's suggestions, the
// invitation to claim free products, the price rows and the grand total, the delivery or collection choice
// and the order time. It never navigates by itself: the host's callbacks do.
class CartViewController : public platform::ui::uikit::ViewController,
                           public platform::ui::uikit::TableViewDataSource,
                           public platform::ui::uikit::TableViewDelegate {
public:
  CartViewController();
  std::string className() const override { return "CartViewController"; }

  // An outlet can be empty. The checkout code shows both ways of coping: it tests an outlet before
  // reading it, or locks it and leaves when nothing comes back.
  platform::ui::uikit::Outlet<platform::ui::uikit::Button> btnback;
  platform::ui::uikit::Outlet<platform::ui::uikit::TableView> tblCart;
  platform::ui::uikit::Outlet<platform::ui::uikit::View> viewForCartHeader;
  platform::ui::uikit::Outlet<platform::ui::uikit::Label> lblGrandTotal;
  platform::ui::uikit::Outlet<platform::ui::uikit::Label> lblCheckoutTotal;
  platform::ui::uikit::Outlet<platform::ui::uikit::Label> lblTotalMakeUp;
  platform::ui::uikit::Outlet<platform::ui::uikit::Label> lblCheckout;
  platform::ui::uikit::Outlet<platform::ui::uikit::Label> lblCartCount;
  platform::ui::uikit::Outlet<platform::ui::uikit::Label> lblDelivery;
  platform::ui::uikit::Outlet<platform::ui::uikit::Label> lblCollection;
  platform::ui::uikit::Outlet<platform::ui::uikit::Label> lblDeliveryUnavailble;
  platform::ui::uikit::Outlet<platform::ui::uikit::Label> lblCollectionUnavailble;
  platform::ui::uikit::Outlet<platform::ui::uikit::Label> lblDeliveryAddress;
  platform::ui::uikit::Outlet<platform::ui::uikit::Label> lblRestaurantName;
  platform::ui::uikit::Outlet<platform::ui::uikit::Label> lblOrderType;
  platform::ui::uikit::Outlet<platform::ui::uikit::Label> lblOrderTime;
  platform::ui::uikit::Outlet<platform::ui::uikit::Label> lblMinOrder;
  platform::ui::uikit::Outlet<platform::ui::uikit::View> EmptyView;
  platform::ui::uikit::Outlet<platform::ui::uikit::View> viewForDelivery;
  platform::ui::uikit::Outlet<platform::ui::uikit::View> viewForCollection;
  platform::ui::uikit::Outlet<platform::ui::uikit::View> viewForDeliveryDate;
  platform::ui::uikit::Outlet<platform::ui::uikit::View> viewFooter;
  // A second table of the same type as tblCart, so a row index means nothing until the table it
  // belongs to is known.
  platform::ui::uikit::Outlet<platform::ui::uikit::TableView> tblPricing;
  platform::ui::uikit::Outlet<platform::ui::uikit::ImageView> imgDelivery;
  platform::ui::uikit::Outlet<platform::ui::uikit::ImageView> imgCollection;
  platform::ui::uikit::Outlet<platform::ui::uikit::ActivityIndicator> activityIndicator;

  // Borrowed, not owned: the pointer refers to the shared engine, must not be deleted, and gives
  // the same object to each controller that asks for it.
  CartManager* viewModel = &CartManager::shared();
  // Empty until the host sets them. Calling an empty std::function throws std::bad_function_call,
  // so test each one first, as the checkout's back button does with its own callback.
  std::function<void()> backAction;
  std::function<void()> checkoutAction;
  std::function<void()> loadMoreAction;
  bool isFromMenu = false;
  bool isSetCartCalled = false;
  // What the sheets this screen presents share (set by the host).
  platform::ui::EnvironmentValues environment;

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  std::size_t numberOfSections(platform::ui::uikit::TableView& table) override;
  std::size_t numberOfRows(platform::ui::uikit::TableView& table, std::size_t section) override;
  // The result is a shared pointer, so a null is possible in the type; the checkout's version
  // hands back a plain cell when it cannot get the one it wants.
  std::shared_ptr<platform::ui::uikit::TableViewCell> cellForRow(platform::ui::uikit::TableView& table,
                                                                 platform::ui::uikit::IndexPath indexPath) override;
  void didSelectRow(platform::ui::uikit::TableView& table, platform::ui::uikit::IndexPath indexPath) override;
  // The optional result lets a row go without a height set here, which is different from a height
  // of 0.
  std::optional<double> heightForRow(platform::ui::uikit::TableView& table,
                                     platform::ui::uikit::IndexPath indexPath) override;

  void setCart();
  void checkRestaurantAvailability();
  void updateOrderTypeUI();
  void refreshCart();
  void checkForLogin();
  // What the sign-in screen reports when it ends (its argument is not used).
  void didSignIn(bool succeeded);
  void goBack();

  // The handlers get the base Control type, so anything special to a button needs a cast; the
  // selected state can be read directly from the sender.
  void btnBackAction(platform::ui::uikit::Control& sender);
  void btnLoadMoreAction(platform::ui::uikit::Control& sender);
  void btnOrderTypeAction(platform::ui::uikit::Control& sender);
  void btnItemPlusAction(platform::ui::uikit::Control& sender);
  void btnItemMinusAction(platform::ui::uikit::Control& sender);
  void btnItemDeleteAction(platform::ui::uikit::Control& sender);
  void btnCheckoutAction(platform::ui::uikit::Control& sender);
  void btnDeliveryTimeAction(platform::ui::uikit::Control& sender);
  void btnClaimFreeProduct(platform::ui::uikit::Control& sender);

  // Public, unlike presentAddonsSheet below, so code outside the class can also bring the
  // suggestions up to date after the basket changes.
  void refilterSuggestions();

private:
  std::shared_ptr<platform::ui::uikit::TableViewCell> cartCell(platform::ui::uikit::TableView& table,
                                                               platform::ui::uikit::IndexPath indexPath);
  // Takes no sender, unlike btnClaimFreeProduct, so it can run without a button tap behind it.
  void claimFreeProducts();
  // The add-ons sheet of a suggestion with variants or add-ons; the suggestions are refiltered once the sheet
  // added the item.
  void presentAddonsSheet(std::shared_ptr<RestaurantMenuModel> item);
  std::string restaurantName() const;
};

}  // namespace yumbora
