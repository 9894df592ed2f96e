/*
 * Shows the sheet on which a diner picks a variant, add-ons and a quantity for one menu item and
 * puts the result in the basket. load asks the view model for the item's details when the sheet
 * appears, and body draws a placeholder while the model has no variants. Taps change the group
 * records or the view's state, after which body prices the item again through priceAddonItem. That
 * call writes the prices into selectedItem itself, so drawing the sheet also changes the item.
 * addToBasket repeats the pricing, stops at an unsatisfied required group, and otherwise completes
 * the item and hands it to CartManager.
 */
#include "restaurant/AddonsSheetView.h"

#include "cart/CartManager.h"
#include "models/MoneyText.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Number.h"
#include "platform/ui/remote/RemoteImage.h"
#include "restaurant/AddonChoiceRules.h"
#include "restaurant/MenuAlertCover.h"
#include "restaurant/SubMenuItemView.h"
#include "ui/ShimmerView.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

namespace {

AnyView sheetCloseButton(const std::function<void()>& close, bool onPicture) {
  return AnyView(Button(AnyView(Image("ic_close").renderingMode(RenderingMode::Template))
                            .foregroundColor(colors::white)
                            .frame(40, 40)
                            .background(onPicture ? colors::white.opacity(0.5) : colors::secondary)
                            .clipShape(RoundedRectangle(20, CornerStyle::Continuous)),
                        close))
      .accessibilityIdentifier("addons.close");
}

// The item's picture with the close button and, at its foot, the name and the base price.
AnyView sheetHeader(const RestaurantMenuModel& item, const std::function<void()>& close) {
  bool pictured = !item.menuImage.empty();
  // The price of the item's first variant before any discount, so it can differ from the price on
  // the Add button, which follows the chosen variant, the discount, the add-ons and the quantity.
  // An item without variants shows 0.
  double base = item.arrVariant.empty() ? 0 : item.arrVariant.front()->price;
  Color textColor = pictured ? colors::white : colors::black;
  AnyView title = HStack(
      {.alignment = Top, .spacing = 16},
      {AnyView(TextX{.text = item.menuName, .textColor = textColor, .font = theme::semiBold(24)}).layoutPriority(1),
       Spacer(), TextX{.text = moneyText(base), .textColor = textColor, .font = theme::semiBold(24)}});
  AnyView veil = VStack({HStack({Spacer(), sheetCloseButton(close, pictured)}), Spacer(), title})
                     .padding(10)
                     .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
                     .background(Color(0, 0, 0, 0.3));
  // The horizontal padding of -10 undoes the 10 that body puts around the content, so the picture
  // reaches the sheet's edges. clipped() cuts off anything drawn beyond the height of 250 or 120.
  return ZStack({.alignment = alignment::top}, {AnyView(remote::RemoteImage(item.imageURL).resizable())
                                                    .frame({.maxWidth = kInfinity, .maxHeight = kInfinity}),
                                                veil})
      .frame({.maxWidth = kInfinity})
      .frame(std::nullopt, pictured ? 250 : 120)
      .clipped()
      .padding(Horizontal, -10)
      .accessibilityIdentifier("addons.header");
}

// One line of text and, when it is too long for the line, a "more" link that shows all of it.
AnyView sheetLineWithMore(const std::string& text, Color color, double size, const std::function<void()>& more,
                          const std::string& identifier) {
  std::vector<AnyView> parts{AnyView(TextX{.text = text, .textColor = color, .font = theme::medium(size)})
                                 .lineLimit(1)
                                 .padding(Horizontal, 10)};
  // The text is held to one line whatever its length; descriptionNeedsMore only decides whether
  // the link is added. fixedSize keeps the link whole, so a long text is shortened rather than the
  // word "more".
  if (SubMenuItemView::descriptionNeedsMore(text))
    parts.push_back(AnyView(TextX{.text = "more", .textColor = theme::mainColor(), .font = theme::medium(12)})
                        .fixedSize()
                        .padding(Trailing, 10)
                        .onTapGesture(more)
                        .accessibilityIdentifier(identifier));
  return HStack({.spacing = 5}, parts);
}

AnyView sheetLoadingPlaceholder(const std::function<void()>& close) {
  auto block = [](double height) {
    return AnyView(ShimmerView{}).frame({.maxWidth = kInfinity}).frame(std::nullopt, height);
  };
  // The first block has the height of a pictured header and the same -10 padding, so the page
  // keeps roughly its shape when the details replace it. The close button lies on top so that the
  // sheet can be left during loading.
  return VStack(
             {.alignment = Leading, .spacing = 10},
             {AnyView(block(250))
                  .padding(Horizontal, -10)
                  .overlay(AnyView(sheetCloseButton(close, true)).padding(10), alignment::topTrailing),
              block(16), block(16), block(1),
              HStack({block(20), AnyView(ShimmerView{}).frame(50, 20).clipShape(Capsule())}),
              AnyView(block(100)).clipShape(RoundedRectangle(12)), AnyView(block(100)).clipShape(RoundedRectangle(12)),
              AnyView(block(100)).clipShape(RoundedRectangle(12))})
      .frame({.maxWidth = kInfinity, .maxHeight = kInfinity, .alignment = alignment::topLeading})
      .accessibilityIdentifier("addons.loading");
}

// One choice of a group: taken or not, its name and price; a tap takes or drops it.
AnyView SubAddonsRowView(const std::shared_ptr<SubAddOnModel>& choice, const std::function<void()>& toggle) {
  bool on = choice->isSelected == 1;
  return AnyView(
             Button(AnyView(HStack({.spacing = 10},
                                   {AnyView(Image(on ? "ic_checkbox" : "ic_checkboxblank")).frame(20, 20),
                                    VStack({.alignment = Leading, .spacing = 5},
                                           {AnyView(TextX{.text = choice->name,
                                                          .textColor = theme::textColor(),
                                                          .font = theme::medium(16)}),
                                            TextX{.text = "+ \u00a3" + platform::foundation::doubleText(choice->price),
                                                  .textColor = colors::gray,
                                                  .font = theme::regular(16)}})
                                        .frame({.maxWidth = kInfinity, .alignment = alignment::leading})}))
                        .padding(12)
                        .background(on ? theme::darkRed() : colors::clear)
                        .clipShape(theme::cardShape())
                        .overlay(theme::cardShape()
                                     .stroke(on ? theme::mainColor() : theme::darkTextColor(), 1)
                                     .allowsHitTesting(false)),
                    [toggle] { toggle(); }))
      .accessibilityIdentifier("addons.choice." + std::to_string(choice->id));
}

// One add-on group: its name, a "Required" or "Optional" badge, its limits, the price of what is taken, and
// one row per choice.
AnyView MainAddonView(const std::shared_ptr<AddOnModel>& group, const std::function<void(std::size_t)>& toggle) {
  // Read from the mark that toggleAddonChoice keeps, not worked out here, so the badge agrees with
  // what priceAddonItem checks. An optional group gets this mark too once something is taken,
  // which brings up its price line.
  bool satisfied = group->isSelected == 1;
  bool required = group->minCount != 0;
  double taken = 0;
  for (const auto& choice : group->arrSubAdons)
    if (choice->isSelected == 1) taken += choice->price;
  // Required and still open: main-colour text on a faint tint. Required and satisfied: white on
  // the full main colour. Optional: white on the secondary colour, whether or not anything is
  // taken.
  AnyView badge =
      AnyView(TextX{.text = required ? "Required" : "Optional",
                    .textColor = required && !satisfied ? theme::mainColor() : colors::white,
                    .font = theme::medium(14)})
          .padding(Vertical, 6)
          .padding(Horizontal, 14)
          .background(required ? (satisfied ? theme::mainColor() : theme::mainColor().opacity(0.1)) : colors::secondary)
          .clipShape(RoundedRectangle(16, CornerStyle::Continuous));
  std::vector<AnyView> rows{
      HStack({AnyView(TextX{.text = group->name, .textColor = theme::textColor(), .font = theme::bold(16)}), Spacer(),
              badge}),
      HStack({AnyView(TextX{.text = "Select up to " + std::to_string(group->maxCount) + " add on(s) - Min." +
                                    std::to_string(group->minCount),
                            .textColor = theme::textColor(),
                            .font = theme::regular(15)})
                  .fixedSize(),
              Spacer(),
              If(satisfied, TextX{.text = moneyText(taken, {.sign = "+"}),
                                  .textColor = theme::mainColor(),
                                  .font = theme::regular(15)})})};
  // In such a group the maximum refuses further picks before the minimum is reached, so adding to
  // the basket would keep failing; this row tells the diner why.
  if (!addonGroupCanBeSatisfied(*group))
    rows.push_back(TextX{.text = "This choice cannot be completed at the moment; please close and ask the restaurant.",
                         .textColor = colors::red,
                         .font = theme::regular(13)});
  // Each row's closure holds its own copy of index, which body uses to find the choice in the same
  // arrSubAdons list, so rows and list must keep the same order.
  for (std::size_t index = 0; index < group->arrSubAdons.size(); ++index)
    rows.push_back(SubAddonsRowView(group->arrSubAdons[index], [toggle, index] { toggle(index); }));
  return VStack({.alignment = Leading, .spacing = 10}, rows)
      .accessibilityIdentifier("addons.group." + std::to_string(group->id));
}

}  // namespace

