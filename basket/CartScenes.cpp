/*
 * Builds the basket and checkout scenes of the "Cart" storyboard in code. registerBasketScenes
 * ties a builder to each controller class; the builder receives the controller and its root view,
 * adds the subviews and stores those the controller works with in its outlets. The controller also
 * becomes the tables' data source and the target of the buttons. Frames are worked out once from
 * the screen's size while the scene is built. Where views overlap, the one added later lies on top
 * and takes the touches, so the order of the calls matters.
 */
#include "basket/CartScenes.h"

#include <mutex>

#include "basket/BasketCells.h"
#include "basket/CartViewController.h"
#include "basket/CheckOutVC.h"
#include "platform/ui/render/AssetCatalog.h"
#include "platform/ui/uikit/Screen.h"
#include "platform/ui/uikit/Storyboard.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;
namespace uikit = platform::ui::uikit;

namespace {

// The parent owns the label, so callers with a fixed text can drop the result. An empty identifier
// is left unset.
std::shared_ptr<uikit::Label> sceneLabel(uikit::View& parent, Rect frame, const std::string& text, Font font,
                                         Color color, const std::string& identifier = "") {
  auto label = std::make_shared<uikit::Label>(frame);
  label->setText(text);
  label->setFont(std::move(font));
  label->setTextColor(color);
  if (!identifier.empty()) label->setAccessibilityIdentifier(identifier);
  parent.addSubview(label);
  return label;
}

// Makes a button that calls a member function of the controller. The call goes through `action`;
// `selector` is only the name the target is registered under, so the two have to be kept in step
// by hand. With an empty title the button is invisible and serves as a touch area over other
// views.
template <class Controller>
std::shared_ptr<uikit::Button> sceneButton(uikit::View& parent, Rect frame, const std::string& title,
                                           const std::string& identifier, Controller& target,
                                           void (Controller::*action)(uikit::Control&), const char* selector) {
  auto button = std::make_shared<uikit::Button>(frame);
  if (!title.empty()) {
    button->setTitle(title, uikit::ControlState::Normal);
    button->setTitleColor(theme::mainColor(), uikit::ControlState::Normal);
  }
  button->setAccessibilityIdentifier(identifier);
  // The closure keeps a plain pointer, which avoids an ownership cycle between the controller and
  // its own button; the controller must outlive any tap.
  Controller* controller = &target;
  button->addTarget(
      controller, selector, [controller, action](uikit::Control& c) { (controller->*action)(c); },
      uikit::ControlEvent::TouchUpInside);
  parent.addSubview(button);
  return button;
}

// Both scenes use this button, so the title beside it starts at 60 in each, clear of the button's
// right edge at 52.
template <class Controller>
std::shared_ptr<uikit::Button> sceneBackButton(uikit::View& parent, Controller& target,
                                               void (Controller::*action)(uikit::Control&)) {
  auto button = sceneButton(parent, {{8, 4}, {44, 44}}, "", "btnBack", target, action, "btnBackAction:");
  button->setImage(uikit::Image::named("ic_leftArrow"), uikit::ControlState::Normal);
  return button;
}

// A box made with `hidden` true stays out of sight until the controller shows it.
std::shared_ptr<uikit::View> sceneBox(uikit::View& parent, Rect frame, const std::string& identifier,
                                      bool hidden = false) {
  auto box = std::make_shared<uikit::View>(frame);
  box->setAccessibilityIdentifier(identifier);
  box->setHidden(hidden);
  parent.addSubview(box);
  return box;
}

// The line under a total saying what it is made of: up to two lines, at the row's full width.
std::shared_ptr<uikit::Label> totalMakeUpLabel(uikit::View& parent, Rect frame) {
  auto label = sceneLabel(parent, frame, "", theme::regular(12), theme::textColor(), "lblTotalMakeUp");
  label->setNumberOfLines(2);
  return label;
}

// These are made while the program loads, so the theme's font functions must work without any
// set-up done later.
const Font kTitleFont = theme::bold(20);
const Font kBodyFont = theme::medium(15);
const Font kSmallFont = theme::regular(13);

// The page is three bands: the bar and order header down to 204, the list, and the checkout area
// of 152 at the bottom. On a screen 844 high with insets of 47 and 34 the height is 763, so the
// list runs from 204 to 611.
void buildBasketScene(CartViewController& screen, uikit::View& root) {
  const double width = uikit::Screen::main().bounds.width();
  // The page is shown inside the safe area.
  const double height = uikit::Screen::main().bounds.height() - uikit::Screen::main().safeAreaInsets.top -
                        uikit::Screen::main().safeAreaInsets.bottom;
  const Color ink = theme::textColor();
  root.setBackgroundColor(colors::white);
  screen.btnback = sceneBackButton(root, screen, &CartViewController::btnBackAction);
  screen.lblRestaurantName =
      sceneLabel(root, {{60, 13}, {width - 120, 26}}, "Checkout", kTitleFont, ink, "lblRestaurantName");

  auto header = sceneBox(root, {{0, 54}, {width, 150}}, "viewForCartHeader");
  screen.viewForCartHeader = header;
  // The two order-type boxes share the width less two margins of 16 and a gap of 12. At width 390
  // each is 173 wide: delivery covers 16 to 189, collection 201 to 374.
  auto delivery = sceneBox(*header, {{16, 0}, {(width - 44) / 2, 48}}, "viewForDelivery");
  delivery->layer().cornerRadius = 24;
  screen.viewForDelivery = delivery;
  // Template rendering draws the icon in a tint colour, so it can be recoloured without a second
  // picture.
  auto deliveryIcon = std::make_shared<uikit::ImageView>(uikit::Image::named("ic_delivered").withTemplateRendering());
  deliveryIcon->setFrame({{16, 12}, {24, 24}});
  delivery->addSubview(deliveryIcon);
  screen.imgDelivery = deliveryIcon;
  screen.lblDelivery = sceneLabel(*delivery, {{48, 14}, {100, 20}}, "Delivery", kBodyFont, ink, "lblDelivery");
  // Added after the icon and label so that it covers the box and the whole box can be tapped. Both
  // order-type buttons call the same action; the tags, 0 here and 1 for collection, tell them
  // apart.
  sceneButton(*delivery, {{0, 0}, delivery->frame().size}, "", "btnDelivery", screen,
              &CartViewController::btnOrderTypeAction, "btnOrderTypeAction:")
      ->setTag(0);
  auto collection = sceneBox(*header, {{28 + (width - 44) / 2, 0}, {(width - 44) / 2, 48}}, "viewForCollection");
  collection->layer().cornerRadius = 24;
  screen.viewForCollection = collection;
  auto collectionIcon =
      std::make_shared<uikit::ImageView>(uikit::Image::named("ic_collection").withTemplateRendering());
  collectionIcon->setFrame({{16, 12}, {24, 24}});
  collection->addSubview(collectionIcon);
  screen.imgCollection = collectionIcon;
  screen.lblCollection = sceneLabel(*collection, {{48, 14}, {100, 20}}, "Collection", kBodyFont, ink, "lblCollection");
  sceneButton(*collection, {{0, 0}, collection->frame().size}, "", "btnCollection", screen,
              &CartViewController::btnOrderTypeAction, "btnOrderTypeAction:")
      ->setTag(1);
  // The two notices fill the strip from 50 to 66, between the order-type boxes that end at 48 and
  // the date box that starts at 72, so showing them moves nothing.
  auto deliveryClosed = sceneLabel(*header, {{16, 50}, {(width - 44) / 2, 16}}, "Delivery unavailable", kSmallFont,
                                   colors::red, "lblDeliveryUnavailble");
  deliveryClosed->setHidden(true);
  screen.lblDeliveryUnavailble = deliveryClosed;
  auto collectionClosed = sceneLabel(*header, {{28 + (width - 44) / 2, 50}, {(width - 44) / 2, 16}},
                                     "Collection unavailable", kSmallFont, colors::red, "lblCollectionUnavailble");
  collectionClosed->setHidden(true);
  screen.lblCollectionUnavailble = collectionClosed;
  auto date = sceneBox(*header, {{16, 72}, {width - 32, 70}}, "viewForDeliveryDate");
  screen.viewForDeliveryDate = date;
  screen.lblOrderType = sceneLabel(*date, {{0, 0}, {200, 20}}, "Delivery Time", kBodyFont, ink, "lblOrderType");
  // Positions are relative to the date box, which is 32 narrower than the page: 120 from width -
  // 152 ends exactly at its edge.
  auto orderTime = sceneLabel(*date, {{width - 152, 0}, {120, 20}}, "", kBodyFont, ink, "lblOrderTime");
  orderTime->setTextAlignment(TextAlignment::Trailing);
  screen.lblOrderTime = orderTime;
  screen.lblDeliveryAddress = sceneLabel(*date, {{0, 24}, {width - 32, 20}}, "", kSmallFont, ink, "lblDeliveryAddress");
  // The button is 46 high and covers the time and address lines, but not the minimum order, which
  // starts at 48.
  sceneButton(*date, {{0, 0}, {width - 32, 46}}, "", "btnDeliveryTime", screen,
              &CartViewController::btnDeliveryTimeAction, "btnDeliveryTimeAction:");
  auto minimum = sceneBox(*date, {{0, 48}, {width - 32, 20}}, "viewForMinOrder");
  sceneLabel(*minimum, {{0, 0}, {200, 20}}, "Minimum Order", kSmallFont, ink);
  auto minimumAmount = sceneLabel(*minimum, {{width - 152, 0}, {120, 20}}, "", kSmallFont, ink, "lblMinOrder");
  minimumAmount->setTextAlignment(TextAlignment::Trailing);
  screen.lblMinOrder = minimumAmount;

  // The checkout area under the list: the item count and total with what the total is made of, "Add more
  // items", then the checkout button.
  const double bottomHeight = 152;
  // The list's height depends on the same `bottomHeight` that places the checkout area, so the two
  // meet without a gap.
  auto table = std::make_shared<uikit::TableView>(Rect{{0, 204}, {width, height - 204 - bottomHeight}});
  table->setAccessibilityIdentifier("tblCart");
  table->setRowHeight(80);
  // Rows are reused by identifier. Free lines and suggestions have names of their own, though
  // their class is the same, so a row without a stepper is not handed out for a basket line.
  table->registerCell("CartCellView", [] { return std::make_shared<CartCellView>(true); });
  table->registerCell("OfferCartCellView", [] { return std::make_shared<CartCellView>(false); });
  table->registerCell("SuggestionCellView", [] { return std::make_shared<CartCellView>(false); });
  table->registerCell("CartHeaderView", [] { return std::make_shared<CartHeaderView>(false); });
  table->registerCell("CartOfferView", [] { return std::make_shared<CartHeaderView>(true); });
  // The controller is the data source of this table and of the price table below, so its methods
  // must check which table is asking.
  table->setDataSource(&screen);
  table->setDelegate(&screen);
  root.addSubview(table);
  screen.tblCart = table;

  // The price rows are the list's footer and scroll with it. The table's 150 holds five rows of
  // 30, and the footer leaves 9 under it; another number of rows needs both heights changed.
  auto footer = std::make_shared<uikit::View>(Rect{{0, 0}, {width, 159}});
  auto pricing = std::make_shared<uikit::TableView>(Rect{{0, 0}, {width, 150}});
  pricing->setAccessibilityIdentifier("tblPricing");
  pricing->setRowHeight(30);
  pricing->registerCell<PricingCellView>("PricingCellView");
  pricing->setDataSource(&screen);
  footer->addSubview(pricing);
  table->setTableFooterView(footer);
  screen.viewFooter = footer;
  screen.tblPricing = pricing;

  // From the top of this box: the count and total at 8, the make-up line from 28 to 60, "Add more
  // items" from 60 to 84 and the button from 96 to 142, which leaves 10 below.
  auto bottom = sceneBox(root, {{0, height - bottomHeight}, {width, bottomHeight}}, "viewForCheckout");
  bottom->setBackgroundColor(colors::white);
  sceneLabel(*bottom, {{16, 8}, {80, 18}}, "Items", kSmallFont, ink);
  screen.lblCartCount = sceneLabel(*bottom, {{60, 8}, {60, 18}}, "0", kSmallFont, ink, "lblCartCount");
  auto grandTotal = sceneLabel(*bottom, {{width - 136, 8}, {120, 18}}, "", kBodyFont, ink, "lblGrandTotal");
  grandTotal->setTextAlignment(TextAlignment::Trailing);
  screen.lblGrandTotal = grandTotal;
  screen.lblTotalMakeUp = totalMakeUpLabel(*bottom, {{16, 28}, {width - 32, 32}});
  auto more = sceneButton(*bottom, {{16, 60}, {160, 24}}, "Add more items", "btnLoadMore", screen,
                          &CartViewController::btnLoadMoreAction, "btnLoadMoreAction:");
  more->titleLabel().setTextAlignment(TextAlignment::Leading);
  auto checkout = sceneBox(*bottom, {{16, 96}, {width - 32, 46}}, "viewForCheckoutButton");
  checkout->setBackgroundColor(theme::mainColor());
  checkout->layer().cornerRadius = 23;
  screen.lblCheckout =
      sceneLabel(*checkout, {{20, 13}, {180, 20}}, "Checkout", theme::semiBold(16), colors::white, "lblCheckout");
  // The box ends at width - 52 inside a button width - 32 wide, so the amount stops 20 before the
  // right edge, as the title starts 20 after the left one.
  auto totalBox = sceneBox(*checkout, {{width - 172, 13}, {120, 20}}, "viewForCheckoutTotal");
  auto checkoutTotal =
      sceneLabel(*totalBox, {{0, 0}, {120, 20}}, "", theme::semiBold(16), colors::white, "lblCheckoutTotal");
  checkoutTotal->setTextAlignment(TextAlignment::Trailing);
  screen.lblCheckoutTotal = checkoutTotal;
  // Added last, over the title and the amount, so a tap on either of them counts as a tap on the
  // button.
  sceneButton(*checkout, {{0, 0}, checkout->frame().size}, "", "btnCheckout", screen,
              &CartViewController::btnCheckoutAction, "btnCheckoutAction:");

  // Covers the page below the back bar, the checkout area included, and leaves the back button
  // usable. It is built visible, so the controller has to hide it when the basket has lines.
  auto empty = sceneBox(root, {{0, 54}, {width, height - 54}}, "EmptyView");
  empty->setBackgroundColor(colors::white);
  sceneLabel(*empty, {{24, 200}, {width - 48, 26}}, "Your basket is empty", kTitleFont, ink, "lblEmptyBasket");
  sceneLabel(*empty, {{24, 232}, {width - 48, 20}}, "Add something tasty from a restaurant's menu.", kBodyFont,
             theme::subdarkTextColor());
  screen.EmptyView = empty;

  // Added last and as large as the page, so while it shows it lies over everything, the back
  // button too. It starts hidden.
  auto overlay = sceneBox(root, {{0, 0}, {width, height}}, "viewForLoading", true);
  overlay->setBackgroundColor(colors::white.opacity(0.6));
  auto spinner = std::make_shared<uikit::ActivityIndicator>(uikit::ActivityIndicatorStyle::Large);
  // Centres the 37-point spinner: at width 390 it starts at 176.5.
  spinner->setFrame({{(width - 37) / 2, (height - 37) / 2}, {37, 37}});
  overlay->addSubview(spinner);
  // Only the spinner gets an outlet; code that shows or hides the overlay has to reach it through
  // the view tree.
  screen.activityIndicator = spinner;
}

// The page is a back bar of 54, a scroll view of cards, and a fixed area of 122 for the total and
// the order button. Cards are given a height and an order here but no vertical place; stacking the
// visible ones is left to the controller.
void buildCheckoutScene(CheckOutVC& screen, uikit::View& root) {
  const double width = uikit::Screen::main().bounds.width();
  // The page is shown inside the safe area.
  const double height = uikit::Screen::main().bounds.height() - uikit::Screen::main().safeAreaInsets.top -
                        uikit::Screen::main().safeAreaInsets.bottom;
  const double inner = width - 32;
  const Color ink = theme::textColor();
  const Color gray = basketLightGray();
  root.setBackgroundColor(theme::backgroundColor());
  screen.btnBack = sceneBackButton(root, screen, &CheckOutVC::btnBackAction);
  sceneLabel(root, {{60, 13}, {width - 120, 26}}, "Checkout", kTitleFont, ink);
  // The 122 taken off here is the height of the place-order area made at the end of this function;
  // change them together. At a height of 763 the scroll view gets 587.
  auto scroll = std::make_shared<uikit::ScrollView>(Rect{{0, 54}, {width, height - 54 - 122}});
  scroll->setAccessibilityIdentifier("checkoutScroll");
  root.addSubview(scroll);
  screen.scrollContent = scroll;
  // Makes a white rounded card. Each starts at y 0 in the scroll view, so they overlap until they
  // are stacked. The lambda captures by reference and must not be kept after this function
  // returns.
  const auto card = [&](double h, const std::string& identifier, bool hidden = false) {
    auto box = sceneBox(*scroll, {{16, 0}, {inner, h}}, identifier, hidden);
    box->setBackgroundColor(colors::white);
    box->layer().cornerRadius = 14;
    return box;
  };

  auto restaurant = card(78, "viewForRestaurant");
  screen.lblRestaurantName =
      sceneLabel(*restaurant, {{14, 10}, {inner - 28, 22}}, "", theme::bold(17), ink, "lblRestaurantName");
  screen.lblCustomerName = sceneLabel(*restaurant, {{14, 34}, {inner - 28, 18}}, "", kBodyFont, ink, "lblCustomerName");
  screen.lblCustomerPhone =
      sceneLabel(*restaurant, {{14, 54}, {inner - 28, 18}}, "", kSmallFont, gray, "lblCustomerPhone");

  // Hidden at first, like the charity, points and tip cards: a card that may not apply to the
  // order takes part only once it is shown.
  auto delivery = card(70, "viewForDelivery", true);
  sceneLabel(*delivery, {{14, 8}, {200, 18}}, "Delivery address", kSmallFont, gray);
  auto address =
      sceneLabel(*delivery, {{14, 26}, {inner - 50, 40}}, "Select delivery address", kBodyFont, ink, "lblAddress");
  address->setNumberOfLines(2);
  screen.lblAddress = address;
  // Lies over the whole card, so a tap on the heading or on the address opens the same action.
  sceneButton(*delivery, {{0, 0}, {inner, 70}}, "", "btnDeliveryAddress", screen, &CheckOutVC::btnDeliveryAddressAction,
              "btnDeliveryAddressAction:");
  screen.viewForDelivery = delivery;

  auto note = card(48, "viewForOrderNote");
  screen.lblOrderNote =
      sceneLabel(*note, {{14, 14}, {inner - 28, 20}}, "Add order notes", kBodyFont, gray, "lblOrderNote");
  sceneButton(*note, {{0, 0}, {inner, 48}}, "", "btnOrderNotes", screen, &CheckOutVC::btnOrderNotesAction,
              "btnOrderNotesAction:");

  auto voucher = card(84, "viewForVoucher");
  // With `inner` at 358 the field covers 14 to 202, Apply 212 to 288 and List 296 to 344, which
  // leaves 14 at the right edge. The field takes up the change on other widths, since the buttons
  // are placed from the right.
  auto code = std::make_shared<uikit::TextField>(Rect{{14, 8}, {inner - 170, 32}});
  code->setPlaceholder("Voucher code");
  code->setAccessibilityIdentifier("txtVoucherCode");
  voucher->addSubview(code);
  screen.txtVoucherCode = code;
  auto apply = sceneButton(*voucher, {{inner - 146, 8}, {76, 32}}, "Apply", "btnVoucherApply", screen,
                           &CheckOutVC::btnVoucherAddAction, "btnVoucherAddAction:");
  // One button applies and removes: the selected state changes the title, while the action stays
  // the same and so has to look at the state.
  apply->setTitle("Remove", uikit::ControlState::Selected);
  screen.btnVoucherApply = apply;
  screen.btnVoucherList = sceneButton(*voucher, {{inner - 62, 8}, {48, 32}}, "List", "btnVoucherList", screen,
                                      &CheckOutVC::btnVoucherListAction, "btnVoucherListAction:");
  // The row for an applied voucher lies within the card's fixed height of 84 (48 + 28 = 76), so
  // showing it does not move the cards below.
  auto appliedBox = sceneBox(*voucher, {{14, 48}, {inner - 28, 28}}, "viewForVoucherApplied", true);
  auto voucherIcon = std::make_shared<uikit::ImageView>(uikit::Image::named("ic_voucher"));
  voucherIcon->setFrame({{0, 4}, {20, 20}});
  appliedBox->addSubview(voucherIcon);
  screen.imgVoucherApply = voucherIcon;
  screen.lblVoucherApply = sceneLabel(*appliedBox, {{26, 4}, {inner - 60, 20}}, "Voucher applied", kSmallFont,
                                      theme::appGreenColor(), "lblVoucherApply");

  auto charity = card(48, "viewForCharity", true);
  auto charityButton = sceneButton(*charity, {{8, 8}, {32, 32}}, "", "btnCharity", screen,
                                   &CheckOutVC::btnCharityAction, "btnCharityAction:");
  // The box pictures hang on the button's state, so setting it selected is enough to draw the
  // tick. The points button below works the same way.
  charityButton->setImage(uikit::Image::named("ic_checkboxblank"), uikit::ControlState::Normal);
  charityButton->setImage(uikit::Image::named("ic_checkbox"), uikit::ControlState::Selected);
  screen.btnCharity = charityButton;
  screen.lblCharityMessage =
      sceneLabel(*charity, {{46, 14}, {inner - 60, 20}}, "", kSmallFont, ink, "lblCharityMessage");
  screen.viewForCharity = charity;

  auto points = card(48, "viewForRedeemPoint", true);
  auto pointsButton = sceneButton(*points, {{8, 8}, {32, 32}}, "", "btnRedeemPoint", screen,
                                  &CheckOutVC::btnRedeemPointAction, "btnRedeemPointAction:");
  pointsButton->setImage(uikit::Image::named("ic_checkboxblank"), uikit::ControlState::Normal);
  pointsButton->setImage(uikit::Image::named("ic_checkbox"), uikit::ControlState::Selected);
  screen.btnRedeemPoint = pointsButton;
  screen.lblPointMessage = sceneLabel(*points, {{46, 14}, {inner - 60, 20}}, "", kSmallFont, ink, "lblPointMessage");
  screen.viewForRedeemPoint = points;

  // Only the label gets an outlet here, so showing the card itself goes through the view tree.
  auto earn = card(40, "viewForEarnPoint", true);
  screen.lblEarnPoint = sceneLabel(*earn, {{14, 10}, {inner - 28, 20}}, "", kSmallFont, ink, "lblEarnPoint");

  // The heading, the chips from 30 to 70 and the custom row from 76 to 112 all fit in 120, with
  // the custom row hidden or shown.
  auto tips = card(120, "viewForDriverTip", true);
  sceneLabel(*tips, {{14, 8}, {200, 18}}, "Driver tip", kBodyFont, ink);
  uikit::FlowLayout chips;
  chips.scrollDirection = Axis::Horizontal;
  // This is the size TipCellView draws its background at; a smaller item would cut the chip. With
  // `inner` at 358 the strip is 338 wide and shows five chips (5 × 62 + 4 × 6 = 334); further ones
  // are reached by scrolling sideways.
  chips.itemSize = {62, 36};
  chips.minimumInteritemSpacing = 6;
  chips.minimumLineSpacing = 6;
  auto collection = std::make_shared<uikit::CollectionView>(Rect{{10, 30}, {inner - 20, 40}}, chips);
  collection->setAccessibilityIdentifier("collectionTip");
  collection->registerCell<TipCellView>("TipCellView");
  collection->setDataSource(&screen);
  collection->setDelegate(&screen);
  tips->addSubview(collection);
  screen.collectionTip = collection;
  auto custom = sceneBox(*tips, {{14, 76}, {inner - 28, 36}}, "viewForCustomTip", true);
  auto tipField = std::make_shared<uikit::TextField>(Rect{{0, 2}, {inner - 120, 32}});
  tipField->setPlaceholder("Enter tip amount");
  tipField->setAccessibilityIdentifier("txtDriverTip");
  // The tip field reports its editing to the controller; the voucher field is given no delegate
  // here.
  tipField->setDelegate(&screen);
  custom->addSubview(tipField);
  screen.txtDriverTip = tipField;
  auto add = sceneButton(*custom, {{inner - 110, 2}, {80, 32}}, "Add", "btnDriverTip", screen,
                         &CheckOutVC::btnAddDriverTipAction, "btnAddDriverTipAction:");
  // As with the voucher button, the selected state turns Add into Remove under the same action.
  add->setTitle("Remove", uikit::ControlState::Selected);
  screen.btnDriverTip = add;
  screen.viewForCustomTip = custom;
  screen.viewForDriverTip = tips;

  auto method = card(56, "viewForPaymentMethod");
  auto methodIcon = std::make_shared<uikit::ImageView>(uikit::Image::named("ic_cash"));
  methodIcon->setFrame({{14, 14}, {28, 28}});
  // Keeps a picture's proportions inside the 28-point square when an icon of another shape is put
  // there.
  methodIcon->setContentMode(uikit::ViewContentMode::ScaleAspectFit);
  method->addSubview(methodIcon);
  screen.imgPaymentMethod = methodIcon;
  screen.lblPaymentMethod =
      sceneLabel(*method, {{50, 10}, {inner - 100, 20}}, "Select payment method", kBodyFont, ink, "lblPaymentMethod");
  screen.lblCardNumber = sceneLabel(*method, {{50, 30}, {inner - 100, 18}}, "", kSmallFont, gray, "lblCardNumber");
  sceneButton(*method, {{0, 0}, {inner, 56}}, "", "btnPaymentMethod", screen, &CheckOutVC::btnPaymentMethodAction,
              "btnPaymentMethodAction:");

  // Starts empty: a table of height 0 with 6 above and below it makes 12. Four price rows of 30
  // need a table of 120 and a card of 132, so the two heights have to grow together.
  auto pricingBox = card(12, "viewForPricing");
  auto pricing = std::make_shared<uikit::TableView>(Rect{{0, 6}, {inner, 0}});
  pricing->setAccessibilityIdentifier("tblPricing");
  pricing->setRowHeight(30);
  pricing->registerCell<PricingCellView>("PricingCellView");
  pricing->setDataSource(&screen);
  pricingBox->addSubview(pricing);
  screen.tblPricing = pricing;

  auto bottom = sceneBox(root, {{0, height - 122}, {width, 122}}, "viewForPlaceOrder");
  bottom->setBackgroundColor(colors::white);
  sceneLabel(*bottom, {{16, 8}, {120, 20}}, "Total", kBodyFont, ink);
  auto grandTotal = sceneLabel(*bottom, {{width - 136, 8}, {120, 20}}, "", theme::bold(17), ink, "lblGrandTotal");
  // The amount ends at the row's edge, as the Place Order button below it does.
  grandTotal->setTextAlignment(TextAlignment::Trailing);
  screen.lblGrandTotal = grandTotal;
  screen.lblTotalMakeUp = totalMakeUpLabel(*bottom, {{16, 30}, {width - 32, 32}});
  auto pay = sceneBox(*bottom, {{16, 66}, {width - 32, 48}}, "viewForPayment");
  pay->setBackgroundColor(theme::mainColor());
  pay->layer().cornerRadius = 24;
  screen.viewForPayment = pay;
  // The mark starts 30 to the right of the middle, 209 to 249 at width 390, and is hidden while
  // the title reads "Place Order". A title shown beside it has to end before that point.
  auto mark = std::make_shared<uikit::ImageView>(uikit::Image::named("ic_apple_logo"));
  mark->setFrame({{(width - 32) / 2 + 30, 12}, {40, 24}});
  mark->setHidden(true);
  pay->addSubview(mark);
  screen.imgPayment = mark;
  auto title = sceneLabel(*pay, {{0, 14}, {width - 32, 20}}, "Place Order", theme::semiBold(16), colors::white,
                          "lblPaymentTitle");
  // The frame is fitted to this text, so after a change of title it must be centred again in the
  // same box.
  centerBasketLabel(*title, {{0, 14}, {width - 32, 20}});
  screen.lblPaymentTitle = title;
  // Added after the title and the mark so that it covers both and the whole bar can be tapped.
  screen.btnPlaceOrder = sceneButton(*pay, {{0, 0}, pay->frame().size}, "", "btnPlaceOrder", screen,
                                     &CheckOutVC::btnPlaceOrderAction, "btnPlaceOrderAction:");
}

}  // namespace

// Safe to call before each use of a scene, from any thread: call_once runs the registration a
// single time, and other callers wait until it is done.
void registerBasketScenes() {
  static std::once_flag once;
  std::call_once(once, [] {
    // The storyboard and scene names here are the ones the basket bridges ask for; renaming one
    // side alone makes the lookup there throw.
    uikit::Storyboard::registerScene<CartViewController>("Cart", "CartViewController", buildBasketScene);
    uikit::Storyboard::registerScene<CheckOutVC>("Cart", "CheckOutVC", buildCheckoutScene);
  });
}

}  // namespace yumbora
