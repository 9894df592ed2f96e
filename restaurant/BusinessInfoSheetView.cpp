/*
 * Shows a restaurant's details on one scrolling sheet: reviews, hygiene rating, map, cuisines and
 * weekly opening times. The constructor fills the state from the records it is given; once the
 * sheet appears, the cuisine names and weekday rows are worked out, and body() draws from that
 * state. The tabs and the swipe both go through chooseDelivery, which keeps the page number, the
 * offset and the chosen set in step and refills the one set of rows. Helpers check the coordinate
 * and cuisine texts, so that unusable text costs a pin or a name and not the sheet.
 */
#include "restaurant/BusinessInfoSheetView.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "app/Page.h"
#include "app/ScreenDirectory.h"
#include "network/AppConstants.h"
#include "network/ProductWebSite.h"
#include "network/StoredValues.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/Text.h"
#include "platform/maps/MapView.h"
#include "platform/services/ExternalOpener.h"
#include "platform/ui/uikit/Screen.h"
#include "platform/web/WebView.h"
#include "ui/Buttons.h"
#include "ui/StarsRatingView.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

namespace {

constexpr double kInfoMapHeight = 180;
constexpr double kInfoReviewCardWidth = 250;
// A drag across the weekday pages farther than this turns the page.
constexpr double kInfoSwipeDistance = 10;

AnyView infoHeading(const std::string& title) {
  return AnyView(TextX{.text = title, .textColor = theme::textColor(), .font = theme::semiBold(18)});
}

// Reads one coordinate from text, ignoring blanks around it; text that does not parse gives
// nullopt.
std::optional<double> infoCoordinate(const std::string& text) {
  auto value = platform::foundation::parseDouble(platform::foundation::text::trimmingWhitespaceAndNewlines(text));
  // NaN has to be stopped here: it compares false with every limit, so the range test in
  // infoRestaurantCoordinate would let it through.
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::optional<platform::maps::Coordinate> infoRestaurantCoordinate(const RestaurantDetailModel& restaurant) {
  auto lat = infoCoordinate(restaurant.latitude);
  auto lng = infoCoordinate(restaurant.longlitude);
  // A position needs both halves, and the limits themselves are allowed: a latitude of 90 passes,
  // 90.5 gives nullopt. Callers then fall back to a default region, leave out the pin or leave the
  // destination empty.
  if (!lat || !lng || std::abs(*lat) > 90 || std::abs(*lng) > 180) return std::nullopt;
  return platform::maps::Coordinate{*lat, *lng};
}

// Percent-encodes a query value byte by byte, so a character of several UTF-8 bytes becomes
// several escapes: "é" turns into "%C3%A9" and a space into "%20".
std::string infoQueryValue(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    // A plain char may be negative, which std::isalnum does not accept and which would make a
    // wrong index into kHex below.
    auto u = static_cast<unsigned char>(c);
    // The test against 0x80 keeps out bytes that some locales count as letters. The comma stays as
    // it is, so a pair from infoPair remains "latitude,longitude".
    if ((std::isalnum(u) && u < 0x80) || c == '-' || c == '.' || c == '_' || c == '~' || c == ',') {
      out += c;
    } else {
      out += '%';
      // The high four bits come first, then the low four: "&" is 0x26 and gives "%26", so an
      // ampersand in an address cannot end the parameter.
      out += kHex[u >> 4];
      out += kHex[u & 0xF];
    }
  }
  return out;
}

std::string infoPair(double latitude, double longitude) {
  using platform::foundation::doubleText;
  using platform::foundation::WholeNumberStyle;
  return doubleText(latitude, WholeNumberStyle::PointZero) + "," + doubleText(longitude, WholeNumberStyle::PointZero);
}

// Formats a list for the log lines below: the items 1 and 4 give "[1, 4]", or with quotes "["1",
// "4"]", and an empty list gives "[]". Quotes inside an item are not escaped.
std::string listText(const std::vector<std::string>& items, bool quoted) {
  std::string text = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) text += ", ";
    text += quoted ? "\"" + items[i] + "\"" : items[i];
  }
  return text + "]";
}

