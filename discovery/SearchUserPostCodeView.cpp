/*
 * Searches the restaurants and cuisines given to the page, with no request of its own, and renders
 * one of three states. The text lives in the view model's tagText: the search field writes it, and
 * body reads it to filter both lists. Any match gives result rows; otherwise empty text gives
 * recent searches and cuisine chips, and other text gives the nothing-found view. Tapping a result
 * fills the model's tag fields, records a tag with addTag and then pushes a page, while tapping a
 * recent search or a cuisine chip pushes a page without adding a tag.
 */
#include "discovery/SearchUserPostCodeView.h"

#include "discovery/CuisinesRowView.h"
#include "discovery/DiscoveryStyle.h"
#include "models/RestaurantFilters.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/Url.h"
#include "platform/ui/UI.h"
#include "platform/ui/remote/RemoteImage.h"
#include "ui/Chip.h"
#include "ui/HeaderView.h"
#include "ui/NotFoundView.h"
#include "ui/SearchViews.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;
using namespace discovery_style;

namespace {

// An address that does not parse as a URL gets the bundled placeholder instead. Both kinds become
// an AnyView first, so the same 50 by 50 circle applies to either.
AnyView rowImage(const std::string& address) {
  AnyView picture = platform::foundation::Url::parse(address) ? AnyView(remote::RemoteImage(address).resizable())
                                                              : AnyView(Image("no_preview1").resizable());
  return picture.frame(50, 50).clipShape(Circle());
}

// Shared by restaurant and cuisine rows, which differ only in the second line: the rating text for
// one, the word "Cuisine" for the other. The trailing Spacer pushes the content to the leading
// edge.
AnyView resultRow(const std::string& image, const std::string& title, const std::string& line) {
  return HStack({.alignment = Center},
                {rowImage(image),
                 VStack({.alignment = Leading, .spacing = 5},
                        {TextX{.text = title, .textColor = theme::textColor(), .font = theme::medium(18)},
                         TextX{.text = line, .textColor = theme::darkTextColor(), .font = theme::medium(16)}}),
                 Spacer()});
}

}  // namespace

// Keeps the order of the input and copies the matches, so the result does not depend on the source
// list staying alive. The search text goes to nameMatches as typed.
std::vector<RestaurantDetailModel> restaurantsMatching(const std::vector<RestaurantDetailModel>& restaurants,
                                                       const std::string& searchText) {
  std::vector<RestaurantDetailModel> found;
  for (const auto& restaurant : restaurants)
    if (nameMatches(restaurant.restaurantName, searchText)) found.push_back(restaurant);
  return found;
}

// The same filter over cuisine names; body runs both with one text, so the two result groups
// answer the same search.
std::vector<CuisineModel> cuisinesNamed(const std::vector<CuisineModel>& cuisines, const std::string& searchText) {
  std::vector<CuisineModel> found;
  for (const auto& cuisine : cuisines)
    if (nameMatches(cuisine.name, searchText)) found.push_back(cuisine);
  return found;
}

std::string ratingLine(const RestaurantDetailModel& restaurant) {
  return "Rated " + platform::foundation::doubleText(restaurant.averageRating) + " with " +
         std::to_string(restaurant.totalReviews) + " reviews";
}

