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

bool basketSignedIn() { return platform::foundation::UserDefaults::standard().flag(StoredKey::isLogin); }

template <class T>
void withOutlet(const std::weak_ptr<T>& outlet, const std::function<void(T&)>& change) {
  if (auto view = outlet.lock()) change(*view);
}

}  // namespace

CartViewController::CartViewController() = default;

void CartViewController::viewDidLoad() { setCart(); }

void CartViewController::viewDidAppear(bool) {
  logLine("viewDidAppear");
  isBackSwipeEnabled = false;
}

void CartViewController::viewWillDisappear(bool) { isBackSwipeEnabled = true; }

std::string CartViewController::restaurantName() const { return viewModel->restaurant.get().restaurantName; }

void CartViewController::setCart() {
  logLine(std::string("isSetCartCalled==>") + (isSetCartCalled ? "true" : "false"));
  if (isSetCartCalled) return;
  isSetCartCalled = true;
  std::weak_ptr<ViewController> weak = weak_from_this();
  DispatchQueue::main().asyncAfter(std::chrono::seconds(1), [weak] {
    if (auto alive = std::dynamic_pointer_cast<CartViewController>(weak.lock())) alive->isSetCartCalled = false;
  });
  logLine(std::string("new isSetCartCalled==>") + (isSetCartCalled ? "true" : "false"));

  withOutlet<uikit::View>(EmptyView, [](uikit::View& v) { v.setHidden(false); });
  withOutlet<uikit::Label>(lblRestaurantName, [](uikit::Label& l) { l.setText("Checkout"); });
  viewModel = &CartManager::shared();
  auto spinner = activityIndicator.lock();
  if (!viewModel->arrCartItem.empty()) {
    withOutlet<uikit::Label>(lblRestaurantName, [this](uikit::Label& l) { l.setText(restaurantName()); });
    viewModel->arrOfferCart.clear();
    viewModel->selectedVoucher.reset();
    if (spinner) {
      if (auto* cover = spinner->superview()) cover->setHidden(false);
      spinner->startAnimating();
    }
    viewModel->fetchTimeSlots();
    viewModel->fetchCheckoutList();
    auto self = std::static_pointer_cast<CartViewController>(shared_from_this());
    viewModel->fetchRestaurantDetails([self](std::optional<std::string> message) {
      if (message) {
        presentBasketAlert(*self, "Yumbora", *message);
      } else {
        self->checkRestaurantAvailability();
        withOutlet<uikit::TableView>(self->tblCart, [](uikit::TableView& t) { t.reloadData(); });
      }
      if (auto spinning = self->activityIndicator.lock()) {
        spinning->stopAnimating();
        if (auto* cover = spinning->superview()) cover->setHidden(true);
      }
      withOutlet<uikit::View>(self->EmptyView, [](uikit::View& v) { v.setHidden(true); });
    });
  } else if (spinner) {
    if (auto* cover = spinner->superview()) cover->setHidden(true);
  }
  auto self = std::static_pointer_cast<CartViewController>(shared_from_this());
  viewModel->cartReloadAction = [self] { DispatchQueue::main().async([self] { self->refreshCart(); }); };
  CartViewController* unowned = this;
  viewModel->cartAlertAction = [unowned](std::optional<std::string> message) {
    if (message) showToast(*unowned, *message, 3.0);
  };
  checkForLogin();
}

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
  withOutlet<uikit::Label>(lblDeliveryUnavailble,
                           [this](uikit::Label& l) { l.setHidden(!viewModel->isDeliveryClosed); });
  withOutlet<uikit::Label>(lblCollectionUnavailble,
                           [this](uikit::Label& l) { l.setHidden(!viewModel->isCollectionClosed); });
  updateOrderTypeUI();
}