std::string joinedCuisines(const std::vector<std::string>& names) {
  std::string text;
  // The separator depends on the text so far, so none leads the line: Thai and Indian give "Thai,
  // Indian".
  for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// A rounded outline drawn over a box; touches pass through it to the box's controls.
AnyView outline(const Color& color, double lineWidth) {
  return RoundedRectangle(8, CornerStyle::Continuous).stroke(color, lineWidth).allowsHitTesting(false);
}

bool isWebAddress(const std::string& text) { return text.starts_with("https://") || text.starts_with("http://"); }

}  // namespace

// Turns a comma-separated list of cuisine ids into names. The result follows the order of `known`,
// not of the text: with "3, x, 5, 3" and a known list of 5 Thai and 3 Indian, it is Thai, Indian.
// The repeated 3 adds nothing, and ids missing from `known` are dropped without an error.
std::vector<std::string> cuisineNamesOf(const std::string& restaurantCuisine, const std::vector<CuisineModel>& known) {
  std::vector<std::int64_t> ids;
  for (const auto& piece : platform::foundation::text::split(restaurantCuisine, ",")) {
    auto trimmed = platform::foundation::text::trimmingWhitespaceAndNewlines(piece);
    if (trimmed.empty()) continue;
    std::int64_t id = 0;
    const char* begin = trimmed.data();
    const char* end = begin + trimmed.size();
    // One sign at most: from_chars takes a minus itself, so a plus is stepped over only before a digit.
    if (*begin == '+' && end - begin > 1 && begin[1] >= '0' && begin[1] <= '9') ++begin;
    auto [at, error] = std::from_chars(begin, end, id);
    // from_chars stops quietly at the first character it cannot use, so "12a" would count as 12
    // without the test that the whole piece was read. A number too large for 64 bits sets the
    // error and is skipped as well.
    if (error == std::errc() && at == end && begin != end) ids.push_back(id);
  }
  std::vector<std::string> idTexts;
  for (auto id : ids) idTexts.push_back(std::to_string(id));
  platform::foundation::logLine("CuisinedId:--- " + listText(idTexts, false));
  std::vector<std::string> names;
  for (const auto& cuisine : known)
    if (std::find(ids.begin(), ids.end(), cuisine.id) != ids.end()) names.push_back(cuisine.name);
  platform::foundation::logLine("CuisinesName:---" + listText(names, true));
  return names;
}

// Builds the maps address, with a start only if the stored address has usable coordinates. The
// restaurant's written address is preferred as the destination: "1 High St" gives
// "daddr=1%20High%20St". Its coordinates serve only when that text is blank, and with neither,
// daddr stays empty.
std::string restaurantDirectionsAddress(const std::string& mapsSite, const RestaurantDetailModel& restaurant) {
  std::string address = "http://" + mapsSite + "/?";
  if (auto chosen = StoredValues::selectedAddress()) {
    auto lat = infoCoordinate(chosen->latitude);
    auto lng = infoCoordinate(chosen->longitude);
    // Exactly 0,0 is taken as a position that was not filled in. A single zero is kept, since a
    // place on the Greenwich meridian has longitude 0.
    if (lat && lng && !(*lat == 0 && *lng == 0)) address += "saddr=" + infoQueryValue(infoPair(*lat, *lng)) + "&";
  }
  std::string destination = platform::foundation::text::trimmingWhitespaceAndNewlines(restaurant.address);
  if (destination.empty())
    if (auto at = infoRestaurantCoordinate(restaurant)) destination = infoPair(at->latitude, at->longitude);
  return address + "daddr=" + infoQueryValue(destination);
}

