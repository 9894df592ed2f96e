/*
 * Draws a sheet for choosing a sort option, filters, a minimum rating and a maximum distance, and
 * reports the choice through a delegate. Each control writes straight into one of the view's
 * states, and body derives every highlight from those states. Nothing reaches the delegate until
 * Apply or Reset is tapped; the close button only dismisses. An empty sort text, an empty filter
 * list and a distance or rating of 0 stand for no choice. The filter options are loaded by a task
 * attached to the sheet, apart from the fixed sort and distance lists.
 */
#include "discovery/SortAndFilterView.h"

#include <algorithm>

#include "discovery/DiscoveryStyle.h"
#include "models/RestaurantFilters.h"
#include "network/StoredValues.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Number.h"
#include "platform/ui/UI.h"
#include "platform/ui/controls/Slider.h"
#include "ui/Buttons.h"
#include "ui/Chip.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;
using namespace discovery_style;

namespace {

// Used for the log line. The separator goes before each item except the first, so two texts a and
// b give ["a", "b"] and an empty list gives []. Quotes inside a text are not escaped.
std::string quotedList(const std::vector<std::string>& texts) {
  std::string out = "[";
  for (std::size_t i = 0; i < texts.size(); ++i) out += (i ? ", \"" : "\"") + texts[i] + "\"";
  return out + "]";
}

// Makes an identifier part from an option text by turning spaces into hyphens: "Free Delivery"
// becomes "Free-Delivery". Letter case is kept, so code that looks up these identifiers must match
// it.
std::string chipId(const std::string& text) {
  std::string id;
  for (char c : text) id += c == ' ' ? '-' : c;
  return id;
}

}  // namespace

// Matches the title against the sort_option constants, the same ones sortByData lists. A new sort
// option needs a case here as well, or it gets an empty icon name.
std::string SortByRowView::iconName(const std::string& title) {
  if (title == sort_option::mostPopular) return "ic_hot";
  if (title == sort_option::highestRated) return "ic_dimand";
  if (title == sort_option::cheapestDelivery) return "ic_doller";
  if (title == sort_option::nearestRestaurant) return "ic_pin";
  if (title == sort_option::lowestMinimumOrder) return "ic_burger";
  return {};
}

AnyView SortByRowView::body() const {
  // The title is held to one line and has layout priority, so it claims width before the spacer
  // does.
  std::vector<AnyView> row{Image(iconName(title)).resizable().frame(18, 21),
                           AnyView(TextX{.text = title, .textColor = theme::textColor(), .font = theme::medium(15)})
                               .lineLimit(1)
                               .layoutPriority(1),
                           Spacer()};
  // The tick is added after the Spacer, which places it at the trailing edge; an unselected row
  // ends with the spacer.
  if (isSelected)
    row.push_back(Image("ic_rightIcon")
                      .resizable()
                      .renderingMode(RenderingMode::Template)
                      .foregroundColor(theme::mainColor())
                      .frame(20, 15));
  // The button's content is stretched to full width inside the chip, so the tappable label spans
  // the row and not just its text.
  return AnyView(Chip{.label = AnyView(Button(HStack({.alignment = Center, .spacing = 16}, row)
                                                  .frame({.maxWidth = kInfinity})
                                                  .padding(Horizontal)
                                                  .padding(Vertical, 14),
                                              onTapped))
                                   .frame({.maxWidth = kInfinity}),
                      .isSelected = isSelected})
      .accessibilityIdentifier("sort." + chipId(title));
}

AnyView UISliderView::body() const {
  // The binding is copied so that the two closures below do not refer to this view.
  auto bound = value;
  // The platform slider keeps a 32-bit value: what it writes back is that value widened.
  Binding<double> narrowed([bound] { return double(float(bound.get())); },
                           [bound](double moved) { bound.set(double(float(moved))); });
  // The slider works on the narrowed binding, so a move to 4.1 is stored as about 4.0999999. Code
  // that compares the rating with a decimal value must allow for that difference; the popup hides
  // it by rounding to one decimal.
  return Slider(narrowed, SliderOptions{.minimum = minValue, .maximum = maxValue})
      .tint(theme::mainColor())
      .accessibilityIdentifier("filter.rating");
}