void CartViewController::updateOrderTypeUI() {
  const bool delivery = viewModel->isDeliverySelected;
  const Color main = theme::mainColor();
  withOutlet<uikit::Label>(lblCollection, [&](uikit::Label& l) { l.setTextColor(delivery ? main : colors::white); });
  withOutlet<uikit::ImageView>(imgCollection,
                               [&](uikit::ImageView& i) { i.setTintColor(delivery ? main : colors::white); });
  withOutlet<uikit::View>(viewForCollection,
                          [&](uikit::View& v) { v.setBackgroundColor(delivery ? colors::white : main); });
  withOutlet<uikit::Label>(lblDelivery, [&](uikit::Label& l) { l.setTextColor(delivery ? colors::white : main); });
  withOutlet<uikit::ImageView>(imgDelivery,
                               [&](uikit::ImageView& i) { i.setTintColor(delivery ? colors::white : main); });
  withOutlet<uikit::View>(viewForDelivery,
                          [&](uikit::View& v) { v.setBackgroundColor(delivery ? main : colors::white); });
  withOutlet<uikit::Label>(lblOrderType,
                           [&](uikit::Label& l) { l.setText(delivery ? "Delivery Time" : "Collection Time"); });
  withOutlet<uikit::Label>(lblMinOrder, [&](uikit::Label& l) {
    if (delivery) l.setText(viewModel->minimumOrderText());
    if (auto* box = l.superview()) box->setHidden(!delivery);
  });
  withOutlet<uikit::Label>(lblOrderTime, [&](uikit::Label& l) { l.setText(viewModel->estimatedTimeText()); });
  withOutlet<uikit::Label>(lblDeliveryAddress, [&](uikit::Label& l) { l.setText(viewModel->orderTimeText()); });
}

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
  withOutlet<uikit::TableView>(tblCart, [](uikit::TableView& t) { t.reloadData(); });
}

void CartViewController::refreshCart() {
  if (!viewModel->arrCartItem.empty()) {
    withOutlet<uikit::View>(viewFooter, [this](uikit::View& footer) {
      footer.setFrame({{0, 0}, {view().frame().width(), 30.0 * double(viewModel->arrPrices.size()) + 159}});
    });
    withOutlet<uikit::TableView>(tblCart, [](uikit::TableView& t) { t.reloadData(); });
    withOutlet<uikit::TableView>(tblPricing, [](uikit::TableView& t) { t.reloadData(); });
    const std::string total = viewModel->grandTotalText();
    withOutlet<uikit::Label>(lblGrandTotal, [&](uikit::Label& l) { l.setText(total); });
    withOutlet<uikit::Label>(lblCheckoutTotal, [&](uikit::Label& l) { l.setText(total); });
    withOutlet<uikit::Label>(lblCartCount,
                             [&](uikit::Label& l) { l.setText(std::to_string(viewModel->totalCartCount.get())); });
    withOutlet<uikit::Label>(lblDeliveryAddress, [&](uikit::Label& l) { l.setText(viewModel->orderTimeText()); });
    return;
  }
  if (isFromMenu)
    goBack();
  else
    withOutlet<uikit::View>(EmptyView, [](uikit::View& v) { v.setHidden(false); });
}

void CartViewController::checkForLogin() {
  const bool signedIn = basketSignedIn();
  withOutlet<uikit::Label>(lblCheckout,
                           [&](uikit::Label& l) { l.setText(signedIn ? "Checkout" : "Login to continue"); });
  withOutlet<uikit::Label>(lblCheckoutTotal, [&](uikit::Label& l) {
    if (auto* box = l.superview()) box->setHidden(!signedIn);
  });
  if (signedIn) viewModel->recalculateCart();
}

void CartViewController::didSignIn(bool) { checkForLogin(); }

std::size_t CartViewController::numberOfSections(uikit::TableView& table) {
  return &table == tblCart.lock().get() ? 5 : 1;
}

std::size_t CartViewController::numberOfRows(uikit::TableView& table, std::size_t section) {
  if (&table == tblCart.lock().get())
    return std::size_t(std::max<std::int64_t>(0, viewModel->numberOfRows(int(section))));
  return viewModel->arrPrices.size();
}

