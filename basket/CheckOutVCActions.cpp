/*
 * Handles the taps and choices on the checkout screen: address, note, voucher, charity, points,
 * driver tip and payment method. Most handlers follow one path: write the choice to shared state,
 * then have the engine rebuild the price breakdown, in that order, since the rebuild can only
 * count what is already set. Buttons that toggle carry their state in the selected flag, which
 * decides whether a tap applies or removes. Sheets and engine calls answer later through
 * callbacks, which hold the screen either weakly or strongly. Leaving by the back button clears
 * the choices, because the engine is shared and outlives the screen.
 */
#include <charconv>
#include <cmath>

#include "app/Routes.h"
#include "app/ScreenDirectory.h"
#include "basket/AvailableCouponsView.h"
#include "basket/BasketCells.h"
#include "basket/BasketSheets.h"
#include "basket/CheckOutVC.h"
#include "basket/OrderNoteBottomSheetView.h"
#include "basket/cards/CardFormRules.h"
#include "models/MoneyText.h"
#include "network/StoredValues.h"
#include "platform/ui/render/AssetCatalog.h"
#include "ui/AppLoaderView.h"
#include "ui/SystemAlert.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;
namespace uikit = platform::ui::uikit;
using uikit::IndexPath;

namespace {

// The position of a title is the raw value of its TipAmount: cellForItem compares the two as
// integers and didSelectItem converts back. Changing the order or the number of titles means
// changing the enum, numberOfItems and the clamp in cellForItem too.
const char* const kTipTitles[] = {"None", "£ 1", "£ 2", "£ 5", "Other"};

// The shortest decimal text of a number: 2.5, 3.
std::string shortestDecimal(double value) {
  // Without a precision, to_chars writes the shortest text that reads back as the same double, at
  // most 24 characters, so 32 are enough. It adds no terminator, hence the string built from the
  // end pointer.
  char text[32];
  auto written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

}  // namespace

// The redraw callback is dropped before the voucher recheck and the price rebuild, so neither can
// redraw a screen that is being left through it. The rebuild follows the resets so that the
// basket's prices no longer include charity, points or tip. The host's callback runs last, when
// the engine is already in its new state.
void CheckOutVC::btnBackAction(uikit::Control&) {
  viewModel->isCharityApplied = false;
  viewModel->isPointsRedeemed = false;
  viewModel->checkoutAction = nullptr;
  viewModel->address.reset();
  viewModel->tipAmount = TipAmount::None;
  viewModel->arrSelectedCheckout.set({});
  viewModel->setOriginalNote("");
  customTipAmount.reset();
  viewModel->recheckVoucherOffer(false, std::nullopt);
  viewModel->buildPriceBreakdown();
  if (checkoutBackAction) checkoutBackAction();
}

void CheckOutVC::openAddressPicker() {
  // The picker's choice goes to the checkout that opened it, while it is still there.
  std::weak_ptr<CheckOutVC> screen = self();
  auto chosen = [screen](const AddressModel& address) {
    if (auto alive = screen.lock()) alive->didSelectDeliveryAddress(address);
  };
  presentBasketSheet(*this, ScreenDirectory::shared().make(route::DeliveryAddressSheet{viewModel->address, chosen}),
                     environment);
}

void CheckOutVC::btnDeliveryAddressAction(uikit::Control&) { openAddressPicker(); }

void CheckOutVC::didSelectDeliveryAddress(const AddressModel& address) {
  // A copy is made because the reference belongs to the caller. The stored selection and the
  // engine are handed the same shared object, and the engine must have it before the prices are
  // rebuilt.
  auto chosen = std::make_shared<AddressModel>(address);
  StoredValues::setSelectedAddress(chosen);
  viewModel->address = chosen;
  viewModel->buildPriceBreakdown();
  lblAddress->setText(addressText(address));
}

void CheckOutVC::btnOrderNotesAction(uikit::Control&) {
  presentBasketSheet(*this, AnyView(OrderNoteBottomSheetView(*viewModel)), environment,
                     uikit::ModalPresentationStyle::PageSheet);
}

// A selected button means a voucher is applied, so the tap offers to remove it; otherwise the tap
// applies the typed code. If an offer is in the basket, the user must first agree to lose it.
void CheckOutVC::btnVoucherAddAction(uikit::Control& sender) {
  // The callbacks below copy this strong pointer, so the screen stays alive until they are
  // released, even if it has been closed by then.
  auto screen = self();
  if (sender.isSelected()) {
    // Handlers pair with the button titles by position: the empty one belongs to "No" and the
    // second to "Yes".
    showAlert(nullptr, "Yumobra", "Are you sure want to delete voucher?", {"No", "Yes"},
              {{}, [screen](const uikit::AlertAction&) {
                 screen->viewModel->checkVoucherOffer(
                     false, std::nullopt, [screen](std::optional<std::string>) { screen->refreshCheckoutUI(); });
               }});
    return;
  }
  const std::string code = txtVoucherCode ? txtVoucherCode->text() : "";
  if (code.empty()) {
    alert("Please enter voucher code.");
    return;
  }
  // The field is read again when the search runs, since the offer question may come between the
  // check above and this call.
  const auto find = [screen] {
    const std::string typed = screen->txtVoucherCode ? screen->txtVoucherCode->text() : "";
    // The loader goes up before the search starts, so the callback can take it down even if it
    // runs at once. It is hidden before the alert, and a result without a message shows nothing
    // here.
    AppLoaderView::showLoader(screen->view(), false, false, std::nullopt);
    screen->viewModel->findVoucher(typed, [screen](std::optional<std::string> message) {
      AppLoaderView::hideLoader(screen->view());
      if (message) screen->alert(*message);
    });
  };
  // The search starts without asking only when there are no offer lines and no offer discount;
  // either one alone brings up the question.
  if (viewModel->arrOfferCart.empty() && !(viewModel->offerDiscount > 0)) {
    find();
    return;
  }
  showAlert(nullptr, "Yumobra",
            "You currently have an offer in your basket. Redeeming this voucher will remove that offer.",
            {"Cancel", "Redeem"}, {{}, [find](const uikit::AlertAction&) { find(); }});
}

void CheckOutVC::btnVoucherListAction(uikit::Control&) {
  AppLoaderView::showLoader(view(), false, false, std::nullopt);
  auto screen = self();
  // The callback receives no result or error, so the sheet opens whenever the fetch ends and shows
  // what the engine then holds.
  viewModel->fetchOfferList([screen] {
    AppLoaderView::hideLoader(screen->view());
    presentBasketSheet(*screen, AnyView(AvailableCouponsView(*screen->viewModel)), screen->environment);
  });
}

void CheckOutVC::btnCharityAction(uikit::Control& sender) {
  // The button is flipped first and its new state copied to the engine, so the two cannot drift
  // apart through this handler.
  sender.setSelected(!sender.isSelected());
  viewModel->isCharityApplied = sender.isSelected();
  viewModel->buildPriceBreakdown();
}

void CheckOutVC::btnRedeemPointAction(uikit::Control& sender) {
  sender.setSelected(!sender.isSelected());
  viewModel->isPointsRedeemed = sender.isSelected();
  viewModel->buildPriceBreakdown();
}

std::size_t CheckOutVC::numberOfItems(uikit::CollectionView&, std::size_t) { return 5; }

std::shared_ptr<uikit::CollectionViewCell> CheckOutVC::cellForItem(uikit::CollectionView& collection,
                                                                   IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<TipCellView>(collection.dequeueReusableCell("TipCellView", indexPath));
  if (!cell) return std::make_shared<uikit::CollectionViewCell>();
  // The clamp keeps the index within the five titles, whatever item the collection asks for.
  const std::size_t index = std::min<std::size_t>(indexPath.item(), 4);
  // The highlight comes from the engine's tip, not from the tap, so a choice shows only after the
  // engine is updated and the collection reloaded.
  const bool chosen = int(viewModel->tipAmount) == int(index);
  const Color main = theme::mainColor();
  cell->lblPriceTitle->setText(kTipTitles[index]);
  centerBasketLabel(*cell->lblPriceTitle, {{0, 8}, {62, 20}});
  cell->lblPriceTitle->setTextColor(chosen ? main : theme::textColor());
  cell->viewForBG->setBackgroundColor(chosen ? main.opacity(0.2) : colors::white);
  cell->viewForBG->setBorderColor(chosen ? main : basketLightGray());
  cell->setAccessibilityIdentifier(std::string("tip") + std::to_string(index));
  return cell;
}

void CheckOutVC::didSelectItem(uikit::CollectionView& collection, IndexPath indexPath) {
  // An item with no matching TipAmount falls back to None.
  const auto choice = tipAmountFromRawValue(std::int64_t(indexPath.item())).value_or(TipAmount::None);
  viewModel->tipAmount = choice;
  if (choice == TipAmount::Other) {
    viewForCustomTip->setHidden(false);
    // Choosing a preset hides the field but keeps customTipAmount, so coming back to "Other" shows
    // the earlier amount, for example 2.5 as "2.5".
    if (customTipAmount) txtDriverTip->setText(shortestDecimal(*customTipAmount));
  } else {
    viewForCustomTip->setHidden(true);
  }
  // Prices are rebuilt before the refresh, which reads the rows and the grand total. The refresh
  // also restacks the sections after the custom tip box was shown or hidden.
  viewModel->buildPriceBreakdown();
  collection.reloadData();
  refreshCheckoutUI();
}

// Only the inserted text is checked. A deletion inserts nothing and passes, and a second point
// passes too; parseCustomTip rejects that one later.
bool CheckOutVC::shouldChangeCharacters(uikit::TextField&, uikit::TextRange, const std::string& replacement) {
  return replacement.find_first_not_of("0123456789.") == std::string::npos;
}

std::optional<double> CheckOutVC::parseCustomTip(const std::string& text) {
  // Allowing only digits and points keeps out signs, exponents, "inf" and "nan", some of which
  // from_chars would accept.
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
  const auto point = text.find('.');
  // For "2.50" the point is at 1 and 4 - 1 - 1 leaves 2 decimals, which passes; "2.505" leaves 3
  // and fails, as does "1.2.3" for its second point.
  if (point != std::string::npos && (text.find('.', point + 1) != std::string::npos || text.size() - point - 1 > 2))
    return std::nullopt;
  double value = 0;
  const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end pointer must reach the end of the text, or a number followed by leftovers would count
  // as valid.
  if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size()) return std::nullopt;
  // Zero is refused and the limit itself is allowed: 100 passes, 100.01 does not.
  if (!(value > 0) || value > kMaximumCustomTip) return std::nullopt;
  return value;
}