// The restaurant is copied into its state and not moved, because the region is worked out from the
// same parameter. Without usable coordinates the map centres on the fixed position given here, and
// locationSection adds no pin. Page 1 and offset 0 are the values chooseDelivery sets for
// delivery. Cuisine names and opening times stay empty until onSheetAppear.
BusinessInfoSheetView::BusinessInfoSheetView(RestaurantDetailModel restaurant, std::vector<ReviewModel> reviews,
                                             std::vector<CuisineModel> cuisines, std::string reviewsLoadFailure)
    : isNavigationAllReviews(false),
      restanrantData(restaurant),
      arrReivews(std::move(reviews)),
      reviewsLoadFailure(std::move(reviewsLoadFailure)),
      cuisinesList(std::vector<std::string>{}),
      arrCusiness(std::move(cuisines)),
      isLoading(false),
      index(1),
      offset(0.0),
      rows(OpeningTimeRows::empty(theme::mainColor())),
      region(platform::maps::CoordinateRegion{
          infoRestaurantCoordinate(restaurant).value_or(platform::maps::Coordinate{53.8008, -1.5491}), {0.01, 0.01}}),
      width(uikit::Screen::main().bounds.width()) {}

// Fills what the constructor left empty. Both steps replace their state and do not append, so a
// second appearance does not double the names or hours. The method can be const because the State
// members are set through a const view.
void BusinessInfoSheetView::onSheetAppear() const {
  cuisinesList.set(cuisineNamesOf(restanrantData.get().restaurantcuisine, arrCusiness));
  setOpeningTimes();
}

// Reads isDeliver to pick the week, so a caller that changes the choice must store it first.
void BusinessInfoSheetView::setOpeningTimes() const {
  if (isDeliver.get())
    setDeliveryTimes();
  else
    setCollectionTimes();
}

void BusinessInfoSheetView::setDeliveryTimes() const {
  // The week is filled into a copy and stored with one set(), so the rows change as a whole.
  // Today's name is asked for on each refill, so switching tabs after midnight uses the new day.
  auto filled = rows.get();
  filled.fill(deliveryWeek(restanrantData.get()), todaysWeekdayName());
  rows.set(filled);
}

void BusinessInfoSheetView::setCollectionTimes() const {
  // The same rows are reused for collection, so this overwrites the delivery hours; switching back
  // works them out again from the restaurant record.
  auto filled = rows.get();
  filled.fill(collectionWeek(restanrantData.get().pickTimeList), todaysWeekdayName());
  rows.set(filled);
}

// The single place where the set of hours changes, used by the tabs and by swipe(). Delivery is
// page 1 at offset 0; collection is page 2 at minus one width, so -390 on a screen 390 wide.
void BusinessInfoSheetView::chooseDelivery(bool deliver) const {
  index.set(deliver ? 1 : 2);
  offset.set(deliver ? 0.0 : -width);
  // Choosing the set already shown ends here, which spares a refill; the page and offset above
  // have been set again by then.
  if (isDeliver.get() == deliver) return;
  isDeliver.set(deliver);
  setOpeningTimes();
}

// Turns at most one page and does not wrap round. On page 1 a drag of -11 leads to page 2, while
// -10 is too short and a drag to the right changes nothing. The two tests cannot both hold, as
// they need opposite signs.
void BusinessInfoSheetView::swipe(double translationX) const {
  auto page = index.get();
  if (translationX < -kInfoSwipeDistance && page != 2) ++page;
  if (translationX > kInfoSwipeDistance && page != 1) --page;
  // Called even if the page has not turned; chooseDelivery then returns before refilling the rows.
  chooseDelivery(page == 1);
}

// The inner frame sizes the icon at 15, the outer one makes the 35 by 35 area that the capsule
// fills, which comes out as a circle. Template rendering lets the icon take the white foreground
// colour.
AnyView BusinessInfoSheetView::titleBar() const {
  auto dismiss = presentationMode.get();
  return HStack(
      {Spacer(),
       AnyView(TextX{.text = "Business Information", .textColor = theme::textColor(), .font = theme::bold(20)}),
       Spacer(),
       Button(Image("ic_close")
                  .resizable()
                  .renderingMode(RenderingMode::Template)
                  .foregroundColor(colors::white)
                  .frame(15, 15)
                  .frame(35, 35)
                  .background(Capsule().fill(colors::secondary)),
              [dismiss] { dismiss(); })
           .accessibilityIdentifier("info.close")});
}

