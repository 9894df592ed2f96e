/*
 * Builds the basket's and checkout's rows and tip chips in code, with fixed frames set in the
 * constructors. The parent views own the subviews, and the outlets give the code that fills a row
 * access to them. The basket row also serves free lines and suggestions: its flag decides which
 * parts exist, and the outlets of parts left out stay empty.
 */
#include "basket/BasketCells.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "models/MoneyText.h"
#include "platform/ui/render/AssetCatalog.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;
namespace uikit = platform::ui::uikit;

namespace {

std::shared_ptr<uikit::Label> basketCellLabel(uikit::View& parent, Rect frame, Font font, Color color) {
  auto label = std::make_shared<uikit::Label>(frame);
  label->setFont(std::move(font));
  label->setTextColor(color);
  parent.addSubview(label);
  return label;
}

// No target is added here, so a tap does nothing until the code that uses the row adds one.
std::shared_ptr<uikit::Button> basketCellButton(uikit::View& parent, Rect frame, const std::string& title,
                                                const std::string& identifier) {
  auto button = std::make_shared<uikit::Button>(frame);
  button->setTitle(title, uikit::ControlState::Normal);
  button->setTitleColor(theme::mainColor(), uikit::ControlState::Normal);
  button->setAccessibilityIdentifier(identifier);
  parent.addSubview(button);
  return button;
}

}  // namespace

// The minus comes from the flag, so a discount is passed as a positive amount.
std::string basketMoneyText(double amount, bool discount) {
  return moneyText(amount, {.spaced = true, .sign = discount ? "-" : ""});
}

// The frame fits the text the label has now, so call this again after changing the text or font. A
// text 81.3 wide in a box 358 wide gets width 82 and starts 138 from the box's left edge. The
// width is rounded up so the text is not cut, and capped at the box, where a longer text starts at
// the left edge.
void centerBasketLabel(uikit::Label& label, Rect box) {
  const Size fits = label.sizeThatFits(ProposedSize{box.width(), std::nullopt});
  const double width = std::min(std::ceil(fits.width), box.width());
  label.setFrame({{box.minX() + (box.width() - width) / 2, box.minY()}, {width, box.height()}});
}

Color basketLightGray() { return Color::rgb(0.667, 0.667, 0.667); }

PricingCellView::PricingCellView() {
  auto title = basketCellLabel(contentView(), {{20, 5}, {220, 20}}, theme::medium(14), basketLightGray());
  auto amount = basketCellLabel(contentView(), {{250, 5}, {120, 20}}, theme::semiBold(14), basketLightGray());
  amount->setTextAlignment(TextAlignment::Trailing);
  title->setAccessibilityIdentifier("lblPriceTitle");
  amount->setAccessibilityIdentifier("lblAmount");
  lblPriceTitle = title;
  lblAmount = amount;
}

// The amount keeps to the row's trailing edge whatever the table's width.
void PricingCellView::layoutSubviews() {
  uikit::TableViewCell::layoutSubviews();
  // In a row 390 wide the amount starts at 250, as in the constructor, and ends 20 before the
  // edge.
  if (auto amount = lblAmount.lock()) amount->setFrame({{bounds().width() - 140, 5}, {120, 20}});
}

// The radius is half the height of 36, which gives the chip round ends. The 62 by 36 size must
// agree with the item size of the collection that shows it.
TipCellView::TipCellView() {
  auto background = std::make_shared<UIViewX>(Rect{{0, 0}, {62, 36}});
  background->setCornerRadius(18);
  background->setBorderWidth(1);
  contentView().addSubview(background);
  auto title = basketCellLabel(*background, {{0, 8}, {62, 20}}, theme::semiBold(14), theme::textColor());
  title->setTextAlignment(TextAlignment::Center);
  title->setAccessibilityIdentifier("lblTipTitle");
  viewForBG = background;
  lblPriceTitle = title;
}