// On a selected button the tap removes the custom tip and empties the field. Otherwise it applies
// the typed amount, and an invalid one changes nothing but brings up an alert.
void CheckOutVC::btnAddDriverTipAction(uikit::Control& sender) {
  auto field = txtDriverTip.lock();
  if (sender.isSelected()) {
    if (field) field->setText("");
    customTipAmount.reset();
    sender.setSelected(false);
    viewModel->buildPriceBreakdown();
    return;
  }
  const std::string text = field ? field->text() : "";
  const auto tip = parseCustomTip(text);
  if (!tip) {
    // A looser second parse only picks the message. "150" is over the limit, "2.505" has too many
    // decimals, and "0", an empty field or text that is not a number gets the last message. The
    // limit is tested first, so "150.123" is reported as too much.
    double any = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), any);
    const bool number = !text.empty() && parsed.ec == std::errc() && parsed.ptr == text.data() + text.size();
    if (number && any > kMaximumCustomTip) {
      alert("Driver tip can not be more than " + moneyText(kMaximumCustomTip) + ".");
    } else if (number && any > 0) {
      alert("Driver tip can have at most two decimals.");
    } else {
      alert("Driver tip can not be zero.");
    }
    return;
  }
  customTipAmount = *tip;
  sender.setSelected(true);
  viewModel->buildPriceBreakdown();
}