// Stacks the average, then the review cards or the reason they failed to load, then the link to
// all reviews. The link is there even without cards.
AnyView BusinessInfoSheetView::reviewsSection() const {
  const auto& restaurant = restanrantData.get();
  const auto& reviews = arrReivews.get();
  std::vector<AnyView> cards;
  for (const auto& review : reviews) {
    // A review may lack a name of its own; the one in its user data is used then, and the line is
    // blank if both are empty.
    std::string name = review.firstName.empty() ? review.userData.firstName : review.firstName;
    cards.push_back(
        VStack({.alignment = Leading, .spacing = 6},
               {AnyView(TextX{.text = name, .textColor = theme::textColor(), .font = theme::semiBold(15)}),
                AnyView(StarsRatingView(Binding<double>::constant(double(review.rating)), false, theme::mainColor())),
                AnyView(Text(review.message).font(theme::medium(14)).foregroundColor(theme::textColor())).lineLimit(3)})
            .padding(10)
            .frame({.width = kInfoReviewCardWidth, .alignment = alignment::topLeading})
            .background(colors::white)
            .overlay(outline(theme::darkTextColor().opacity(0.3), 1))
            .accessibilityIdentifier("info.review." + std::to_string(review.id)));
  }
  // The button's action keeps its own copy of this state holder; setting it to true opens the
  // full-screen cover attached in body().
  auto allReviews = isNavigationAllReviews;
  // The figure is rounded to one decimal, so 4.67 reads "4.7", while the stars receive the
  // unrounded average.
  std::vector<AnyView> box{HStack(
      {.alignment = Center, .spacing = 8},
      {AnyView(TextX{.text = platform::foundation::format("%.1f", restaurant.averageRating),
                     .textColor = theme::textColor(),
                     .font = theme::bold(28)})
           .accessibilityIdentifier("info.rating"),
       VStack({.alignment = Leading, .spacing = 4},
              {AnyView(StarsRatingView(Binding<double>::constant(restaurant.averageRating), false, theme::mainColor())),
               AnyView(TextX{.text = std::to_string(restaurant.totalReviews) + " Reviews",
                             .textColor = theme::darkTextColor(),
                             .font = theme::medium(14)})}),
       Spacer()})};
  // The failure text appears only if there are no cards. A restaurant without reviews and without
  // a failure gets neither row.
  if (cards.empty() && !reviewsLoadFailure.empty())
    box.push_back(
        AnyView(TextX{.text = reviewsLoadFailure, .textColor = theme::darkTextColor(), .font = theme::medium(14)})
            .accessibilityIdentifier("info.reviewsFailed"));
  if (!cards.empty())
    box.push_back(ScrollView(ScrollOptions{.axes = ScrollAxes::Horizontal, .showsIndicators = false},
                             HStack({.spacing = 10}, std::move(cards))));
  box.push_back(HStack({Spacer(), AnyView(ButtonTextX{.text = "See all reviews",
                                                      .textColor = theme::mainColor(),
                                                      .font = theme::semiBold(15),
                                                      .showUnderLine = true,
                                                      .action = [allReviews] { allReviews.set(true); }})
                                      .frame({.height = 30})
                                      .accessibilityIdentifier("info.allReviews")}));
  return Group({infoHeading("Reviews"), VStack({.alignment = Leading, .spacing = 10}, std::move(box))
                                            .frame({.maxWidth = kInfinity, .alignment = alignment::topLeading})
                                            .padding(10)
                                            .overlay(outline(theme::darkTextColor().opacity(0.7), 2))});
}

// The rating field holds either a web address or plain wording, and the section shows a small page
// or a line of text accordingly. body() calls this only when the field is not empty.
AnyView BusinessInfoSheetView::hygieneSection() const {
  const auto& rating = restanrantData.get().foodRating;
  AnyView content;
  if (isWebAddress(rating)) {
    // Interaction is switched off here and touches are blocked again on the view, so the page acts
    // as a picture of the rating and its links cannot be followed.
    platform::web::WebViewOptions options{
        .policy = {{ProductWebSite::url(), AppConstants::serviceRoot()}},
        .interactionEnabled = false,
    };
    content = AnyView(platform::web::WebView(rating, "", isLoading.binding(), options))
                  .allowsHitTesting(false)
                  .frame(200, 120)
                  .clipped()
                  .accessibilityIdentifier("info.hygiene.page");
  } else {
    content = AnyView(TextX{.text = rating, .textColor = theme::textColor(), .font = theme::medium(15)})
                  .accessibilityIdentifier("info.hygiene.text");
  }
  return Group({infoHeading("Food Hygiene Rating"), content});
}

