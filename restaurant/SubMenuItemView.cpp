/*
 * Draws one menu item as a card of fixed height: an optional picture, the texts, and a control for
 * ordering. The row keeps no state of its own. body() reads the quantity from the shared item to
 * choose between the add button and the stepper, and taps go out through the callbacks given by
 * the screen. A new count shows once the screen has changed the item and built the row again.
 */
#include "restaurant/SubMenuItemView.h"

#include "platform/ui/UI.h"
#include "platform/ui/remote/RemoteImage.h"
#include "platform/ui/text/TextLayout.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

namespace {

// The item id is part of each identifier, so the buttons of different rows can be told apart.
AnyView menuRowStepper(const RestaurantMenuModel& item, const std::string& prefix, const std::function<void()>& onAdd,
                       const std::function<void()>& onRemove) {
  // The signs get the same 20 by 20 frame as the delete picture, so the stepper keeps its size
  // when one replaces the other.
  auto label = [](const std::string& text) {
    return AnyView(TextX{.text = text, .textColor = colors::white, .font = theme::semiBold(16)}).frame(20, 20);
  };
  // With a quantity of 1 the delete picture tells the diner that the last one is about to go; with
  // 2 or more a minus sign stands there. Both call onRemove.
  AnyView minus = item.quantity == 1 ? AnyView(Image("ic_deleteAddon").resizable()).frame(20, 20) : label("-");
  return HStack({.alignment = Center, .spacing = 5},
                {Button(minus, onRemove).accessibilityIdentifier(prefix + ".minus." + std::to_string(item.id)),
                 AnyView(TextX{.text = std::to_string(item.quantity),
                               .textColor = colors::white,
                               .alignment = TextAlignment::Center,
                               .font = theme::semiBold(16)})
                     .frame(20, std::nullopt)
                     .accessibilityIdentifier(prefix + ".count." + std::to_string(item.id)),
                 Button(label("+"), onAdd).accessibilityIdentifier(prefix + ".plus." + std::to_string(item.id))})
      .padding(5)
      .background(theme::mainColor())
      .clipShape(RoundedRectangle(8));
}

// An item without variants has no price line. A percentage of 0 or less gives the plain price; one
// of 10, for example, gives the old price struck through in grey with the discounted price beside
// it.
AnyView menuRowPrice(const RestaurantMenuModel& item) {
  if (item.arrVariant.empty()) return EmptyView();
  if (item.productPercentage <= 0) return AnyView(Text(item.variantPriceText())).font(Font::system(14));
  return HStack(
      {.spacing = 4},
      {AnyView(Text(item.variantPriceText())).font(Font::system(14)).foregroundColor(colors::gray).strikethrough(),
       AnyView(Text(item.discountedVariantPriceText())).font(theme::medium(14)).foregroundColor(colors::black)});
}

// "other" gets no mark and "veg" the vegetarian one. Whatever else the type holds, an empty text
// included, gets ic_nonveg.
AnyView menuRowVegMark(const RestaurantMenuModel& item) {
  if (item.type == "other") return EmptyView();
  return Image(item.type == "veg" ? "ic_vegicon" : "ic_nonveg");
}

}  // namespace

// The test is strict: a width of 250 gets no link, 250.5 does. The row draws the description in a
// smaller 12-point font, so the limit is a measure of length and not the width on screen.
bool SubMenuItemView::descriptionNeedsMore(const std::string& description) {
  return textWidth(description, Font::system(16)) > kMoreLinkWidth;
}

AnyView SubMenuItemView::body() const {
  // The lines below read through the pointer, so a null item has to leave here as an empty view.
  if (!item) return EmptyView();
  const auto id = std::to_string(item->id);
  AnyView control = EmptyView();
  // A restaurant that takes no orders gets no control, even for an item with a quantity. Otherwise
  // 0 shows the add button and 1 or more the stepper.
  if (takesOrders)
    control = item->quantity >= 1 ? menuRowStepper(*item, identifierPrefix, onAdd, onRemove)
                                  : AnyView(Button(AnyView(Image("ic_plus").renderingMode(RenderingMode::Template))
                                                       .foregroundColor(colors::white)
                                                       .frame(30, 30)
                                                       .background(theme::mainColor())
                                                       .clipShape(RoundedRectangle(5, CornerStyle::Continuous)),
                                                   onAdd))
                                        .accessibilityIdentifier(identifierPrefix + ".add." + id);
  std::vector<AnyView> description{
      AnyView(TextX{.text = item->description, .textColor = theme::subdarkTextColor(), .font = theme::medium(12)})
          .lineLimit(2)};
  // fixedSize() keeps the link at its full width, so the description gives way and is cut at its
  // two lines instead.
  if (descriptionNeedsMore(item->description))
    description.push_back(AnyView(TextX{.text = "more", .textColor = theme::mainColor(), .font = theme::medium(12)})
                              .fixedSize()
                              .onTapGesture(onMore)
                              .accessibilityIdentifier(identifierPrefix + ".more." + id));
  // The name row is always 40 points high, so prices line up across cards whether the name takes
  // one line or two. The priority gives the name its width ahead of the spacer, and the spacer
  // under the price pushes the description and control to the foot.
  AnyView texts =
      VStack(
          {.alignment = Leading, .spacing = 0},
          {HStack({.alignment = Top, .spacing = 6},
                  {AnyView(TextX{.text = item->menuName, .textColor = theme::textColor(), .font = theme::semiBold(16)})
                       .lineLimit(2)
                       .layoutPriority(1),
                   menuRowVegMark(*item), Spacer(0)})
               .frame(std::nullopt, 40, alignment::topLeading),
           menuRowPrice(*item), Spacer(0),
           HStack({.alignment = Center}, {AnyView(HStack({.alignment = Bottom, .spacing = 2}, description))
                                              .frame({.maxWidth = kInfinity, .alignment = alignment::bottomLeading}),
                                          control})})
          .padding(10);
  std::vector<AnyView> row;
  // Without a picture address the texts take the whole card. The mask is opaque up to 0.7 of the
  // width and clear from 0.9, so the 130-point picture fades out between 91 and 117 points,
  // towards the texts.
  if (showsImage && !item->imageURL.empty())
    row.push_back(
        AnyView(remote::RemoteImage(item->imageURL).resizable().isAnimating(true).scaledToFill())
            .frame(130, 120)
            .clipped()
            .mask(AnyView(LinearGradientView{
                .stops = {{colors::white, 0}, {colors::white, 0.3}, {colors::white, 0.7}, {colors::clear, 0.9}},
                .startPoint = unit_point::leading,
                .endPoint = unit_point::trailing})));
  row.push_back(texts);
  // The order counts: the height of 110 cuts the 120-point picture once the card shape clips it,
  // and the shadow comes after the clipping, which would otherwise cut it off.
  return HStack({.alignment = Center, .spacing = 0}, row)
      .frame({.maxWidth = kInfinity})
      .frame(std::nullopt, 110)
      .background(colors::white)
      .clipShape(theme::cardShape())
      .shadow(Color(0, 0, 0, 0.15), 4)
      .accessibilityIdentifier(identifierPrefix + "." + id);
}

}  // namespace yumbora
