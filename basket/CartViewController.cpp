/*
 * Runs the basket screen on top of the shared CartManager, which holds the items, prices, offers
 * and order type. setCart binds the manager, installs its reload and alert actions and starts the
 * fetches; after that, taps change the manager and the tables and labels are redrawn from it. Two
 * tables share the same data source methods and are told apart by address: tblCart has five
 * sections, the pricing table one. Checkout passes through sign-in, free products and the minimum
 * order before checkoutAction runs. goBack detaches the screen from the manager again.
 */
#include "basket/CartViewController.h"

#include <algorithm>

#include "app/AppGlobals.h"
#include "app/Routes.h"
#include "app/ScreenDirectory.h"
#include "app/SignInDelegate.h"
#include "basket/BasketCells.h"
#include "basket/BasketSheets.h"
#include "basket/FreeProductsSheetView.h"
#include "basket/TimeSlotView.h"
#include "network/StoredKeys.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/render/AssetCatalog.h"
#include "platform/ui/uikit/HostingController.h"
#include "ui/SystemAlert.h"
#include "ui/Theme.h"
#include "ui/ToastUIKit.h"

namespace yumbora {

using namespace platform::ui;
namespace uikit = platform::ui::uikit;
using platform::foundation::DispatchQueue;
using platform::foundation::logLine;
using uikit::IndexPath;

namespace {

// Reads the stored flag on each call and caches nothing, so a sign-in that finishes while the
// basket is open counts at the next check.
bool basketSignedIn() { return platform::foundation::UserDefaults::standard().flag(StoredKey::isLogin); }

}  // namespace

CartViewController::CartViewController() = default;

void CartViewController::viewDidLoad() { setCart(); }

void CartViewController::viewDidAppear(bool) {
  logLine("viewDidAppear");
  // Back swipe is off while the basket is showing and comes back on in viewWillDisappear; the two
  // assignments have to stay paired.
  isBackSwipeEnabled = false;
}

void CartViewController::viewWillDisappear(bool) { isBackSwipeEnabled = true; }

// Reads through viewModel, so setCart must have assigned that pointer first.
std::string CartViewController::restaurantName() const { return viewModel->restaurant.get().restaurantName; }

// Prepares the screen for the current basket. A repeat call within a second of the last accepted
// one returns at the flag check, so the fetches are not started twice in quick succession.
void CartViewController::setCart() {
  logLine(std::string("isSetCartCalled==>") + (isSetCartCalled ? "true" : "false"));
  if (isSetCartCalled) return;
  isSetCartCalled = true;
  // A weak reference, so the one-second timer does not keep a closed screen alive; if the
  // controller is gone, the flag reset is skipped.
  std::weak_ptr<ViewController> weak = weak_from_this();
  DispatchQueue::main().asyncAfter(std::chrono::seconds(1), [weak] {
    if (auto alive = std::dynamic_pointer_cast<CartViewController>(weak.lock())) alive->isSetCartCalled = false;
  });
  logLine(std::string("new isSetCartCalled==>") + (isSetCartCalled ? "true" : "false"));

  // EmptyView covers the content from the start. With items in the basket, it is hidden when the
  // restaurant details call back; with none, it stays up as the final state.
  EmptyView->setHidden(false);
  lblRestaurantName->setText("Checkout");
  viewModel = &CartManager::shared();
  auto spinner = activityIndicator.lock();
  if (!viewModel->arrCartItem.empty()) {
    lblRestaurantName->setText(restaurantName());
    // Free products already picked and the chosen voucher are dropped each time a filled basket is
    // set up, so the user chooses them again for this visit.
    viewModel->arrOfferCart.clear();
    viewModel->selectedVoucher.reset();
    if (spinner) {
      if (auto* cover = spinner->superview()) cover->setHidden(false);
      spinner->startAnimating();
    }
    viewModel->fetchTimeSlots();
    viewModel->fetchCheckoutList();
    // The callback owns a reference to the controller, so the outlets it touches still exist
    // however late the details arrive.
    auto self = std::static_pointer_cast<CartViewController>(shared_from_this());
    viewModel->fetchRestaurantDetails([self](std::optional<std::string> message) {
      if (message) {
        presentBasketAlert(*self, "Yumbora", *message);
      } else {
        self->checkRestaurantAvailability();
        self->tblCart->reloadData();
      }
      // Runs after success and failure alike, so a failed fetch also stops the spinner and
      // uncovers the basket behind the alert.
      if (auto spinning = self->activityIndicator.lock()) {
        spinning->stopAnimating();
        if (auto* cover = spinning->superview()) cover->setHidden(true);
      }
      self->EmptyView->setHidden(true);
    });
  } else if (spinner) {
    if (auto* cover = spinner->superview()) cover->setHidden(true);
  }
  // This action holds the controller by shared_ptr, so the controller lives at least as long as
  // the action stays installed; goBack releases it. The refresh is queued on the main queue, so it
  // runs after the manager's current call and not in the middle of it.
  auto self = std::static_pointer_cast<CartViewController>(shared_from_this());
  viewModel->cartReloadAction = [self] { DispatchQueue::main().async([self] { self->refreshCart(); }); };
  // A plain pointer with no lifetime of its own. It relies on the strong reference in
  // cartReloadAction, which is installed and cleared along with this action; making that one weak
  // would mean changing this one too.
  CartViewController* unowned = this;
  viewModel->cartAlertAction = [unowned](std::optional<std::string> message) {
    if (message) showToast(*unowned, *message, 3.0);
  };
  // Comes last so that both actions are in place before a signed-in user's basket is recalculated.
  checkForLogin();
}

// Runs once the restaurant details have loaded. A closed restaurant is tested before one that
// takes no orders, so only one alert appears, and OK on either leaves the screen. Only when
// neither applies are the delivery and collection controls brought up to date.
void CartViewController::checkRestaurantAvailability() {
  std::weak_ptr<ViewController> weak = weak_from_this();
  auto leave = [weak](const uikit::AlertAction&) {
    if (auto alive = std::dynamic_pointer_cast<CartViewController>(weak.lock())) alive->goBack();
  };
  if (viewModel->isRestaurantClosed) {
    showAlert(nullptr, "Yumobra", "Unfortunately, " + restaurantName() + " is currently closed.", {"OK"}, {leave});
    return;
  }
  if (viewModel->isRestaurantNotAcceptingOrder) {
    showAlert(nullptr, "Yumobra",
              "Unfortunately, " + restaurantName() + " is not accepting online order at the moment.", {"OK"}, {leave});
    return;
  }
  lblDeliveryUnavailble->setHidden(!viewModel->isDeliveryClosed);
  lblCollectionUnavailble->setHidden(!viewModel->isCollectionClosed);
  updateOrderTypeUI();
}

// Draws the selector from isDeliverySelected: the chosen side is white on the main colour, the
// other side the reverse. Call it after each change to that flag, since nothing here observes it.
void CartViewController::updateOrderTypeUI() {
  const bool delivery = viewModel->isDeliverySelected;
  const Color main = theme::mainColor();
  lblCollection->setTextColor(delivery ? main : colors::white);
  imgCollection->setTintColor(delivery ? main : colors::white);
  viewForCollection->setBackgroundColor(delivery ? colors::white : main);
  lblDelivery->setTextColor(delivery ? colors::white : main);
  imgDelivery->setTintColor(delivery ? colors::white : main);
  viewForDelivery->setBackgroundColor(delivery ? main : colors::white);
  lblOrderType->setText(delivery ? "Delivery Time" : "Collection Time");
  // The minimum order applies to delivery only. For collection its box is hidden and the old text
  // is left in place unseen.
  if (delivery) lblMinOrder->setText(viewModel->minimumOrderText());
  if (auto* box = lblMinOrder->superview()) box->setHidden(!delivery);
  lblOrderTime->setText(viewModel->estimatedTimeText());
  // Despite its name, this label shows the order time text; refreshCart writes the same value to
  // it.
  lblDeliveryAddress->setText(viewModel->orderTimeText());
}

// Tag 0 is delivery, any other tag collection. A type the restaurant has closed raises an alert
// and leaves the selection alone, and tapping the type already selected does not load the time
// slots again.
void CartViewController::btnOrderTypeAction(uikit::Control& sender) {
  if (sender.tag() != 0) {
    if (viewModel->isCollectionClosed) {
      presentBasketAlert(*this, "Yumbora", restaurantName() + " is not providing collection at the moment.");
    } else if (viewModel->isDeliverySelected) {
      viewModel->isDeliverySelected = false;
      viewModel->loadTimeSlots();
    }
  } else {
    if (viewModel->isDeliveryClosed) {
      presentBasketAlert(*this, "Yumbora", restaurantName() + " is not providing delivery at the moment.");
    } else if (!viewModel->isDeliverySelected) {
      viewModel->isDeliverySelected = true;
      viewModel->loadTimeSlots();
    }
  }
  updateOrderTypeUI();
  tblCart->reloadData();
}

// Redraws everything that depends on the basket's contents. Once the last item is gone, it returns
// to the menu if the user came from there, and otherwise shows EmptyView.
void CartViewController::refreshCart() {
  if (!viewModel->arrCartItem.empty()) {
    // The footer holds 30 points for each pricing row plus 159 for the rest, so four price rows
    // give 4 * 30 + 159 = 279. If the row height changes, this sum must follow.
    viewFooter->setFrame({{0, 0}, {view().frame().width(), 30.0 * double(viewModel->arrPrices.size()) + 159}});
    tblCart->reloadData();
    tblPricing->reloadData();
    const std::string total = viewModel->grandTotalText();
    lblGrandTotal->setText(total);
    lblCheckoutTotal->setText(total);
    // The basket knows no delivery address yet: the checkout adds its fee.
    lblTotalMakeUp->setText(viewModel->totalMakeUpText(viewModel->isDeliverySelected));
    lblCartCount->setText(std::to_string(viewModel->totalCartCount.get()));
    lblDeliveryAddress->setText(viewModel->orderTimeText());
    return;
  }
  if (isFromMenu)
    goBack();
  else
    EmptyView->setHidden(false);
}

// Sets the checkout button for the sign-in state and hides the total from signed-out users. The
// basket is recalculated only when signed in.
void CartViewController::checkForLogin() {
  const bool signedIn = basketSignedIn();
  lblCheckout->setText(signedIn ? "Checkout" : "Login to continue");
  if (auto* box = lblCheckoutTotal->superview()) box->setHidden(!signedIn);
  if (signedIn) viewModel->recalculateCart();
}

// The argument is ignored because checkForLogin reads the stored flag itself, so a skipped sign-in
// simply leaves the signed-out look.
void CartViewController::didSignIn(bool) { checkForLogin(); }

std::size_t CartViewController::numberOfSections(uikit::TableView& table) { return &table == tblCart.get() ? 5 : 1; }

std::size_t CartViewController::numberOfRows(uikit::TableView& table, std::size_t section) {
  // The manager's count is signed. Clamping at zero before the cast keeps a value such as -1 from
  // turning into an enormous row count.
  if (&table == tblCart.get()) return std::size_t(std::max<std::int64_t>(0, viewModel->numberOfRows(int(section))));
  return viewModel->arrPrices.size();
}

// The heading rows ("You may also like", the free-products offer) are as tall as their contents; item rows
// take the table's row height.
std::optional<double> CartViewController::heightForRow(uikit::TableView& table, IndexPath indexPath) {
  if (&table != tblCart.get()) return std::nullopt;
  if (indexPath.section == 2) return 44.0;
  if (indexPath.section == 4) return 56.0;
  return std::nullopt;
}

std::shared_ptr<uikit::TableViewCell> CartViewController::cellForRow(uikit::TableView& table, IndexPath indexPath) {
  if (&table == tblCart.get()) return cartCell(table, indexPath);
  auto cell = std::dynamic_pointer_cast<PricingCellView>(table.dequeueReusableCell("PricingCellView", indexPath));
  if (!cell) return std::make_shared<uikit::TableViewCell>();
  // at() throws for a row past the end, so the pricing table has to be reloaded whenever arrPrices
  // changes length.
  const PriceModel& row = viewModel->arrPrices.at(indexPath.row);
  const Color color = row.isDiscount ? theme::appGreenColor() : basketLightGray();
  cell->lblPriceTitle->setText(row.name);
  cell->lblPriceTitle->setTextColor(color);
  cell->lblAmount->setText(basketMoneyText(row.price, row.isDiscount));
  cell->lblAmount->setTextColor(color);
  return cell;
}

// Section order is fixed by this array: 0 basket items, 1 free products, 2 the suggestions title,
// 3 suggestions, 4 the free-products offer. The same numbers are tested in heightForRow and
// didSelectRow, so moving a section means changing all of them. An index above 4 falls back to the
// last identifier.
std::shared_ptr<uikit::TableViewCell> CartViewController::cartCell(uikit::TableView& table, IndexPath indexPath) {
  static const char* const identifiers[] = {"CartCellView", "OfferCartCellView", "CartHeaderView", "SuggestionCellView",
                                            "CartOfferView"};
  const std::string identifier = identifiers[std::min<std::size_t>(indexPath.section, 4)];
  auto made = table.dequeueReusableCell(identifier, indexPath);
  if (indexPath.section == 2 || indexPath.section == 4) {
    auto header = std::dynamic_pointer_cast<CartHeaderView>(made);
    if (!header) return std::make_shared<uikit::TableViewCell>();
    // Only the free-products header has the claim button; "You may also like" is a title alone.
    if (!header->btnClaim) return header;
    // A dequeued cell may still carry the target from its last use. Removing it first keeps one
    // tap from firing the action twice.
    header->btnClaim->removeTarget(this, "", uikit::ControlEvent::TouchUpInside);
    header->btnClaim->addTarget(
        this, "btnClaimFreeProduct:", [this](uikit::Control& c) { btnClaimFreeProduct(c); },
        uikit::ControlEvent::TouchUpInside);
    return header;
  }
  auto cell = std::dynamic_pointer_cast<CartCellView>(made);
  if (!cell) return std::make_shared<uikit::TableViewCell>();
  if (indexPath.section == 3) {
    const auto content = viewModel->suggestionRowContent(indexPath.row);
    cell->lblItemName->setText(content.name);
    if (content.discountPercentage > 0) {
      cell->lblPrice->setAttributedText(AttributedText(std::vector<TextRun>{
          TextRun{.text = content.price, .color = theme::subdarkTextColor(), .strikethrough = true},
          TextRun{.text = " " + content.discountedPrice}}));
    } else {
      // The plain price also goes through setAttributedText, so it replaces the struck-through
      // text a reused cell may still hold.
      cell->lblPrice->setAttributedText(AttributedText(content.price));
    }
    return cell;
  }
  const auto content = viewModel->cartRowContent(int(indexPath.section), indexPath.row);
  cell->lblItemName->setText(content.name);
  cell->lblPrice->setText(content.price);
  cell->lblQuantity->setText(content.quantity);
  // Free-product rows end here: they show name, price and quantity but get no add-ons text and no
  // button wiring.
  if (indexPath.section == 1) return cell;
  cell->lblAddons->setText(content.addOns);
  if (auto* box = cell->imgItem->superview()) box->setHidden(true);
  // The row number travels in the button's tag, and the handlers use it as an index into the
  // basket. After an item is added or removed the table must be reloaded, or a button would act on
  // the wrong line.
  const int tag = int(indexPath.row);
  const auto wire = [this, tag](const uikit::Outlet<uikit::Button>& outlet, const char* selector,
                                void (CartViewController::*action)(uikit::Control&)) {
    outlet->setTag(tag);
    outlet->removeTarget(this, "", uikit::ControlEvent::TouchUpInside);
    outlet->addTarget(
        this, selector, [this, action](uikit::Control& c) { (this->*action)(c); }, uikit::ControlEvent::TouchUpInside);
  };
  wire(cell->btnPlus, "btnItemPlusAction:", &CartViewController::btnItemPlusAction);
  wire(cell->btnMinus, "btnItemMinusAction:", &CartViewController::btnItemMinusAction);
  wire(cell->btnDelete, "btnItemDeleteAction:", &CartViewController::btnItemDeleteAction);
  // The selected state doubles as a signal: btnItemMinusAction reads it to decide between removing
  // the line and lowering its quantity.
  cell->btnMinus->setSelected(content.singleQuantity);
  return cell;
}

void CartViewController::btnItemPlusAction(uikit::Control& sender) {
  viewModel->increaseQuantity(std::size_t(sender.tag()));
  tblCart->reloadData();
}

void CartViewController::btnItemMinusAction(uikit::Control& sender) {
  if (sender.isSelected())
    viewModel->removeCartItem(std::size_t(sender.tag()));
  else
    viewModel->decreaseQuantity(std::size_t(sender.tag()));
  tblCart->reloadData();
}

void CartViewController::btnItemDeleteAction(uikit::Control& sender) {
  viewModel->removeCartItem(std::size_t(sender.tag()));
  tblCart->reloadData();
}

// Rebuilds the visible suggestions from the full list, keeping its order and leaving out items
// already in the basket. With suggestions A, B, C and B in the basket, the result is A, C.
// Starting from arrAllSuggestion each time lets an item return once its line is gone.
void CartViewController::refilterSuggestions() {
  std::vector<std::shared_ptr<RestaurantMenuModel>> kept;
  for (const auto& item : viewModel->arrAllSuggestion) {
    const bool inBasket = std::any_of(viewModel->arrCartItem.begin(), viewModel->arrCartItem.end(),
                                      [&](const auto& line) { return line->itemId == item->id; });
    if (!inBasket) kept.push_back(item);
  }
  viewModel->arrSuggestion = std::move(kept);
}

void CartViewController::didSelectRow(uikit::TableView& table, IndexPath indexPath) {
  if (&table != tblCart.get() || indexPath.section != 3) return;
  if (indexPath.row >= viewModel->arrSuggestion.size()) return;
  // Takes its own reference to the item, because refilterSuggestions replaces the vector it came
  // from.
  auto item = viewModel->arrSuggestion[indexPath.row];
  // An item with a choice to make opens the add-ons sheet: two variants, or one variant with
  // addOns "Yes" in any letter case. One variant with addOns "no" goes straight into the basket.
  const bool configurable =
      item->arrVariant.size() > 1 || platform::foundation::text::lowercased(item->addOns) == "yes";
  if (configurable) {
    presentAddonsSheet(std::move(item));
    return;
  }
  viewModel->addToCart(*item, std::nullopt, false);
  refilterSuggestions();
  table.reloadData();
}

void CartViewController::presentAddonsSheet(std::shared_ptr<RestaurantMenuModel> item) {
  std::weak_ptr<ViewController> weak = weak_from_this();
  route::AddonsSheet sheet{.item = std::move(item), .added = [weak](const RestaurantMenuModel&) {
                             if (auto alive = std::dynamic_pointer_cast<CartViewController>(weak.lock())) {
                               // Filter first, then reload, so the table is drawn from the new
                               // list without the item just added.
                               alive->refilterSuggestions();
                               alive->tblCart->reloadData();
                             }
                           }};
  presentBasketSheet(*this, ScreenDirectory::shared().make(sheet), environment);
}

// Reached from the claim button and from checkout. Without an applied offer, or with no eligible
// lines, it does nothing, which also makes the later front() call valid.
void CartViewController::claimFreeProducts() {
  if (!viewModel->AppliedOffer || viewModel->AppliedOffer->eligibleOffers.empty()) return;
  // The sheet's figures: the quantity the first eligible line asks for, the sum of their `offerQty`, and the
  // lines (numbered from 1).
  std::int64_t totalItems = 0;
  std::vector<std::shared_ptr<UserCartModel>> lines;
  std::int64_t number = 1;
  for (const auto& line : viewModel->AppliedOffer->eligibleOffers) {
    // The numbering is written into the offer's own line objects, as the list passed to the sheet
    // shares them. Lines with offerQty 0, 1 and 2 get ids 1, 2, 3 and a total of 3.
    line->id = number++;
    totalItems += line->offerQty;
    lines.push_back(line);
  }
  const std::int64_t requiredItems = viewModel->AppliedOffer->eligibleOffers.front()->itemQuauntity;
  presentBasketSheet(*this, AnyView(FreeProductsSheetView(requiredItems, totalItems, lines, *viewModel)), environment);
}

void CartViewController::btnClaimFreeProduct(uikit::Control&) { claimFreeProducts(); }

// The checks run in order and each one that fails returns, so the user has to press checkout again
// after dealing with it. Finishing sign-in only refreshes the button through didSignIn; it does
// not resume the checkout.
void CartViewController::btnCheckoutAction(uikit::Control&) {
  if (!basketSignedIn()) {
    std::weak_ptr<ViewController> weak = weak_from_this();
    // The action reports whether sign-in was skipped, while didSignIn takes the opposite sense,
    // hence the negation.
    auto delegate = std::make_shared<SignInFinishedAction>([weak](bool skipped) {
      if (auto alive = std::dynamic_pointer_cast<CartViewController>(weak.lock())) alive->didSignIn(!skipped);
    });
    auto sheet = std::make_shared<uikit::HostingController>(ScreenDirectory::shared().make(route::SignIn{delegate}));
    sheet->inheritEnvironment(environment);
    sheet->setModalPresentationStyle(uikit::ModalPresentationStyle::FormSheet);
    present(sheet, true);
    return;
  }
  if (viewModel->AppliedOffer && !viewModel->AppliedOffer->eligibleOffers.empty()) {
    // The same measure the free-products sheet counts: the quantity taken of each line.
    std::int64_t taken = 0;
    for (const auto& line : viewModel->arrOfferCart) taken += line->offerQty;
    // If the first eligible line asks for 3 and the picked lines hold 1 and 1, taken is 2 and the
    // sheet opens; at 3 or more, checkout goes on.
    if (taken < viewModel->AppliedOffer->eligibleOffers.front()->itemQuauntity) {
      claimFreeProducts();
      return;
    }
  }
  if (auto message = viewModel->minimumOrderMessage()) {
    presentBasketAlert(*this, "Yumbora", *message);
    return;
  }
  if (checkoutAction) checkoutAction();
}

void CartViewController::btnDeliveryTimeAction(uikit::Control&) {
  presentBasketSheet(*this, AnyView(TimeSlotView(viewModel->isDeliverySelected, *viewModel)), environment);
}

// Hands navigation to backAction, then clears both manager actions. The manager is shared, so
// without this it would go on calling a screen the user has left, and the reload action would keep
// that screen in memory.
void CartViewController::goBack() {
  if (backAction) backAction();
  viewModel->cartReloadAction = nullptr;
  viewModel->cartAlertAction = nullptr;
}

void CartViewController::btnBackAction(uikit::Control&) { goBack(); }

// A basket opened from the menu just goes back to it; otherwise loadMoreAction decides where to
// go, and without one the tap does nothing.
void CartViewController::btnLoadMoreAction(uikit::Control&) {
  if (isFromMenu)
    goBack();
  else if (loadMoreAction)
    loadMoreAction();
}

}  // namespace yumbora