AnyView BusinessInfoSheetView::locationSection() const {
  const auto restaurant = restanrantData.get();
  std::vector<platform::maps::MapAnnotation> pins;
  // With unusable coordinates the map is still drawn, without a pin. The region goes to it as a
  // binding, so the map can write its changes back into the state.
  if (auto at = infoRestaurantCoordinate(restaurant))
    pins.push_back({"restaurant", *at,
                    Image("ic_home_location")
                        .resizable()
                        .renderingMode(RenderingMode::Template)
                        .foregroundColor(theme::mainColor())
                        .frame(20, 25)});
  return Group({infoHeading("Location"),
                AnyView(platform::maps::Map(region.binding(), std::move(pins)))
                    .frame({.maxWidth = kInfinity})
                    .frame({.height = kInfoMapHeight})
                    .clipShape(RoundedRectangle(8, CornerStyle::Continuous))
                    .overlay(outline(theme::darkTextColor().opacity(0.3), 1))
                    .accessibilityIdentifier("info.map"),
                HStack({Spacer(), AnyView(ButtonTextX{.text = "Get Directions",
                                                      .textColor = theme::mainColor(),
                                                      .font = theme::semiBold(15),
                                                      .showUnderLine = true,
                                                      .action =
                                                          [restaurant] {
                                                            // The address is built at the tap and not while
                                                            // drawing, so the start is the address stored at
                                                            // that moment. The action holds its own copy of the
                                                            // restaurant for this.
                                                            auto& opener = platform::services::ExternalOpener::shared();
                                                            opener.open(restaurantDirectionsAddress(opener.mapsSite(),
                                                                                                    restaurant));
                                                          }})
                                      .frame({.height = 30})
                                      .accessibilityIdentifier("info.directions")})});
}

AnyView BusinessInfoSheetView::cuisinesSection() const {
  return Group({infoHeading("Cuisines"), AnyView(TextX{.text = joinedCuisines(cuisinesList.get()),
                                                       .textColor = theme::textColor(),
                                                       .font = theme::medium(15)})
                                             .accessibilityIdentifier("info.cuisines")});
}

// Draws one row per day from the shared rows. `name` does not select the hours, it only goes into
// the accessibility identifiers; the caller must pass the one that matches the set now in `rows`.
AnyView BusinessInfoSheetView::weekdayPage(const std::string& name) const {
  const auto& shown = rows.get();
  std::vector<AnyView> days;
  // Day names, hours and both colour lists are read with the same index, so each must have an
  // entry for every text.
  for (std::size_t i = 0; i < shown.texts.size(); ++i) {
    const std::string day = OpeningTimeRows::kDayNames[i];
    // The name in a column of its own; long hours wrap under each other at the right.
    days.push_back(HStack({.alignment = Top, .spacing = 8},
                          {AnyView(Text(day).font(theme::medium(15)).foregroundColor(shown.titleColors[i]))
                               .frame({.width = 95, .alignment = alignment::leading}),
                           AnyView(TextX{.text = shown.texts[i],
                                         .textColor = shown.timeColors[i],
                                         .alignment = TextAlignment::Trailing,
                                         .font = theme::medium(15),
                                         .keptTogether = openingTimeRanges(shown.texts[i])})
                               .fixedSize(false, true)
                               .frame({.maxWidth = kInfinity, .alignment = alignment::trailing})
                               .accessibilityIdentifier("info." + name + ".time." + day)}));
  }
  // The trailing padding lies inside the fixed frame: at a width of 390 the page takes 370, which
  // leaves 350 for the rows.
  return VStack({.alignment = Leading, .spacing = 10}, std::move(days))
      .padding(Trailing, 20)
      .frame({.width = width - 20});
}