// Works out the matches afresh on each call and keeps no result list between calls. The tap
// handlers capture the model, the coordinator and copies of the data rather than this view, so
// they do not depend on the view object that created them.
AnyView SearchUserPostCodeView::body() const {
  auto model = viewModel.object();
  auto navigation = coordinators.object();
  // The full cuisine list, not the filtered one: the restaurant handlers pass it on to the menu
  // page whatever the search text is.
  const auto cuisines = arrCuisiness;
  const std::string text = model->tagText.get();
  const auto restaurants = restaurantsMatching(arrRestaurant, text);
  const auto cuisineRows = cuisinesNamed(arrCuisiness, text);

  // The one route to a cuisine's restaurant list, used by result rows, recent searches and the
  // popular chips.
  auto openCuisine = [navigation](const CuisineModel& cuisine) {
    navigation->push(Page::restaurantsListView(cuisine.name, false, cuisine));
  };
  AnyView results;
  // One non-empty group is enough. With two restaurants and no cuisine found, the results show two
  // rows and an empty cuisine stack.
  if (!restaurants.empty() || !cuisineRows.empty()) {
    std::vector<AnyView> restaurantRows, cuisineList;
    // The first promotion supplies the picture; the empty check has to come before index 0 is
    // read.
    for (const auto& r : restaurants)
      restaurantRows.push_back(AnyView(resultRow(r.arrPromotionList.empty() ? "" : r.arrPromotionList[0].imageUrl,
                                                 r.restaurantName, ratingLine(r)))
                                   .contentShape(Rectangle())
                                   .onTapGesture([model, navigation, r, cuisines] {
                                     // The field's binding reads tagText, so this also replaces
                                     // the typed text with the full restaurant name.
                                     model->tagText = r.restaurantName;
                                     model->tagId = r.id;
                                     model->tagDistance = distanceText(r.distance);
                                     model->tagDeliveryCharge = r.deliveryCharges;
                                     // addTag receives only the kind, so the name, id, distance
                                     // and delivery charge must be stored in the model before this
                                     // call.
                                     model->addTag(TagKind::restaurant);
                                     navigation->push(Page::exploremenu({.id = r.id,
                                                                         .distance = distanceText(r.distance),
                                                                         .deliveryCharge = r.deliveryCharges,
                                                                         .arrCusiness = cuisines,
                                                                         .isFromLoadMore = false}));
                                   })
                                   .accessibilityIdentifier("search.restaurant." + std::to_string(r.id))
                                   .id(r.id));
    for (const auto& c : cuisineRows)
      cuisineList.push_back(AnyView(resultRow(c.image, c.name, "Cuisine"))
                                .contentShape(Rectangle())
                                .onTapGesture([model, c, openCuisine] {
                                  // As with restaurants, the tag's name and id are set before
                                  // addTag. The handler then opens the list with the complete
                                  // cuisine record, including its image.
                                  model->tagText = c.name;
                                  model->tagId = c.id;
                                  model->addTag(TagKind::cuisine);
                                  openCuisine(c);
                                })
                                .accessibilityIdentifier("search.cuisine." + std::to_string(c.id))
                                .id(c.id));
    results = VStack({.alignment = Leading},
                     {VStack({.alignment = Leading}, restaurantRows), VStack({.alignment = Leading}, cuisineList)});
  } else if (text.empty()) {
    std::vector<AnyView> idle;
    // Without recent tags the heading is left out too, so the idle state begins with the popular
    // cuisines.
    if (!model->tags.get().empty()) {
      std::vector<AnyView> rows;
      const auto& all = model->rows.get();
      // Shows at most two rows of chips: with five rows in the model, i takes 0 and 1 and the
      // other three stay hidden. The size check covers a model with one row or none.
      for (std::size_t i = 0; i < all.size() && i < 2; ++i) {
        std::vector<AnyView> chips;
        for (const auto& tag : all[i]) {
          // Selection shows only through the chip's outline, since both its fill and its selected
          // fill are clear.
          const bool outlined = tag.id == model->selectionTag.get();
          chips.push_back(
              AnyView(
                  Chip{.label = AnyView(TextX{.text = tag.name, .textColor = colors::black, .font = theme::regular(14)})
                                    .padding(EdgeInsets{10, 20, 10, 20}),
                       .isSelected = outlined,
                       .fill = colors::clear,
                       .selectedFill = colors::clear})
                  .contentShape(Rectangle())
                  .onTapGesture([model, navigation, tag, cuisines, openCuisine] {
                    // Marks the tapped chip; onAppear below sets selectionTag back to 0 when the
                    // page appears.
                    model->selectionTag = tag.id;
                    // The tag's kind decides the destination. A cuisine is rebuilt from the tag's
                    // id and name with no image, whereas a restaurant reuses the distance and
                    // delivery charge kept in the tag, so neither needs a lookup in the lists
                    // handed in.
                    if (tag.kind == TagKind::cuisine)
                      openCuisine(CuisineModel{tag.id, tag.name, ""});
                    else
                      navigation->push(Page::exploremenu({.id = tag.id,
                                                          .distance = tag.distance,
                                                          .deliveryCharge = tag.deliverCharge,
                                                          .arrCusiness = cuisines,
                                                          .isFromLoadMore = false}));
                  })
                  .frame(std::nullopt, 40)
                  .padding(1)
                  .accessibilityIdentifier("search.recent." + tag.name)
                  .id(tag.name));
        }
        // The row index serves as the row's identity, while the chips inside are identified by tag
        // name.
        rows.push_back(AnyView(HStack({.alignment = Center, .spacing = 10}, chips)).padding(Bottom, 3).id(long(i)));
      }
      idle.push_back(
          VStack({.alignment = Leading, .spacing = 24},
                 {TextX{.text = "Your Recent Searches", .textColor = colors::black, .font = theme::medium(16)},
                  VStack({.alignment = Leading, .spacing = 4}, rows)}));
    }
    std::vector<AnyView> chips;
    // Goes through the whole list, as this branch is reached only with empty text. The chips are
    // never drawn as selected because a tap leaves for another page at once.
    for (const auto& c : arrCuisiness)
      chips.push_back(AnyView(CuisinesRowView{.items = c,
                                              .isSelected = false,
                                              .onTapped = [c, openCuisine] { openCuisine(c); },
                                              .identifierPrefix = "search.chip."})
                          .id(c.id));
    idle.push_back(
        VStack({.alignment = Leading},
               {TextX{.text = "Popular Cuisines", .textColor = theme::textColor(), .font = theme::medium(16)},
                ScrollView(ScrollOptions{.axes = ScrollAxes::Horizontal, .showsIndicators = false},
                           HStack({.alignment = Center, .spacing = 16}, chips))
                    .frame({.height = 104})
                    .padding(Horizontal, 10)}));
    // Holds one or two sections: recent searches when there are tags, and popular cuisines
    // regardless.
    results = VStack({.alignment = Leading, .spacing = 24}, idle).accessibilityIdentifier("search.idle");
  } else {
    // Reached only when the text is not empty and neither list matched. It fills the available
    // space, which centres the message.
    results = AnyView(NotFoundView({"ic_notAvailablerestaurant"}, "Oops! nothing found", theme::fredoka(18),
                                   "Try another search or explore our featured options."))
                  .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
                  .padding()
                  .accessibilityIdentifier("search.nothing");
  }
  auto mode = presentationMode.get();
  // Reads and writes the model directly, so typed text and a name stored by a tapped row share one
  // value, and the next run of body filters by it.
  Binding<std::string> field([model] { return model->tagText.get(); },
                             [model](std::string t) { model->tagText = std::move(t); });
  // The page is opened to type a search: the field has the focus from the start.
  SearchViews search(field, "Search for Restaurants, Cuisines", theme::regular(14), {}, false, [] {});
  search.focusedWhenShown = true;
  // The header and field stay outside the ScrollView, so they remain in place while results
  // scroll; the bottom padding of 50 leaves room after the last row.
  return VStack({.alignment = Leading, .spacing = 24},
                {HeaderView(HeaderTypes::normal, "Search", [mode] { mode.dismiss(); }),
                 AnyView(std::move(search)).accessibilityIdentifier("search.field"),
                 ScrollView(VStack({.alignment = Leading, .spacing = 16}, {results}).padding(Bottom, 50))})
      .onAppear([model] { model->selectionTag = 0; })
      .frame({.maxWidth = kInfinity, .maxHeight = kInfinity, .alignment = alignment::top})
      .padding(Horizontal, 10)
      .navigationBarBackButtonHidden(true)
      .accessibilityIdentifier("SearchUserPostCodeView");
}

}  // namespace yumbora
