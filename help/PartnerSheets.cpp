/*
 * Builds the picker sheets of the partner application: company type, address, cuisines, number of
 * locations and delivery. Each sheet works on a pending value of its own; a tap changes that
 * value, and the rows are drawn from it. Only Confirm copies the pending value to the form's
 * binding, and then it dismisses the sheet. The close button dismisses without writing, so the
 * pending choice is dropped and the form keeps its answer. The shared helpers draw the heading,
 * the rows and the bottom bar, while the rules for valid choices come from the partner functions.
 */
#include "help/PartnerSheets.h"

#include "ui/Buttons.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

namespace {

constexpr double kConfirmWidth = 178;
constexpr double kConfirmHeight = 50;
constexpr double kCloseSize = 42;

// The title sits between two spacers that may shrink to nothing, and its layout priority lets it
// claim width before they do. The leading padding offsets part of the width the close button takes
// on the right, which brings the title nearer the middle of the sheet.
AnyView sheetHeading(const std::string& title, const DismissAction& dismiss) {
  return HStack({.alignment = Center},
                {Spacer(0),
                 AnyView(TextX{.text = title, .textColor = theme::textColor(), .font = theme::semiBold(24)})
                     .padding(Leading, 25)
                     .layoutPriority(1),
                 Spacer(0),
                 AnyView(RoundedButton{.imageName = {"ic_close"},
                                       .backgroundColor = theme::backgroundColor(),
                                       .size = kCloseSize,
                                       .buttonPressed = [dismiss] { dismiss(); }})
                     .accessibilityIdentifier("sheet.close")});
}

// The bottom bar every picker sheet lays over its content: one capsule "Confirm", never disabled.
AnyView withConfirmBar(const AnyView& content, std::function<void()> confirm) {
  // The fixed frame comes before the background and clip shape, so the colour fills a 178 by 50
  // capsule and not just the area behind the word. The outer frame then stretches the white bar
  // across the sheet.
  AnyView bar =
      VStack({.alignment = Center},
             {Button(AnyView(TextX{.text = "Confirm", .textColor = colors::white, .font = theme::semiBold(16)})
                         .frame(kConfirmWidth, kConfirmHeight)
                         .background(theme::mainColor())
                         .clipShape(Capsule()),
                     std::move(confirm))
                  .accessibilityIdentifier("sheet.confirm")
                  .padding(Top, kStandardPadding)})
          .frame({.maxWidth = kInfinity})
          .background(AnyView(colors::white).ignoresSafeArea());
  // The bar is laid over the content and does not shrink it, so a long scroller has to leave room
  // at its own end, as the cuisine grid does.
  return ZStack({.alignment = alignment::bottom}, {content, bar});
}

// A row of the company type and address sheets: its text, and a green tick while it is the pending choice.
AnyView pickerRow(const std::string& text, bool ticked, std::function<void()> tap, const std::string& identifier) {
  std::vector<AnyView> items = {TextX{.text = text, .textColor = theme::textColor(), .font = theme::medium(16)},
                                Spacer()};
  // The tick gets an identifier derived from the row's, such as "address.row.3.tick", so that it
  // can be found apart from the row itself.
  if (ticked)
    items.push_back(AnyView(Image("ic_rightIcon").renderingMode(RenderingMode::Template))
                        .foregroundColor(colors::green)
                        .accessibilityIdentifier(identifier + ".tick"));
  // The content shape comes before the tap gesture so that the empty stretch made by the Spacer
  // takes taps as well as the text.
  return AnyView(HStack({.alignment = Center}, std::move(items)))
      .padding(16)
      .background(theme::backgroundColor())
      .clipShape(RoundedRectangle(12, CornerStyle::Continuous))
      .contentShape(Rectangle())
      .onTapGesture(std::move(tap))
      .accessibilityIdentifier(identifier);
}

AnyView pickerList(const std::string& title, const DismissAction& dismiss, std::vector<AnyView> rows,
                   std::function<void()> confirm) {
  // The padding of 10 is applied before the bar is added, so it insets the heading and rows while
  // the bar still reaches the sheet's edges.
  AnyView body =
      VStack({.alignment = Center}, {sheetHeading(title, dismiss),
                                     ScrollView({.showsIndicators = true},
                                                VStack({.alignment = Center}, std::move(rows)).padding(Vertical, 16)),
                                     Spacer()})
          .padding(10);
  return withConfirmBar(body, std::move(confirm));
}

// Every tile is filled with the main colour; a chosen one carries a tick beside its number and a white ring, so
// it reads as picked rather than as a blank.
AnyView cuisineTile(int tile, bool isChosen) {
  std::vector<AnyView> label{
      TextX{.text = std::to_string(tile), .textColor = colors::white, .font = theme::medium(16)}};
  if (isChosen)
    label.push_back(AnyView(Image("ic_rightIcon").resizable().renderingMode(RenderingMode::Template))
                        .foregroundColor(colors::white)
                        .frame(15, 10)
                        .accessibilityIdentifier("cuisine.tick." + std::to_string(tile)));
  // The height is fixed, so adding the tick does not resize the tile. The ring is always part of
  // the overlay, with a line width of 0 when the tile is not chosen, and it ignores touches so
  // that they reach the tile. The tap action is attached by the sheet, not here.
  return AnyView(HStack({.alignment = Center, .spacing = 8}, std::move(label)))
      .frame({.maxWidth = kInfinity})
      .frame({.height = 50})
      .background(theme::mainColor())
      .overlay(AnyView(RoundedRectangle(9, CornerStyle::Continuous).insetBy(4).stroke(colors::white, isChosen ? 2 : 0))
                   .allowsHitTesting(false))
      .clipShape(RoundedRectangle(12, CornerStyle::Continuous))
      .contentShape(Rectangle());
}

// Keeps no state: the caller passes in the current tick and the action that changes it.
AnyView checkBox(bool ticked, std::function<void()> toggle, const std::string& identifier) {
  return Button(Image(ticked ? "ic_checkbox" : "ic_checkboxblank"), std::move(toggle))
      .frame(15, 15)
      .accessibilityIdentifier(identifier);
}

}  // namespace

