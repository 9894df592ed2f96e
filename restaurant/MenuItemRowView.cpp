/*
 * Draws one menu item as a card, with an optional picture beside the texts and the ordering
 * control. The control follows the item's quantity: an add button at zero, a stepper from one
 * upwards. The row never changes the quantity itself; taps go to onAdd and onRemove, and the new
 * count shows when the body is built again from the updated item. Identifiers combine the prefix
 * with the item's id, which keeps rows apart within one list.
 */
#include "restaurant/MenuItemRowView.h"

#include "platform/ui/UI.h"
#include "platform/ui/remote/RemoteImage.h"
#include "ui/TextX.h"

namespace yumbora {

using namespace platform::ui;

namespace {

// The weight becomes the end of the font's name, as in "Gilroy-SemiBold", so it has to be spelled
// exactly as the font spells it.
Font menuRowFont(const char* weight, double size) { return Font::custom(std::string("Gilroy-") + weight, size); }

AnyView menuRowStepper(const RestaurantMenuModel& item, const std::string& prefix, const std::function<void()>& onAdd,
                       const std::function<void()>& onRemove) {
  auto label = [](const std::string& text) {
    return AnyView(TextX{.text = text, .textColor = colors::white, .font = menuRowFont("SemiBold", 16)}).frame(20, 20);
  };
  // For the prefix "menuItem" and id 7 the identifiers are "menuItem.minus.7", "menuItem.count.7"
  // and "menuItem.plus.7".
  return HStack({.alignment = Center, .spacing = 5},
                {Button(label("-"), onRemove).accessibilityIdentifier(prefix + ".minus." + std::to_string(item.id)),
                 AnyView(TextX{.text = std::to_string(item.quantity),
                               .textColor = colors::white,
                               .alignment = TextAlignment::Center,
                               .font = menuRowFont("SemiBold", 16)})
                     .frame(20, std::nullopt)
                     .accessibilityIdentifier(prefix + ".count." + std::to_string(item.id)),
                 Button(label("+"), onAdd).accessibilityIdentifier(prefix + ".plus." + std::to_string(item.id))})
      .padding(5)
      .background(namedColor("MainColor"))
      .clipShape(RoundedRectangle(8));
}

}  // namespace

AnyView MenuItemRowView::body() const {
  // A row without an item draws nothing; the check has to come first because the code below
  // dereferences the pointer.
  if (!item) return EmptyView();
  const auto id = std::to_string(item->id);
  // The price is taken from the variants, so an item without them shows none. A percentage above
  // zero selects the discounted text.
  AnyView price = item->arrVariant.empty()
                      ? EmptyView()
                      : AnyView(TextX{.text = item->productPercentage > 0 ? item->discountedVariantPriceText()
                                                                          : item->variantPriceText(),
                                      .textColor = namedColor("MainColor"),
                                      .font = menuRowFont("SemiBold", 15)});
  // Stays empty when the restaurant takes no orders, even if the item has a quantity. The add
  // button and the stepper's plus share onAdd, so that callback has to handle both the first piece
  // and further ones.
  AnyView control = EmptyView();
  if (takesOrders)
    control = item->quantity >= 1 ? menuRowStepper(*item, identifierPrefix, onAdd, onRemove)
                                  : AnyView(Button(AnyView(Image("ic_plus").renderingMode(RenderingMode::Template))
                                                       .foregroundColor(colors::white)
                                                       .frame(30, 30)
                                                       .background(namedColor("MainColor"))
                                                       .clipShape(RoundedRectangle(5, CornerStyle::Continuous)),
                                                   onAdd))
                                        .accessibilityIdentifier(identifierPrefix + ".add." + id);
  // The mark is green for exactly "veg"; other values, including an empty one or different letter
  // case, give red.
  AnyView texts =
      VStack({.alignment = Leading, .spacing = 6},
             {HStack({.spacing = 6},
                     {AnyView(Circle()).foregroundColor(item->type == "veg" ? colors::green : colors::red).frame(8, 8),
                      AnyView(TextX{.text = item->menuName,
                                    .textColor = namedColor("TextColor"),
                                    .font = menuRowFont("SemiBold", 16)})
                          .lineLimit(1)}),
              AnyView(TextX{.text = item->description,
                            .textColor = namedColor("subdarkTextcolor"),
                            .font = menuRowFont("Regular", 13)})
                  .lineLimit(2),
              HStack({price, Spacer(), control})});
  // Without a picture the row holds just the texts, which then start at the left edge instead of
  // beside an empty square.
  std::vector<AnyView> row;
  if (showsImage && !item->imageURL.empty())
    row.push_back(AnyView(remote::RemoteImage(item->imageURL).resizable().scaledToFill())
                      .frame(80, 80)
                      .clipShape(RoundedRectangle(10, CornerStyle::Continuous)));
  row.push_back(texts);
  return HStack({.alignment = Top, .spacing = 10}, row)
      .padding(10)
      .background(colors::white)
      .clipShape(RoundedRectangle(12, CornerStyle::Continuous))
      .shadow(Color(0, 0, 0, 0.08), 4)
      .accessibilityIdentifier(identifierPrefix + "." + id);
}

}  // namespace yumbora