void AddonsSheetView::load() const {
  if (!selectedItem) return;
  auto model = viewModel.object();
  auto done = loaded.binding();
  model->fetchMenuDetails(selectedItem->id, [done] { done.set(true); });
}

void AddonsSheetView::addToBasket() const {
  auto model = viewModel.object();
  auto variant = model->selectedVaraint.get();
  const auto& groups = variant->arrMainAddOns;
  // Priced afresh with the current quantity, so the item's price fields match what is handed to
  // the cart. An unsatisfied required group ends the method here: the sheet stays open and the
  // message names the group, as in "Please select Sauce".
  auto pricing = priceAddonItem(*selectedItem, *variant, groups, quantity.get());
  if (!pricing.isValidAddon) {
    errorMessage.set("Please select " + pricing.errorAddonName);
    return;
  }
  // The cart receives the item itself, so the add-on text, variant and quantity have to be in
  // place before addToCart.
  selectedItem->formatedAddon = formattedAddonText(groups);
  selectedItem->selectedVaraint = variant;
  selectedItem->quantity = quantity.get();
  // A false from addToCart leaves the sheet open with a message. After a success the loop raises
  // the last line of arrCartItem, so the added item must be there: a quantity of 3 gives two
  // increases, for more = 1 and 2. The empty() test keeps size() - 1 from wrapping round on an
  // empty cart.
  auto& cart = CartManager::shared();
  if (!cart.addToCart(*selectedItem, restanrantData, true)) {
    errorMessage.set("Your basket holds another restaurant's items.");
    return;
  }
  // The engine starts a line of its own at one; the rest of the chosen quantity follows.
  for (std::int64_t more = 1; more < quantity.get() && !cart.arrCartItem.empty(); ++more)
    cart.increaseQuantity(cart.arrCartItem.size() - 1);
  // get() fetches the action and the second pair of parentheses runs it. The sheet is told to
  // close before addonAdded hears of the item; that callback may be unset, hence the test.
  dismiss.get()();
  if (addonAdded) addonAdded(*selectedItem);
}

