/*
 * Fills the checkout screen from the basket engine and stacks its sections. Loading sets the
 * values that stay fixed, restores the stored card, registers a redraw callback with the engine
 * and draws once; later, the engine's callback runs refreshCheckoutUI again. The refresh reads all
 * its values from the engine, so a change must reach the engine before the redraw. Each refresh
 * ends by restacking the sections, because the price table's height and the hidden flags decide
 * where everything sits.
 */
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

// Each search resumes after the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty: an empty one matches at every position
// and the loop would not end.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

CheckOutVC::CheckOutVC() = default;
CheckOutVC::~CheckOutVC() = default;

// Works only while a shared_ptr owns the controller; otherwise shared_from_this throws
// std::bad_weak_ptr. For that reason it cannot be called from the constructor.
std::shared_ptr<CheckOutVC> CheckOutVC::self() { return std::static_pointer_cast<CheckOutVC>(shared_from_this()); }

std::string CheckOutVC::addressText(const AddressModel& address) {
  std::string text = address.address;
  // Only the comma is replaced, so the space after it stays and opens the next line: "12 High St,
  // Leeds" becomes "12 High St", a line break, then " Leeds".
  replaceAll(text, ",", "\n");
  return address.flatNo + ", " + text + ", " + address.zipcode;
}

void CheckOutVC::viewDidLoad() {
  const auto& restaurant = viewModel->restaurant.get();
  lblRestaurantName->setText(restaurant.restaurantName);
  const std::string charity = viewModel->charityText();
  if (!charity.empty()) {
    viewForCharity->setHidden(false);
    lblCharityMessage->setText(charity);
  }
  // Redeeming needs points to spend as well as the restaurant's reward option, while the earning
  // line below needs the option alone. The pointer test must stay ahead of the read of
  // rewardPoint.
  if (restaurant.rewardOption == "Yes" && viewModel->rewrdData && viewModel->rewrdData->rewardPoint > 0) {
    viewForRedeemPoint->setHidden(false);
    lblPointMessage->setText(viewModel->redeemPointsText());
  }
  if (restaurant.rewardOption == "Yes") {
    lblEarnPoint->setText(viewModel->earnPointsText());
    if (auto* box = lblEarnPoint->superview()) box->setHidden(false);
  }
  if (viewModel->isDeliverySelected) {
    lblAddress->setText("Select delivery address");
    // An address with id 0 counts as not chosen yet, the same rule showDeliveryAddress uses to
    // leave this placeholder in place.
    const bool blank = viewModel->address && viewModel->address->id == 0;
    lblAddress->setTextColor(blank ? basketLightGray() : theme::textColor());
    viewForDelivery->setHidden(false);
    viewForDriverTip->setHidden(false);
    // The fetch gets a weak pointer, so waiting for the addresses does not keep a closed checkout
    // alive.
    viewModel->fetchDeliverableAddress(std::weak_ptr<CheckoutScreen>(self()));
  }
  // Must come before the first refresh, which shows card details only when the engine has a card.
  // With nothing stored, the engine's current card stays.
  if (auto card = StoredValues::selectedCard()) viewModel->selectedCard = card;
  // The engine outlives every checkout: it tells this one while it is there, and keeps none alive.
  std::weak_ptr<CheckOutVC> screen = self();
  viewModel->checkoutAction = [screen] {
    if (auto shown = screen.lock()) shown->refreshCheckoutUI();
  };
  refreshCheckoutUI();
  const auto holder = UserViewModel::shared();
  // A missing holder and a missing user both end as an empty optional, which leaves the name and
  // phone blank.
  const auto user = holder ? holder->userData() : std::nullopt;
  lblCustomerName->setText(user ? user->firstName + " " + user->lastName : "");
  lblCustomerPhone->setText(user ? user->phoneNumber : "");
  layoutSections();
}

void CheckOutVC::viewWillDisappear(bool) { isBackSwipeEnabled = false; }