void CheckOutVC::openPaymentMethodSheet(std::string selectedMethod, CardModel selectedCard) {
  PaymentMethodBottomSheetView sheet;
  // This shared_ptr shares ownership with the controller but points at its delegate base, so no
  // separate owner is created for the same object.
  sheet.delegate = std::shared_ptr<PaymentMethodBottomSheetViewDelegate>(shared_from_this(), this);
  sheet.selectMethod = platform::ui::State<std::string>(std::move(selectedMethod));
  sheet.selectedCard = platform::ui::State<CardModel>(std::move(selectedCard));
  std::vector<std::string> methods;
  for (const auto& method : viewModel->arrPayments) methods.push_back(method.methodName);
  sheet.arrPaymentMethods = platform::ui::State<std::vector<std::string>>(std::move(methods));
  auto host = std::make_shared<uikit::HostingController>(AnyView(sheet));
  host->inheritEnvironment(environment);
  host->setModalPresentationStyle(uikit::ModalPresentationStyle::FormSheet);
  present(host, true);
}

void CheckOutVC::btnPaymentMethodAction(uikit::Control&) {
  // With nothing chosen the sheet gets an empty method name and a default card instead of
  // optionals.
  openPaymentMethodSheet(viewModel->selectedPaymentMethod.value_or(""), viewModel->selectedCard.value_or(CardModel{}));
}

void CheckOutVC::applyPaymentMethod(const std::string& method, const std::optional<CardModel>& card) {
  viewModel->selectedPaymentMethod = method;
  // The block first returns to its plain look, without card number, extra image or black
  // background, so nothing from the previous method remains; each branch then adds its own parts.
  lblCardNumber->setText("");
  imgPayment->setHidden(true);
  viewForPayment->setBackgroundColor(theme::mainColor());
  const auto setMethod = [this](const std::string& name, const std::string& title, const std::string& icon) {
    lblPaymentMethod->setText(name);
    lblPaymentMethod->setTextColor(colors::black);
    lblPaymentTitle->setText(title);
    // The title is centred again because its length changes with the method, from "Pay" to "Pay &
    // Place Order".
    if (auto* box = lblPaymentTitle->superview())
      centerBasketLabel(*lblPaymentTitle, {{0, 14}, {box->frame().width(), 20}});
    imgPaymentMethod->setImage(uikit::Image::named(icon));
  };
  if (method == "Apple Pay") {
    StoredValues::setSelectedPaymentMode("Apple Pay");
    setMethod("Apple Pay", "Pay", "ic_applepayment");
    imgPayment->setHidden(false);
    viewForPayment->setBackgroundColor(colors::black);
  } else if (method == "COD") {
    setMethod("Cash", "Place Order", "ic_cash");
  } else if (method == "Stripe" && card && card->id != 0) {
    // Reached only with a card whose id is not 0, so a blank card from the sheet never replaces
    // the engine's card.
    viewModel->selectedCard = card;
    setMethod(card->cardBrand, "Pay & Place Order", card->brandIconName(false));
    lblCardNumber->setText("•••• " + cardNumberTail(card->cardNumber));
  }
}

}  // namespace yumbora
