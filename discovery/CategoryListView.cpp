/*
 * Builds the cuisine picker as a searchable grid of chips with a bar laid over its bottom edge.
 * Two sets of ids carry the selection: chips edit `tempCusines`, while `selectCuisiue` belongs to
 * the presenter and is written only by done() and rest(). Both write before they call the
 * delegate, so the presenter finds the new selection when it is told.
 */
#include "discovery/CategoryListView.h"

#include "discovery/CuisinesRowView.h"
#include "discovery/DiscoveryStyle.h"
#include "models/RestaurantFilters.h"
#include "platform/ui/UI.h"
#include "ui/Buttons.h"
#include "ui/SearchViews.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;
using namespace discovery_style;

std::vector<CuisineModel> cuisinesMatching(const std::vector<CuisineModel>& cuisines, const std::string& searchText) {
  // A search of spaces alone counts as empty, so the whole list comes back in its given order.
  if (withoutSpaces(searchText).empty()) return cuisines;
  std::vector<CuisineModel> found;
  for (const auto& cuisine : cuisines)
    if (nameMatches(cuisine.name, searchText)) found.push_back(cuisine);
  return found;
}

// With nothing chosen this returns early and the picker stays open, so an empty selection reaches
// the presenter through rest() alone. The delegate may be null; the selection is then still
// written and the picker still closes.
void CategoryListView::done() const {
  if (tempCusines.get().empty()) return;
  selectCuisiue.set(tempCusines.get());
  if (delegate) delegate->didSelectCuisines();
  presentationMode->dismiss();
}

// Both sets have to be emptied. If `tempCusines` kept its ids, the chips would stay filled and a
// later "Done" would write the old choice back. The picker stays open.
void CategoryListView::rest() const {
  selectCuisiue.set({});
  tempCusines.set({});
  // The presenter's list follows at once, so it never shows a selection the diner has cleared.
  if (delegate) delegate->didSelectCuisines();
}

AnyView CategoryListView::body() const {
  // The button actions outlive this call, so they capture a copy of the view by value.
  const CategoryListView self = *this;
  auto edited = tempCusines;
  std::vector<AnyView> chips;
  // The search only decides which chips are drawn. A chosen cuisine that the text filters out
  // keeps its id in the set and is still written by done().
  for (const auto& cuisine : cuisinesMatching(arrcuisines, searchText.get())) {
    const auto id = cuisine.id;
    chips.push_back(AnyView(CuisinesRowView{.items = cuisine,
                                            .isSelected = edited.get().contains(id),
                                            .onTapped =
                                                [edited, id] {
                                                  // The set is read at the tap, not when the chip was
                                                  // built, so earlier taps are kept. erase() returns
                                                  // how many ids it removed: with {3, 7}, a tap on 7
                                                  // removes it and leaves {3}, while a tap on 5
                                                  // removes none and so inserts it.
                                                  auto set = edited.get();
                                                  if (!set.erase(id)) set.insert(id);
                                                  edited.set(set);
                                                },
                                            .identifierPrefix = "picker.chip."})
                        .id(id));
  }
  // Looks at the whole set, so "Done" stays enabled even when the search hides every chosen chip.
  const bool any = !edited.get().empty();
  auto mode = presentationMode.get();
  std::vector<GridItem> columns(4, GridItem{.spacing = 10});
  // The bar is 60 points high and covers the scrolling content, whose bottom padding of 80 lets
  // the last chips scroll clear of it. Keep that padding larger than this height.
  AnyView bar =
      HStack(
          {.alignment = Center},
          {AnyView(Button(AnyView(TextX{.text = "Rest", .textColor = theme::mainColor(), .font = theme::semiBold(16)})
                              .frame({.maxWidth = kInfinity, .maxHeight = kInfinity}),
                          [self] { self.rest(); }))
               .frame(60, std::nullopt)
               .accessibilityIdentifier("cuisines.rest"),
           Spacer(),
           AnyView(ButtonX{.text = "Done",
                           .textColor = any ? colors::white : theme::darkTextColor(),
                           .font = theme::semiBold(16),
                           .height = 50,
                           .action = [self] { self.done(); }})
               .disabled(!any)
               .background(any ? theme::mainColor() : colors::clear)
               .frame(100, std::nullopt)
               .clipShape(RoundedRectangle(25))
               .overlay(outline(RoundedRectangle(25), any ? theme::mainColor() : theme::darkTextColor(), 1))
               .accessibilityIdentifier("cuisines.done")})
          .frame({.height = 60})
          .padding(Horizontal, 10);
  return VStack({.alignment = Center},
                {HStack({.alignment = Center},
                        {TextX{.text = "All Cuisines", .textColor = theme::textColor(), .font = theme::semiBold(24)},
                         Spacer(),
                         AnyView(RoundedButton{.imageName = {"ic_close"},
                                               .backgroundColor = theme::backgroundColor(),
                                               .size = 42,
                                               .buttonPressed = [mode] { mode.dismiss(); }})
                             .accessibilityIdentifier("cuisines.close")})
                     .padding(10),
                 ScrollView(
                     ScrollOptions{.showsIndicators = false},
                     VStack({.alignment = Center, .spacing = 24},
                            {AnyView(SearchViews(searchText.binding(), "Search for Cuisines", theme::regular(14), {},
                                                 false, [] {}))
                                 .padding(2),
                             LazyVGrid(columns, {.alignment = Center}, chips)})
                         .frame({.maxWidth = kInfinity, .maxHeight = kInfinity, .alignment = alignment::topTrailing})
                         .padding(Horizontal, 10)
                         .padding(Bottom, 80))})
      .overlay(bar, alignment::bottom)
      .background(colors::white)
      .accessibilityIdentifier("CategoryListView");
}

}  // namespace yumbora