// The heading rows ("You may also like", the free-products offer) are as tall as their contents; item rows
// take the table's row height.
std::optional<double> CartViewController::heightForRow(uikit::TableView& table, IndexPath indexPath) {
  if (&table != tblCart.lock().get()) return std::nullopt;
  if (indexPath.section == 2) return 44.0;
  if (indexPath.section == 4) return 56.0;
  return std::nullopt;
}

std::shared_ptr<uikit::TableViewCell> CartViewController::cellForRow(uikit::TableView& table, IndexPath indexPath) {
  if (&table == tblCart.lock().get()) return cartCell(table, indexPath);
  auto cell = std::dynamic_pointer_cast<PricingCellView>(table.dequeueReusableCell("PricingCellView", indexPath));
  if (!cell) return std::make_shared<uikit::TableViewCell>();
  const PriceModel& row = viewModel->arrPrices.at(indexPath.row);
  const Color color = row.isDiscount ? theme::appGreenColor() : basketLightGray();
  withOutlet<uikit::Label>(cell->lblPriceTitle, [&](uikit::Label& l) {
    l.setText(row.name);
    l.setTextColor(color);
  });
  withOutlet<uikit::Label>(cell->lblAmount, [&](uikit::Label& l) {
    l.setText(basketMoneyText(row.price, row.isDiscount));
    l.setTextColor(color);
  });
  return cell;
}

std::shared_ptr<uikit::TableViewCell> CartViewController::cartCell(uikit::TableView& table, IndexPath indexPath) {
  static const char* const identifiers[] = {"CartCellView", "OfferCartCellView", "CartHeaderView", "SuggestionCellView",
                                            "CartOfferView"};
  const std::string identifier = identifiers[std::min<std::size_t>(indexPath.section, 4)];
  auto made = table.dequeueReusableCell(identifier, indexPath);
  if (indexPath.section == 2 || indexPath.section == 4) {
    auto header = std::dynamic_pointer_cast<CartHeaderView>(made);
    if (!header) return std::make_shared<uikit::TableViewCell>();
    withOutlet<uikit::Button>(header->btnClaim, [this](uikit::Button& b) {
      b.removeTarget(this, "", uikit::ControlEvent::TouchUpInside);
      b.addTarget(
          this, "btnClaimFreeProduct:", [this](uikit::Control& c) { btnClaimFreeProduct(c); },
          uikit::ControlEvent::TouchUpInside);
    });
    return header;
  }
  auto cell = std::dynamic_pointer_cast<CartCellView>(made);
  if (!cell) return std::make_shared<uikit::TableViewCell>();
  const auto setLabel = [](const std::weak_ptr<uikit::Label>& outlet, const std::string& text) {
    withOutlet<uikit::Label>(outlet, [&](uikit::Label& l) { l.setText(text); });
  };
  if (indexPath.section == 3) {
    const auto content = viewModel->suggestionRowContent(indexPath.row);
    setLabel(cell->lblItemName, content.name);
    withOutlet<uikit::Label>(cell->lblPrice, [&](uikit::Label& l) {
      if (content.discountPercentage > 0) {
        l.setAttributedText(AttributedText(std::vector<TextRun>{
            TextRun{.text = content.price, .color = theme::subdarkTextColor(), .strikethrough = true},
            TextRun{.text = " " + content.discountedPrice}}));
      } else {
        l.setAttributedText(AttributedText(content.price));
      }
    });
    return cell;
  }
  const auto content = viewModel->cartRowContent(int(indexPath.section), indexPath.row);
  setLabel(cell->lblItemName, content.name);
  setLabel(cell->lblPrice, content.price);
  setLabel(cell->lblQuantity, content.quantity);
  if (indexPath.section == 1) return cell;
  setLabel(cell->lblAddons, content.addOns);
  withOutlet<uikit::ImageView>(cell->imgItem, [](uikit::ImageView& i) {
    if (auto* box = i.superview()) box->setHidden(true);
  });
  const int tag = int(indexPath.row);
  const auto wire = [this, tag](const std::weak_ptr<uikit::Button>& outlet, const char* selector,
                                void (CartViewController::*action)(uikit::Control&)) {
    withOutlet<uikit::Button>(outlet, [&](uikit::Button& b) {
      b.setTag(tag);
      b.removeTarget(this, "", uikit::ControlEvent::TouchUpInside);
      b.addTarget(
          this, selector, [this, action](uikit::Control& c) { (this->*action)(c); },
          uikit::ControlEvent::TouchUpInside);
    });
  };
  wire(cell->btnPlus, "btnItemPlusAction:", &CartViewController::btnItemPlusAction);
  wire(cell->btnMinus, "btnItemMinusAction:", &CartViewController::btnItemMinusAction);
  wire(cell->btnDelete, "btnItemDeleteAction:", &CartViewController::btnItemDeleteAction);
  withOutlet<uikit::Button>(cell->btnMinus, [&](uikit::Button& b) { b.setSelected(content.singleQuantity); });
  return cell;
}

