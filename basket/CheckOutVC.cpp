#include "basket/CheckOutVC.h"

#include <cmath>
#include <cstdio>

#include "app/AppGlobals.h"
#include "app/UserViewModel.h"
#include "basket/BasketCells.h"
#include "basket/BasketSheets.h"
#include "network/StoredKeys.h"
#include "network/StoredValues.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/render/AssetCatalog.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;
namespace uikit = platform::ui::uikit;
using uikit::IndexPath;

namespace {

template <class T>
void withCheckoutOutlet(const std::weak_ptr<T>& outlet, const std::function<void(T&)>& change) {
  if (auto view = outlet.lock()) change(*view);
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

CheckOutVC::CheckOutVC() = default;
CheckOutVC::~CheckOutVC() = default;

std::shared_ptr<CheckOutVC> CheckOutVC::self() { return std::static_pointer_cast<CheckOutVC>(shared_from_this()); }

std::string CheckOutVC::addressText(const AddressModel& address) {
  std::string text = address.address;
  replaceAll(text, ",", "\n");
  return address.flatNo + ", " + text + ", " + address.zipcode;
}

void CheckOutVC::viewDidLoad() {
  const auto& restaurant = viewModel->restaurant.get();
  withCheckoutOutlet<uikit::Label>(lblRestaurantName, [&](uikit::Label& l) { l.setText(restaurant.restaurantName); });
  const std::string charity = viewModel->charityText();
  if (!charity.empty()) {
    withCheckoutOutlet<uikit::View>(viewForCharity, [](uikit::View& v) { v.setHidden(false); });
    withCheckoutOutlet<uikit::Label>(lblCharityMessage, [&](uikit::Label& l) { l.setText(charity); });
  }
  if (restaurant.rewardOption == "Yes" && viewModel->rewrdData && viewModel->rewrdData->rewardPoint > 0) {
    withCheckoutOutlet<uikit::View>(viewForRedeemPoint, [](uikit::View& v) { v.setHidden(false); });
    withCheckoutOutlet<uikit::Label>(lblPointMessage,
                                     [&](uikit::Label& l) { l.setText(viewModel->redeemPointsText()); });
  }
  if (restaurant.rewardOption == "Yes") {
    withCheckoutOutlet<uikit::Label>(lblEarnPoint, [&](uikit::Label& l) {
      l.setText(viewModel->earnPointsText());
      if (auto* box = l.superview()) box->setHidden(false);
    });
  }
  if (viewModel->isDeliverySelected) {
    withCheckoutOutlet<uikit::Label>(lblAddress, [&](uikit::Label& l) {
      l.setText("Select delivery address");
      const bool blank = viewModel->address && viewModel->address->id == 0;
      l.setTextColor(blank ? basketLightGray() : theme::textColor());
    });
    withCheckoutOutlet<uikit::View>(viewForDelivery, [](uikit::View& v) { v.setHidden(false); });
    withCheckoutOutlet<uikit::View>(viewForDriverTip, [](uikit::View& v) { v.setHidden(false); });
    viewModel->fetchDeliverableAddress(std::shared_ptr<CheckoutScreen>(shared_from_this(), this));
  }
  if (auto card = StoredValues::selectedCard()) viewModel->selectedCard = card;
  auto screen = self();
  viewModel->checkoutAction = [screen] { screen->refreshCheckoutUI(); };
  refreshCheckoutUI();
  const auto holder = UserViewModel::shared();
  const auto user = holder ? holder->userData() : std::nullopt;
  withCheckoutOutlet<uikit::Label>(
      lblCustomerName, [&](uikit::Label& l) { l.setText(user ? user->firstName + " " + user->lastName : ""); });
  withCheckoutOutlet<uikit::Label>(lblCustomerPhone,
                                   [&](uikit::Label& l) { l.setText(user ? user->phoneNumber : ""); });
  layoutSections();
}

void CheckOutVC::viewWillDisappear(bool) { isBackSwipeEnabled = false; }

void CheckOutVC::refreshCheckoutUI() {
  withCheckoutOutlet<uikit::Label>(lblOrderNote, [&](uikit::Label& l) {
    const bool empty = viewModel->note.empty();
    l.setText(empty ? "Add order notes" : viewModel->note);
    l.setTextColor(empty ? basketLightGray() : theme::textColor());
  });
  withCheckoutOutlet<uikit::TableView>(tblPricing, [](uikit::TableView& t) { t.reloadData(); });
  withCheckoutOutlet<uikit::Label>(lblGrandTotal, [&](uikit::Label& l) { l.setText(viewModel->grandTotalText()); });
  constPricingHeight = 30.0 * double(viewModel->arrPrices.size());
  withCheckoutOutlet<uikit::TableView>(tblPricing, [&](uikit::TableView& t) {
    Rect frame = t.frame();
    t.setFrame({frame.origin, {frame.width(), constPricingHeight}});
  });
  const bool applied = viewModel->selectedVoucher.has_value();
  withCheckoutOutlet<uikit::TextField>(txtVoucherCode, [&](uikit::TextField& f) {
    f.setText(applied ? viewModel->selectedVoucher->voucherCode : "");
    f.setTextColor(applied ? theme::appGreenColor() : colors::black);
    f.setUserInteractionEnabled(!applied);
  });
  withCheckoutOutlet<uikit::Label>(lblVoucherApply, [&](uikit::Label& l) {
    if (auto* box = l.superview()) box->setHidden(!applied);
  });
  withCheckoutOutlet<uikit::Button>(btnVoucherApply, [&](uikit::Button& b) { b.setSelected(applied); });
  if (viewModel->selectedPaymentMethod) {
    const std::string& method = *viewModel->selectedPaymentMethod;
    if (method == "Apple Pay") {
      withCheckoutOutlet<uikit::ImageView>(imgPayment, [](uikit::ImageView& i) { i.setHidden(false); });
      withCheckoutOutlet<uikit::Label>(lblPaymentMethod, [](uikit::Label& l) {
        l.setText("Apple Pay");
        l.setTextColor(colors::black);
      });
      withCheckoutOutlet<uikit::Label>(lblPaymentTitle, [](uikit::Label& l) {
        l.setText("Pay");
        if (auto* box = l.superview()) centerBasketLabel(l, {{0, 14}, {box->frame().width(), 20}});
      });
      withCheckoutOutlet<uikit::ImageView>(
          imgPaymentMethod, [](uikit::ImageView& i) { i.setImage(uikit::Image::named("ic_applepayment")); });
      withCheckoutOutlet<uikit::View>(viewForPayment, [](uikit::View& v) { v.setBackgroundColor(colors::black); });
    } else if (method == "Stripe" && viewModel->selectedCard) {
      const CardModel card = *viewModel->selectedCard;
      withCheckoutOutlet<uikit::Label>(lblPaymentMethod, [&](uikit::Label& l) {
        l.setText(card.cardBrand);
        l.setTextColor(colors::black);
      });
      withCheckoutOutlet<uikit::Label>(lblCardNumber, [&](uikit::Label& l) { l.setText("•••• " + card.cardNumber); });
      withCheckoutOutlet<uikit::ImageView>(
          imgPaymentMethod, [&](uikit::ImageView& i) { i.setImage(uikit::Image::named(card.brandIconName(false))); });
    }
  }
  layoutSections();
}

void CheckOutVC::showDeliveryAddress() {
  if (!viewModel->address || viewModel->address->id == 0) return;
  const std::string text = addressText(*viewModel->address);
  withCheckoutOutlet<uikit::Label>(lblAddress, [&](uikit::Label& l) { l.setText(text); });
}

void CheckOutVC::layoutSections() {
  auto content = scrollContent.lock();
  if (!content) return;
  double y = 0;
  for (const auto& section : content->subviews()) {
    if (section->isHidden()) continue;
    Rect frame = section->frame();
    // The price table's box follows the table's height.
    if (section->accessibilityIdentifier() == "viewForPricing") frame.size.height = constPricingHeight + 12;
    section->setFrame({{frame.minX(), y}, frame.size});
    y += frame.height() + 10;
  }
  content->setContentSize({content->frame().width(), y + 20});
}

std::size_t CheckOutVC::numberOfRows(uikit::TableView&, std::size_t) { return viewModel->arrPrices.size(); }

std::shared_ptr<uikit::TableViewCell> CheckOutVC::cellForRow(uikit::TableView& table, IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<PricingCellView>(table.dequeueReusableCell("PricingCellView", indexPath));
  if (!cell) return std::make_shared<uikit::TableViewCell>();
  const PriceModel& row = viewModel->arrPrices.at(indexPath.row);
  const Color color = row.isDiscount ? theme::appGreenColor() : basketLightGray();
  withCheckoutOutlet<uikit::Label>(cell->lblAmount, [&](uikit::Label& l) {
    l.setText(basketMoneyText(row.price, row.isDiscount));
    l.setTextColor(color);
  });
  withCheckoutOutlet<uikit::Label>(cell->lblPriceTitle, [&](uikit::Label& l) {
    l.setTextColor(color);
    l.setText(row.name);
  });
  return cell;
}

void CheckOutVC::alert(const std::string& message) { presentBasketAlert(*this, "Yumbora", message); }

void CheckOutVC::enableButtons() {
  withCheckoutOutlet<uikit::Button>(btnBack, [](uikit::Button& b) { b.setEnabled(true); });
  withCheckoutOutlet<uikit::Button>(btnPlaceOrder, [](uikit::Button& b) { b.setEnabled(true); });
}

}  // namespace yumbora