AnyView CompanyTypeSheetView::body() const {
  std::vector<AnyView> rows;
  // The row closures and Confirm each hold their own copy of this handle. They rely on the copies
  // referring to the same pending value, so that Confirm reads what the last tap set.
  auto pending = selectionComp;
  for (std::string_view type : partner::kCompanyTypes) {
    std::string text(type);
    rows.push_back(
        pickerRow(
            text, text == selectionComp.get(), [pending, text] { pending.set(text); }, "companyType.row." + text)
            .id(text));
  }
  // The binding is written before the sheet is dismissed, so the form already holds the new answer
  // when the sheet goes away.
  auto confirm = [pending, bind = selectionCompanyType, dismiss = presentationMode.get()] {
    bind.set(pending.get());
    dismiss();
  };
  return pickerList("Company Type", presentationMode.get(), std::move(rows), confirm)
      .accessibilityIdentifier("CompanyTypeSheetView");
}

AnyView BusinessAddressSheetView::body() const {
  std::vector<AnyView> rows;
  auto pending = selectionAddress;
  const std::string address(partner::kSampleAddress);
  // The ten rows carry the same address, so they are all ticked together once it is the pending
  // one. Their ids come from the index because the text could not tell them apart, unlike in the
  // company type sheet, where each type's text is different and serves as the id.
  for (int index = 0; index < 10; ++index)
    rows.push_back(pickerRow(
                       address, address == selectionAddress.get(), [pending, address] { pending.set(address); },
                       "address.row." + std::to_string(index))
                       .id(index));
  // Writes the pending address whatever it is, so an empty one is written to the form as an empty
  // string.
  auto confirm = [pending, bind = selectionAddressBind, dismiss = presentationMode.get()] {
    bind.set(pending.get());
    dismiss();
  };
  return pickerList("Select Address", presentationMode.get(), std::move(rows), confirm)
      .accessibilityIdentifier("BusinessAddressSheetView");
}

AnyView CusinessSelectionSheetView::body() const {
  auto chosen = selectionCusiness;
  std::vector<AnyView> tiles;
  // Tiles are numbered 0 to 19, and the same number is the tile's label, its id and its entry in
  // the chosen set. The tap reads the set again when it happens instead of using isChosen from
  // this pass, so the limit of five is checked against the current choices.
  for (int tile = 0; tile < partner::kCuisineTiles; ++tile) {
    const bool isChosen = chosen.get().count(tile) > 0;
    tiles.push_back(cuisineTile(tile, isChosen)
                        .onTapGesture([chosen, tile] { chosen.set(partner::toggledCuisine(chosen.get(), tile)); })
                        .accessibilityIdentifier("cuisine.tile." + std::to_string(tile) + (isChosen ? ".chosen" : ""))
                        .padding(Horizontal, kStandardPadding)
                        .id(tile));
  }
  // The bar is one button height plus one standard padding tall. The grid's bottom padding is one
  // standard padding more than that, so the last row of tiles can be scrolled clear of the bar.
  AnyView content =
      VStack({.alignment = Center, .spacing = 24},
             {VStack({.alignment = Center},
                     {sheetHeading("Select Cuisines", presentationMode.get()),
                      TextX{.text = "Maximum 5", .textColor = theme::subdarkTextColor(), .font = theme::regular(14)}})
                  .padding(10),
              ScrollView({.showsIndicators = true}, LazyVGrid({GridItem::flexible(10), GridItem::flexible(10)},
                                                              {.alignment = Center, .spacing = 20}, std::move(tiles))
                                                        .padding(Bottom, kConfirmHeight + 2 * kStandardPadding))});
  // An empty set is written too, which is how a diner-facing cuisine answer is cleared.
  auto confirm = [chosen, bind = selectionCusinessBind, dismiss = presentationMode.get()] {
    bind.set(chosen.get());
    dismiss();
  };
  return withConfirmBar(content, confirm).accessibilityIdentifier("CusinessSelectionSheetView");
}