// One decimal, rounded: 3.46 reads "3.5" and 0 reads "0.0".
std::string SliderPopup::text(double value) { return platform::foundation::format("%0.1f", value); }

AnyView SliderPopup::body() const {
  // The coloured plate is the first child of the ZStack and so lies behind the star, the number
  // and the plus sign.
  return ZStack({AnyView(RoundedRectangle(8, CornerStyle::Continuous).fill(theme::darkRed())).frame(60, 30),
                 HStack({.alignment = Center, .spacing = 3},
                        {Image("ic_fillStar").resizable().frame(15, 15),
                         TextX{.text = text(value), .textColor = theme::mainColor(), .font = theme::medium(14)},
                         Image("ic_plus")
                             .resizable()
                             .renderingMode(RenderingMode::Template)
                             .foregroundColor(theme::mainColor())
                             .frame(15, 15)})})
      .clipShape(RoundedRectangle(15, CornerStyle::Continuous))
      .overlay(outline(RoundedRectangle(15, CornerStyle::Continuous), theme::mainColor(), 1))
      .padding(Horizontal, 10);
}

// The order here is the order of the rows on the sheet. The list is built on the first call and
// lives until the program ends, so the returned reference stays valid.
const std::vector<std::string>& SortAndFilterView::sortByData() {
  static const std::vector<std::string> options{
      std::string(sort_option::mostPopular), std::string(sort_option::highestRated),
      std::string(sort_option::cheapestDelivery), std::string(sort_option::nearestRestaurant),
      std::string(sort_option::lowestMinimumOrder)};
  return options;
}

// Every value is a multiple of 0.5, which a double holds exactly; the chips rely on this when they
// compare the chosen distance with ==. No entry may be 0, because 0 means no distance is chosen.
const std::vector<double>& SortAndFilterView::distanceData() {
  static const std::vector<double> miles{1.0, 1.5, 2.0, 2.5, 3.0, 3.5, 4.0, 4.5, 5.0};
  return miles;
}

// Puts the stored dietary names between the fixed options. With nothing stored the result has
// three entries; with two names stored it has five, and "Open Now" is still last.
std::vector<std::string> SortAndFilterView::loadFilterOptions() {
  std::vector<std::string> options{std::string(filter_option::freeDelivery), std::string(filter_option::loyaltyPoints)};
  // Two things can be absent: the stored list as a whole, and single entries within it, which are
  // skipped.
  if (auto stored = StoredValues::dietary())
    for (const auto& option : *stored)
      if (option) options.push_back(option->name);
  options.push_back(std::string(filter_option::openNow));
  return options;
}

std::string SortAndFilterView::distanceLabel(double miles) { return platform::foundation::doubleText(miles) + " Mile"; }

// Passes on the states as they stand, then closes the sheet. An empty delegate is allowed: the
// sheet still closes and the choice is only logged.
void SortAndFilterView::applyFilters() const {
  if (delegate) delegate(selectedSort.get(), arrSelectedFilter.get(), false, selectDistance.get(), currentValue.get());
  presentationMode->dismiss();
  platform::foundation::logLine("Sort:--" + selectedSort.get() + "\n filter:--" + quotedList(arrSelectedFilter.get()) +
                                "\n distance:--" + platform::foundation::doubleText(selectDistance.get()));
}

// Clears the four choices, tells the delegate at once and closes the sheet, so no separate Apply
// is needed after a reset.
void SortAndFilterView::resetFilters() const {
  platform::foundation::logLine("Reset tapped");
  selectedSort.set(std::string());
  arrSelectedFilter.set({});
  selectDistance.set(0);
  currentValue.set(0);
  // The literals repeat the values just stored in the states, so the two must be kept in step if a
  // default changes.
  if (delegate) delegate("", {}, false, 0, 0);
  presentationMode->dismiss();
}