void CartViewController::btnItemPlusAction(uikit::Control& sender) {
  viewModel->increaseQuantity(std::size_t(sender.tag()));
  withOutlet<uikit::TableView>(tblCart, [](uikit::TableView& t) { t.reloadData(); });
}

void CartViewController::btnItemMinusAction(uikit::Control& sender) {
  if (sender.isSelected())
    viewModel->removeCartItem(std::size_t(sender.tag()));
  else
    viewModel->decreaseQuantity(std::size_t(sender.tag()));
  withOutlet<uikit::TableView>(tblCart, [](uikit::TableView& t) { t.reloadData(); });
}

void CartViewController::btnItemDeleteAction(uikit::Control& sender) {
  viewModel->removeCartItem(std::size_t(sender.tag()));
  withOutlet<uikit::TableView>(tblCart, [](uikit::TableView& t) { t.reloadData(); });
}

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
  if (&table != tblCart.lock().get() || indexPath.section != 3) return;
  if (indexPath.row >= viewModel->arrSuggestion.size()) return;
  auto item = viewModel->arrSuggestion[indexPath.row];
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
                               alive->refilterSuggestions();
                               withOutlet<uikit::TableView>(alive->tblCart,
                                                            [](uikit::TableView& t) { t.reloadData(); });
                             }
                           }};
  presentBasketSheet(*this, ScreenDirectory::shared().make(sheet), environment);
}

void CartViewController::claimFreeProducts() {
  if (!viewModel->AppliedOffer || viewModel->AppliedOffer->eligibleOffers.empty()) return;
  // The sheet's figures: the quantity the first eligible line asks for, the sum of their `offerQty`, and the
  // lines (numbered from 1).
  std::int64_t totalItems = 0;
  std::vector<std::shared_ptr<UserCartModel>> lines;
  std::int64_t number = 1;
  for (const auto& line : viewModel->AppliedOffer->eligibleOffers) {
    line->id = number++;
    totalItems += line->offerQty;
    lines.push_back(line);
  }
  const std::int64_t requiredItems = viewModel->AppliedOffer->eligibleOffers.front()->itemQuauntity;
  presentBasketSheet(*this, AnyView(FreeProductsSheetView(requiredItems, totalItems, lines, *viewModel)), environment);
}

void CartViewController::btnClaimFreeProduct(uikit::Control&) { claimFreeProducts(); }

void CartViewController::btnCheckoutAction(uikit::Control&) {
  if (!basketSignedIn()) {
    std::weak_ptr<ViewController> weak = weak_from_this();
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

void CartViewController::goBack() {
  if (backAction) backAction();
  viewModel->cartReloadAction = nullptr;
  viewModel->cartAlertAction = nullptr;
}

void CartViewController::btnBackAction(uikit::Control&) { goBack(); }

void CartViewController::btnLoadMoreAction(uikit::Control&) {
  if (isFromMenu)
    goBack();
  else if (loadMoreAction)
    loadMoreAction();
}

}  // namespace yumbora