// All parts lie in a horizontal scroll view as wide as a 390 row. Without `stepper` the row has no
// minus, plus or delete button, and the quantity is plain text at the trailing edge.
CartCellView::CartCellView(bool stepper) {
  scroll_ = std::make_shared<uikit::ScrollView>(Rect{{0, 0}, {390, 80}});
  contentView().addSubview(scroll_);
  scrollView = scroll_;
  auto imageBox = std::make_shared<uikit::View>(Rect{{16, 10}, {60, 60}});
  auto image = std::make_shared<uikit::ImageView>(std::nullopt);
  image->setFrame({{0, 0}, {60, 60}});
  imageBox->addSubview(image);
  // The picture box starts hidden and covers 16 to 76 across, while the labels start at 20;
  // showing it means moving the labels too.
  imageBox->setHidden(true);
  scroll_->addSubview(imageBox);
  imgItem = image;
  lblItemName = basketCellLabel(*scroll_, {{20, 10}, {230, 22}}, theme::semiBold(16), theme::textColor());
  auto addOns = basketCellLabel(*scroll_, {{20, 34}, {230, 18}}, theme::regular(12), theme::subdarkTextColor());
  addOns->setNumberOfLines(2);
  lblAddons = addOns;
  lblPrice = basketCellLabel(*scroll_, {{20, 54}, {230, 20}}, theme::semiBold(14), theme::mainColor());
  if (stepper) {
    auto box = std::make_shared<uikit::View>(Rect{{262, 24}, {108, 32}});
    box->layer().cornerRadius = 16;
    box->layer().borderWidth = 1;
    box->layer().borderColor = theme::mainColor();
    scroll_->addSubview(box);
    viewForQuentity = box;
    auto minus = basketCellButton(*box, {{0, 0}, {36, 32}}, "-", "btnMinus");
    // The selected state swaps the minus for a cross, so the title changes without a new setTitle
    // call.
    minus->setTitle("×", uikit::ControlState::Selected);
    btnMinus = minus;
    auto quantity = basketCellLabel(*box, {{36, 6}, {36, 20}}, theme::semiBold(15), theme::textColor());
    quantity->setTextAlignment(TextAlignment::Center);
    quantity->setAccessibilityIdentifier("lblQuantity");
    lblQuantity = quantity;
    btnPlus = basketCellButton(*box, {{72, 0}, {36, 32}}, "+", "btnPlus");
    // Delete starts at 390, just past the visible part, and comes into view as the row is scrolled
    // by its width of 80.
    btnDelete = basketCellButton(*scroll_, {{390, 0}, {80, 80}}, "Delete", "btnDelete");
  } else {
    auto quantity = basketCellLabel(*scroll_, {{290, 30}, {80, 20}}, theme::semiBold(15), theme::textColor());
    quantity->setTextAlignment(TextAlignment::Trailing);
    quantity->setAccessibilityIdentifier("lblQuantity");
    lblQuantity = quantity;
  }
}

// Without this a reused row could appear still scrolled to its Delete button.
void CartCellView::prepareForReuse() { scroll_->setContentOffset({0, 0}); }

// Only the offer form has a button; in the heading form `btnClaim` stays empty and must be checked
// before use.
CartHeaderView::CartHeaderView(bool offer) {
  if (!offer) {
    basketCellLabel(contentView(), {{20, 12}, {300, 24}}, theme::bold(18), theme::textColor())
        ->setText("You may also like");
    return;
  }
  auto box = std::make_shared<uikit::View>(Rect{{16, 6}, {358, 44}});
  box->setBackgroundColor(theme::mainColor().opacity(0.12));
  box->layer().cornerRadius = 12;
  contentView().addSubview(box);
  basketCellLabel(*box, {{14, 12}, {220, 20}}, theme::semiBold(14), theme::mainColor())
      ->setText("Your offer has free products");
  auto claim = basketCellButton(*box, {{248, 4}, {100, 36}}, "Claim now", "btnClaimFreeProduct");
  btnClaim = claim;
}

}  // namespace yumbora