AnyView NumberOfLocationSheetView::body() const {
  auto count = numberOflocation;
  auto more = ismoreThen;
  // While "More than 5 locations" is ticked, both step buttons are disabled but the count is kept.
  // With a count of 3, ticking the box makes Confirm write 6, and unticking it makes Confirm write
  // 3 again.
  const bool frozen = ismoreThen.get();
  // Capturing by reference is fine here because this helper is called only while body runs. The
  // step actions outlive that call, so they capture the count handle by value.
  auto stepButton = [&](const char* image, std::function<void()> step, const char* identifier) {
    return AnyView(RoundedButton{.imageName = {image},
                                 .backgroundColor = theme::backgroundColor(),
                                 .size = kCloseSize,
                                 .buttonPressed = std::move(step)})
        .disabled(frozen)
        .accessibilityIdentifier(identifier);
  };
  AnyView content = VStack(
      {.alignment = Center},
      {sheetHeading("Number of locations", presentationMode.get()).padding(10).padding(Bottom, kStandardPadding),
       HStack({.alignment = Center, .spacing = 16}, {stepButton(
                                                         "ic_decress",
                                                         [count] {
                                                           // Stops at 1, so the count can never step down to 0,
                                                           // which the form reads as no answer yet.
                                                           if (count.get() > partner::kFewestLocations)
                                                             count.set(count.get() - 1);
                                                         },
                                                         "locations.minus"),
                                                     AnyView(TextX{.text = std::to_string(numberOflocation.get()),
                                                                   .textColor = theme::mainColor(),
                                                                   .font = theme::bold(24)})
                                                         .accessibilityIdentifier("locations.count"),
                                                     stepButton(
                                                         "ic_increes",
                                                         [count] {
                                                           // Stops at 5; the next value, 6, is reserved for the
                                                           // tick box and must not be reached by counting.
                                                           if (count.get() < partner::kMostCountedLocations)
                                                             count.set(count.get() + 1);
                                                         },
                                                         "locations.plus")})
           .padding(Vertical, kStandardPadding),
       HStack({.alignment = Center},
              {checkBox(
                   frozen, [more] { more.set(!more.get()); }, frozen ? "locations.more.ticked" : "locations.more"),
               TextX{.text = std::string(partner::kMoreThanFiveLocationsText),
                     .textColor = theme::textColor(),
                     .font = theme::medium(16)}}),
       Spacer()});
  // confirmedLocations merges the count and the tick into the single number the form stores.
  auto confirm = [count, more, bind = numberOfLocationBind, dismiss = presentationMode.get()] {
    bind.set(partner::confirmedLocations({count.get(), more.get()}));
    dismiss();
  };
  return withConfirmBar(content, confirm).accessibilityIdentifier("NumberOfLocationSheetView");
}

// Only displays the flag it is given and passes the tap on; the sheet decides which row is
// selected.
AnyView deliverProvideRowView::body() const {
  return AnyView(HStack({.alignment = Center, .spacing = 16},
                        {Image(isSelection ? "ic_checkbox" : "ic_checkboxblank").frame(15, 15),
                         TextX{.text = title, .textColor = theme::textColor(), .font = theme::medium(16)}, Spacer()}))
      .frame({.maxWidth = kInfinity})
      .contentShape(Rectangle())
      .onTapGesture(onPress);
}

AnyView DeliverProvideSheetView::body() const {
  auto marked = deliverProvideType;
  std::vector<AnyView> rows;
  int index = 0;
  for (auto type :
       {DeliverProvideType::collectionAndDelivery, DeliverProvideType::delivery, DeliverProvideType::collection}) {
    // The pending value is a single answer, so at most one row is selected, and none is while it
    // is none. The row number in the identifier follows the order of this list: 0 is delivery and
    // collection, 1 delivery only, 2 collection only.
    const bool selected = deliverProvideType.get() == type;
    rows.push_back(
        AnyView(deliverProvideRowView(partner::deliverProvideText(type), selected, [marked, type] {
          marked.set(type);
        })).accessibilityIdentifier("delivery.row." + std::to_string(index++) + (selected ? ".selected" : "")));
  }
  AnyView content = VStack(
      {.alignment = Center},
      {VStack({.alignment = Center},
              {sheetHeading("Do you provide delivery?", presentationMode.get()),
               AnyView(TextX{.text = " Please note: We currently do not offer delivery drivers, any deliveries would "
                                     "have to be arranged yourself",
                             .textColor = theme::subdarkTextColor(),
                             .alignment = TextAlignment::Center,
                             .font = theme::regular(14)})
                   .padding(Horizontal, 20)})
           .padding(10),
       VStack({.alignment = Center, .spacing = 16}, std::move(rows))
           .padding(Horizontal, 10)
           .padding(Vertical, kStandardPadding),
       Spacer()});
  auto confirm = [marked, bind = deliverProvideTypeBind, dismiss = presentationMode.get()] {
    const auto type = marked.get();
    // With no row chosen, Confirm closes the sheet and leaves the form's answer as it was, where
    // writing the text for none would replace it with an empty string.
    if (type != DeliverProvideType::none) bind.set(partner::deliverProvideText(type));
    dismiss();
  };
  return withConfirmBar(content, confirm).accessibilityIdentifier("DeliverProvideSheetView");
}

}  // namespace yumbora