AnyView AddonsSheetView::body() const {
  // Button callbacks run after body has returned, so they capture this copy instead of a pointer
  // to the view.
  auto self = *this;
  auto model = viewModel.object();
  auto close = [dismiss = dismiss.get()] { dismiss(); };
  if (!selectedItem) return EmptyView();
  auto variant = model->selectedVaraint.get();
  const auto& groups = variant->arrMainAddOns;
  (void)choiceChanges.get();
  // Each pass through body recalculates the price from the marks, variant and quantity, so no
  // separate total can fall behind. The read of choiceChanges just above ties the pass to changes
  // in the marks, which sit in the group records rather than in the view's state.
  auto pricing = priceAddonItem(*selectedItem, *variant, groups, quantity.get());

  AnyView content;
  // Only the content waits for the variants; the bar with the stepper and the Add button is drawn
  // in both cases.
  if (model->arrVairants.get().empty()) {
    content = AnyView(sheetLoadingPlaceholder(close)).padding(Horizontal, 10);
  } else {
    auto popupText = isPopupDescription;
    auto popup = isPopupPresent;
    // Builds the tap action for one text, which is copied into it. The text is stored before the
    // flag is raised, so the popup opens with the right words.
    auto showAll = [popupText, popup](std::string text) {
      return [popupText, popup, text] {
        popupText.set(text);
        popup.set(true);
      };
    };
    auto allergens = addonAllergenSentence(addonAllergenWords(*selectedItem));
    std::vector<AnyView> parts;
    parts.push_back(sheetHeader(*selectedItem, close));
    parts.push_back(sheetLineWithMore(selectedItem->description, theme::darkTextColor(), 16,
                                      showAll(selectedItem->description), "addons.description.more"));
    parts.push_back(
        sheetLineWithMore(allergens, theme::darkTextColor(), 14, showAll(allergens), "addons.allergens.more"));
    parts.push_back(AnyView(Divider()).foregroundColor(colors::green));
    std::vector<AnyView> scroll;
    // A single variant leaves nothing to choose, so the list starts at two.
    if (model->arrVairants.get().size() >= 2) {
      std::vector<AnyView> rows{
          AnyView(TextX{.text = "Select one option", .textColor = theme::textColor(), .font = theme::medium(16)})};
      for (const auto& option : model->arrVairants.get()) {
        bool chosen = option->id == variant->id;
        rows.push_back(
            AnyView(
                Button(
                    AnyView(HStack({.spacing = 16},
                                   {AnyView(Image(chosen ? "ic_fillRoundactive" : "ic_fillRoundblack")),
                                    TextX{.text = option->name, .textColor = colors::black, .font = theme::medium(18)},
                                    Spacer(),
                                    TextX{.text = moneyText(option->price, {.spaced = true}),
                                          .textColor = colors::gray,
                                          .font = theme::medium(16)}}))
                        .padding(12)
                        .background(chosen ? theme::darkRed() : colors::clear)
                        .clipShape(RoundedRectangle(8)),
                    [model, option] { model->selectVariant(option); }))
                .accessibilityIdentifier("addons.variant." + std::to_string(option->id)));
      }
      scroll.push_back(VStack({.alignment = Leading, .spacing = 8}, rows));
    }
    auto changes = choiceChanges.binding();
    auto message = errorMessage.binding();
    for (const auto& group : groups)
      scroll.push_back(MainAddonView(group, [group, changes, message](std::size_t index) {
        auto refusal = toggleAddonChoice(*group, *group->arrSubAdons[index]);
        // A tap that goes through clears the message of an earlier refusal, because an empty text
        // hides the toast.
        message.set(refusal.value_or(""));
        // Raised after a refusal as well; only the change matters, the number itself is not shown.
        changes.set(changes.get() + 1);
      }));
    // The bar lies over the bottom of the content, and the 140 of padding lets the last rows
    // scroll clear of it.
    parts.push_back(ScrollView({.showsIndicators = false},
                               VStack({.alignment = Leading, .spacing = 16}, scroll).padding(Bottom, 140)));
    content = VStack({.alignment = Leading, .spacing = 10}, parts).padding(Horizontal, 10);
  }

  auto count = quantity.binding();
  auto stepLabel = [](const char* text) {
    return AnyView(TextX{.text = text,
                         .textColor = theme::textColor(),
                         .alignment = TextAlignment::Center,
                         .font = theme::medium(25)})
        .frame(25, 25)
        .padding(10);
  };
  AnyView stepper = HStack({.spacing = 5}, {AnyView(Button(stepLabel("-"),
                                                           [count] {
                                                             // At 2 the count falls to 1; at 1 the tap does
                                                             // nothing, so the button cannot bring the quantity
                                                             // below one.
                                                             if (count.get() >= 2) count.set(count.get() - 1);
                                                           }))
                                                .accessibilityIdentifier("addons.minus"),
                                            AnyView(TextX{.text = std::to_string(quantity.get()),
                                                          .textColor = theme::textColor(),
                                                          .font = theme::semiBold(16)})
                                                .accessibilityIdentifier("addons.quantity"),
                                            AnyView(Button(stepLabel("+"), [count] { count.set(count.get() + 1); }))
                                                .accessibilityIdentifier("addons.plus")})
                        .overlay(RoundedRectangle(25).stroke(colors::black, 1).allowsHitTesting(false))
                        .fixedSize();
  AnyView add =
      AnyView(
          Button(AnyView(HStack({AnyView(TextX{.text = "Add", .textColor = colors::white, .font = theme::semiBold(18)}),
                                 Spacer(),
                                 AnyView(TextX{.text = pricing.bottomPriceText,
                                               .textColor = colors::white,
                                               .font = theme::semiBold(18)})
                                     .accessibilityIdentifier("addons.price")}))
                     .padding(14)
                     .background(theme::mainColor())
                     .clipShape(Capsule()),
                 [self] { self.addToBasket(); }))
          .accessibilityIdentifier("addons.add");
  AnyView bar =
      VStack({.spacing = 8},
             {If(!errorMessage.get().empty(),
                 AnyView(TextX{.text = errorMessage.get(), .textColor = colors::white, .font = theme::medium(14)})
                     .padding(10)
                     .background(Color(0, 0, 0, 0.8))
                     .clipShape(Capsule())
                     .accessibilityIdentifier("addons.toast")),
              HStack({.spacing = 16}, {stepper, add})})
          .padding(16)
          .background(colors::white);

  // Links the alert to the model's flag: closing it writes false into showError, so the same
  // failure is not shown again at the next drawing.
  Binding<bool> failed([model] { return model->showError.get(); }, [model](bool on) { model->showError = on; });
  auto popup = isPopupPresent.binding();
  auto popupText = isPopupDescription.get();
  AnyView sheet =
      ZStack({.alignment = alignment::bottom},
             {content.frame({.maxWidth = kInfinity, .maxHeight = kInfinity, .alignment = alignment::top}), bar})
          .background(colors::white)
          .onAppear([self] { self.load(); })
          .alert("Yumobra", failed, {AlertButton{"Ok"}}, model->erroMessage.get())
          .accessibilityIdentifier("AddonsSheetView");
  // popupText was read in this pass, so the cover shows the text stored by the last "more" tap.
  // That text goes in the second of the two builders; the first returns an empty one.
  return attachCustomAlertCover(sheet, popup, [popup, popupText] {
    auto text = [popupText] {
      return AnyView(TextX{.text = popupText, .textColor = theme::textColor(), .font = theme::regular(15)});
    };
    return customAlertCover(
        popup, "Okay", [] {},
        [] { return AnyView(TextX{.text = "", .textColor = theme::textColor(), .font = theme::regular(15)}); }, text);
  });
}

}  // namespace yumbora