AnyView BusinessInfoSheetView::openingTimesSection() const {
  const bool deliver = isDeliver.get();
  // The tab and swipe actions run after this method has returned, so they hold a copy of the view
  // instead of `this`. They rely on copied State members reaching the same stored values.
  const auto self = *this;
  // The underline is present in both tabs and merely clear in the one not chosen, so the labels
  // keep their height when the choice changes.
  auto tab = [self, deliver](const std::string& title, bool forDelivery) {
    bool chosen = forDelivery == deliver;
    return VStack({.spacing = 4},
                  {AnyView(ButtonTextX{.text = title,
                                       .textColor = chosen ? theme::mainColor() : theme::darkTextColor(),
                                       .font = theme::semiBold(16),
                                       .action = [self, forDelivery] { self.chooseDelivery(forDelivery); }})
                       .accessibilityIdentifier(forDelivery ? "info.delivery" : "info.collection"),
                   AnyView(Rectangle().fill(chosen ? theme::mainColor() : colors::clear)).frame({.height = 2})})
        .frame({.maxWidth = kInfinity});
  };
  AnyView switcher = HStack({tab("Delivery", true), tab("Collection", false)}).padding(Bottom, 10);
  // One page of rows, the chosen set's; a swipe across it turns to the other set as the switch does.
  AnyView pages = weekdayPage(deliver ? "delivery" : "collection")
                      .frame({.width = width - 20, .alignment = alignment::leading})
                      .contentShape(Rectangle())
                      .gesture(DragGesture().onEnded(std::function<void(const DragValue&)>(
                          [self](const DragValue& value) { self.swipe(value.translation.x); })))
                      .accessibilityIdentifier("info.weekdays");
  return Group({infoHeading("Opening Times"), switcher, pages});
}

// Collects the sections in order, then puts them in a scroll view below the title bar. The bar
// stays outside the scroll view, so the close button remains in reach however far the content is
// scrolled.
AnyView BusinessInfoSheetView::body() const {
  const auto& restaurant = restanrantData.get();
  std::vector<AnyView> sections{VStack({.alignment = Leading, .spacing = 16}, {reviewsSection()}), Divider()};
  // The hygiene section and its divider are added together, so an empty rating does not leave two
  // lines in a row.
  if (!restaurant.foodRating.empty()) {
    sections.push_back(VStack({.alignment = Leading, .spacing = 16}, {hygieneSection()})
                           .frame({.maxWidth = kInfinity, .alignment = alignment::leading}));
    sections.push_back(Divider());
  }
  sections.push_back(VStack({.alignment = Leading, .spacing = 16}, {locationSection()})
                         .frame({.maxWidth = kInfinity, .alignment = alignment::leading}));
  sections.push_back(Divider());
  // The names are empty until onSheetAppear has run, and remain so if no id is known; the heading
  // is then left out too.
  if (!cuisinesList.get().empty())
    sections.push_back(VStack({.alignment = Leading, .spacing = 16}, {cuisinesSection()}));
  sections.push_back(Divider());
  sections.push_back(VStack({.alignment = Leading, .spacing = 16}, {openingTimesSection()}));
  sections.push_back(Spacer(0));

  const auto self = *this;
  // Copied for the cover's closure, which builds the page of all reviews later, when the flag is
  // raised. The failure text goes along, so that page receives the reason as well.
  auto reviews = arrReivews.get();
  auto failure = reviewsLoadFailure;
  return VStack({titleBar().padding(Top, 5).padding(),
                 ScrollView(ScrollOptions{.showsIndicators = true},
                            VStack({.alignment = Leading, .spacing = 20}, std::move(sections))
                                .padding(Horizontal, kStandardPadding)
                                .padding(Bottom, 400))
                     .accessibilityIdentifier("info.content")})
      .onAppear([self] { self.onSheetAppear(); })
      .fullScreenCover(
          isNavigationAllReviews.binding(),
          [reviews, failure] { return ScreenDirectory::shared().make(Page::usersreviewsView(reviews, failure)); })
      .accessibilityIdentifier("BusinessInfoSheetView");
}

}  // namespace yumbora