AnyView SortAndFilterView::body() const {
  // The Reset and Apply handlers capture this copy instead of the this pointer, so they can run
  // after the view object that built them is gone. Like the state copies below, it relies on
  // copies of a State reaching the same stored value.
  const SortAndFilterView self = *this;
  auto sort = selectedSort;
  auto filters = arrSelectedFilter;
  auto distance = selectDistance;
  auto rating = currentValue;
  auto options = filterData;

  std::vector<AnyView> sortRows;
  // One string holds the sort, so at most one row is selected. Tapping another row replaces it,
  // and tapping the selected row stores an empty string, which leaves no row marked.
  for (const auto& option : sortByData())
    sortRows.push_back(
        AnyView(SortByRowView{.title = option,
                              .isSelected = option == sort.get(),
                              .onTapped = [sort, option] { sort.set(sort.get() == option ? std::string() : option); }})
            .id(option));

  std::vector<AnyView> chips;
  // The list starts empty and is filled by the task at the end of body, so the grid has no chips
  // until that has run. A chosen filter that matches no option gets no chip, yet it stays in the
  // list that applyFilters reports.
  for (const auto& option : options.get()) {
    const auto& chosen = filters.get();
    const bool selected = std::find(chosen.begin(), chosen.end(), option) != chosen.end();
    chips.push_back(AnyView(Chip{.label = AnyView(Button(AnyView(TextX{.text = option,
                                                                       .textColor = theme::textColor(),
                                                                       .alignment = TextAlignment::Center,
                                                                       .font = theme::medium(13)})
                                                             .frame({.maxWidth = kInfinity}),
                                                         [filters, option] {
                                                           // Works on a copy and stores the whole list back
                                                           // through set. The list is read at tap time, not
                                                           // when the chip was built, so earlier taps are kept.
                                                           auto list = filters.get();
                                                           auto found = std::find(list.begin(), list.end(), option);
                                                           // Toggles the option: with "Open Now" chosen,
                                                           // tapping it leaves an empty list, and tapping it
                                                           // again adds it at the end. The list therefore
                                                           // follows the order of taps, not the order of the
                                                           // chips.
                                                           if (found != list.end())
                                                             list.erase(found);
                                                           else
                                                             list.push_back(option);
                                                           filters.set(list);
                                                         }))
                                              .frame({.maxWidth = kInfinity})
                                              .padding(EdgeInsets{14, 10, 14, 10}),
                                 .isSelected = selected})
                        .accessibilityIdentifier("filter." + chipId(option))
                        .id(option));
  }

  std::vector<AnyView> distanceChips;
  for (double miles : distanceData()) {
    // Only one distance can match. Tapping 2.5 stores 2.5, and tapping it again stores 0, which
    // matches no chip.
    const bool selected = distance.get() == miles;
    distanceChips.push_back(
        AnyView(Chip{.label = AnyView(Button(TextX{.text = distanceLabel(miles),
                                                   .textColor = selected ? theme::mainColor() : colors::black,
                                                   .font = theme::regular(13)},
                                             [distance, miles] { distance.set(distance.get() != miles ? miles : 0); }))
                                  .frame({.minWidth = 70, .maxWidth = 120})
                                  .padding(EdgeInsets{15, 5, 15, 5}),
                     .isSelected = selected,
                     .fill = colors::clear,
                     .stroke = colors::gray})
            .padding(1)
            .accessibilityIdentifier("distance." + platform::foundation::doubleText(miles))
            .id(platform::foundation::doubleText(miles)));
  }

  // The popup is moved sideways by a formula tied to the 0 to 5 range: rating 0 gives -142, 2.5
  // gives about 0.9 and 5 gives about 143.7, so it sits near the middle at half range. These are
  // fixed distances that do not follow the slider's real width; a change of range or layout needs
  // new numbers.
  AnyView sections = VStack(
      {.alignment = Center, .spacing = 16},
      {VStack({.alignment = Leading, .spacing = 16},
              {TextX{.text = "Sort By", .textColor = theme::textColor(), .font = theme::medium(16)},
               VStack({.alignment = Center, .spacing = 9}, sortRows), Divider()})
           .padding(2),
       VStack({.alignment = Leading, .spacing = 24},
              {TextX{.text = "Filters", .textColor = theme::textColor(), .font = theme::medium(16)},
               LazyVGrid({GridItem::flexible(), GridItem::flexible(), GridItem::flexible()},
                         {.alignment = Center, .spacing = 10}, chips)})
           .padding(2),
       VStack({.alignment = Center, .spacing = 24},
              {VStack({.alignment = Leading, .spacing = 40},
                      {AnyView(TextX{.text = "Ratings", .textColor = colors::black, .font = theme::medium(16)})
                           .padding(Bottom, 30),
                       AnyView(UISliderView{.value = rating.binding(), .minValue = 0, .maxValue = 5})
                           .overlay(
                               AnyView(SliderPopup{.value = rating.get()}).offset(rating.get() / 2.1 * 120 - 142, -40))
                           .padding(Horizontal, 10)})
                   .padding(Horizontal, 10),
               Divider()})
           .padding(5),
       VStack(
           {.alignment = Leading, .spacing = 16},
           {TextX{.text = "Max. Distance", .textColor = theme::textColor(), .font = theme::medium(16)},
            ScrollView(ScrollOptions{.axes = ScrollAxes::Horizontal, .showsIndicators = false}, HStack(distanceChips))})
           .padding(2)});

  // Taken out here so the close button captures just the presentation mode. It dismisses without
  // calling the delegate, so edits made on the sheet go unreported.
  auto mode = presentationMode.get();
  // The leading Spacer pushes the 70-high button row to the bottom of the stack.
  AnyView bar = VStack(
      {.alignment = Center},
      {Spacer(),
       HStack(
           {.alignment = Center},
           {HStack({.alignment = Center},
                   {AnyView(Button(TextX{.text = "Reset", .textColor = theme::mainColor(), .font = theme::semiBold(16)},
                                   [self] { self.resetFilters(); }))
                        .accessibilityIdentifier("filter.reset"),
                    Spacer(),
                    AnyView(Button(AnyView(TextX{.text = "Apply Filters",
                                                 .textColor = colors::white,
                                                 .font = theme::semiBold(16)})
                                       .padding(EdgeInsets{15, 20, 15, 20})
                                       .background(theme::mainColor())
                                       .clipShape(RoundedRectangle(25)),
                                   [self] { self.applyFilters(); }))
                        .accessibilityIdentifier("filter.apply")})
                .padding(Horizontal, 10)})
           .frame({.height = 70})
           .background(AnyView(colors::white).shadow(colors::black.opacity(0.15), 10, 0, 10))});
  // The bar is laid over this column and takes no space in it, so the scrolled sections carry 100
  // of bottom padding. That is more than the bar's height of 70, which lets the distance chips
  // scroll clear of it.
  return VStack({.alignment = Center},
                {HStack({.alignment = Center}, {Spacer(),
                                                AnyView(TextX{.text = "Sort and filter",
                                                              .textColor = theme::textColor(),
                                                              .font = theme::fredoka(24)})
                                                    .lineLimit(1)
                                                    .fixedSize(true, false)
                                                    .padding(Leading, 20),
                                                Spacer(),
                                                AnyView(RoundedButton{.imageName = {"ic_close"},
                                                                      .backgroundColor = theme::backgroundColor(),
                                                                      .size = 42,
                                                                      .buttonPressed = [mode] { mode.dismiss(); }})
                                                    .accessibilityIdentifier("filter.close")})
                     .padding(Bottom, 10),
                 ScrollView(
                     ScrollOptions{.showsIndicators = false},
                     sections.frame({.maxWidth = kInfinity, .maxHeight = kInfinity, .alignment = alignment::topLeading})
                         .padding(Bottom, 100))})
      .padding(EdgeInsets{10, 9, 10, 9})
      .overlay(bar, alignment::bottom)
      .background(colors::white)
      .task([options](const CancellationToken&) { options.set(loadFilterOptions()); })
      .accessibilityIdentifier("SortAndFilterView");
}

}  // namespace yumbora