void CheckOutVC::refreshCheckoutUI() {
  const bool empty = viewModel->note.empty();
  lblOrderNote->setText(empty ? "Add order notes" : viewModel->note);
  lblOrderNote->setTextColor(empty ? basketLightGray() : theme::textColor());
  tblPricing->reloadData();
  lblGrandTotal->setText(viewModel->grandTotalText());
  lblTotalMakeUp->setText(viewModel->totalMakeUpText(false));
  // Each price row takes 30, so 4 rows give a height of 120; layoutSections then makes the
  // surrounding box 132.
  constPricingHeight = 30.0 * double(viewModel->arrPrices.size());
  Rect frame = tblPricing->frame();
  tblPricing->setFrame({frame.origin, {frame.width(), constPricingHeight}});
  // One flag drives the whole voucher block. An applied code is locked against typing, and the
  // button's selected state set here is what btnVoucherAddAction later reads to choose between
  // removing and adding.
  const bool applied = viewModel->selectedVoucher.has_value();
  txtVoucherCode->setText(applied ? viewModel->selectedVoucher->voucherCode : "");
  txtVoucherCode->setTextColor(applied ? theme::appGreenColor() : colors::black);
  txtVoucherCode->setUserInteractionEnabled(!applied);
  if (auto* box = lblVoucherApply->superview()) box->setHidden(!applied);
  btnVoucherApply->setSelected(applied);
  // Cash, or a card method without a card, matches neither branch, so the payment block keeps what
  // applyPaymentMethod last put there.
  if (viewModel->selectedPaymentMethod) {
    const std::string& method = *viewModel->selectedPaymentMethod;
    if (method == "Apple Pay") {
      imgPayment->setHidden(false);
      lblPaymentMethod->setText("Apple Pay");
      lblPaymentMethod->setTextColor(colors::black);
      lblPaymentTitle->setText("Pay");
      if (auto* box = lblPaymentTitle->superview())
        centerBasketLabel(*lblPaymentTitle, {{0, 14}, {box->frame().width(), 20}});
      imgPaymentMethod->setImage(uikit::Image::named("ic_applepayment"));
      viewForPayment->setBackgroundColor(colors::black);
    } else if (method == "Stripe" && viewModel->selectedCard) {
      const CardModel card = *viewModel->selectedCard;
      lblPaymentMethod->setText(card.cardBrand);
      lblPaymentMethod->setTextColor(colors::black);
      lblCardNumber->setText("•••• " + cardNumberTail(card.cardNumber));
      imgPaymentMethod->setImage(uikit::Image::named(card.brandIconName(false)));
    }
  }
  // Must stay last: it uses the pricing height computed above and the hidden flags as they now
  // stand.
  layoutSections();
}

void CheckOutVC::showDeliveryAddress() {
  if (!viewModel->address || viewModel->address->id == 0) return;
  const std::string text = addressText(*viewModel->address);
  lblAddress->setText(text);
}

// Walks the sections in subview order with a gap of 10 after each visible one. Visible heights of
// 50 and 80 land at 0 and 60, leave y at 150 and give a content height of 170; a hidden section
// between them changes nothing.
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
  // A null or differently typed cell makes the cast null, and the table then gets a plain cell
  // instead of a null pointer.
  auto cell = std::dynamic_pointer_cast<PricingCellView>(table.dequeueReusableCell("PricingCellView", indexPath));
  if (!cell) return std::make_shared<uikit::TableViewCell>();
  // The at call throws when the row is past the end, so the table must be reloaded after arrPrices
  // shrinks; refreshCheckoutUI does that.
  const PriceModel& row = viewModel->arrPrices.at(indexPath.row);
  const Color color = row.isDiscount ? theme::appGreenColor() : basketLightGray();
  cell->lblAmount->setText(basketMoneyText(row.price, row.isDiscount));
  cell->lblAmount->setTextColor(color);
  cell->lblPriceTitle->setTextColor(color);
  cell->lblPriceTitle->setText(row.name);
  return cell;
}

void CheckOutVC::alert(const std::string& message) { presentBasketAlert(*this, "Yumbora", message); }

void CheckOutVC::enableButtons() {
  btnBack->setEnabled(true);
  btnPlaceOrder->setEnabled(true);
}

}  // namespace yumbora
