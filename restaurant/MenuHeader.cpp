/*
 * Draws the top of the menu screen in two forms: the tall cover with the logo row below it, and a
 * compact bar for when the cover is scrolled away. During layout the cover reports its top edge
 * through a preference key private to this code; onMenuCoverMoved hands that number to the caller,
 * and menuTopBarShows turns it into the choice of showing the compact bar. Nothing here keeps
 * state: the favourite flag, the status and the inset come in with each build, and taps go out
 * through MenuHeaderActions.
 */
#include "restaurant/MenuHeader.h"

#include "platform/foundation/Text.h"
#include "platform/ui/remote/RemoteImage.h"
#include "ui/Buttons.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

namespace {

// Compared with the cover's top edge, which turns negative as the content scrolls up. The cover is
// 300 points high, so at -400 its lower edge is already 100 points above the screen.
constexpr double kMenuTopBarThreshold = -400;
// The row is laid out right below the 300-point cover and drawn 67 points higher, at 233. The
// 80-point logo disc then ends at 313, 13 points below the cover's edge, while the 35-point
// button, aligned to the top, ends at 268 and lies wholly on the cover.
constexpr double kMenuLogoRowLift = 67;

// Carries the cover's top edge up the view tree to onMenuCoverMoved. A later value replaces an
// earlier one, which suits a screen with a single cover. The default of 0 stands for a cover at
// rest, for which menuTopBarShows is false.
struct MenuCoverTopKey {
  using Value = double;
  static Value defaultValue() { return 0; }
  static void reduce(Value& value, const Value& next) { value = next; }
};

// The cover's heart is drawn as a template (brand colour or white); the compact bar's in the images' own colours.
AnyView menuHeart(const RestaurantDetailModel& restaurant, bool compact) {
  // A value other than 1 counts as not a favourite.
  bool on = restaurant.isFavourite == 1;
  Image image(on ? "ic_Likeactive" : "ic_likedark");
  if (compact) return AnyView(image.resizable()).frame(20, 20);
  return AnyView(image.renderingMode(RenderingMode::Template)).foregroundColor(on ? theme::mainColor() : colors::white);
}

AnyView menuSearchIcon(Color color, double side) {
  return AnyView(Image("ic_searchicon").resizable().renderingMode(RenderingMode::Template))
      .foregroundColor(color)
      .frame(side, side);
}

AnyView menuCoverBar(const RestaurantDetailModel& restaurant, const MenuHeaderActions& actions, double topInset) {
  // The identifier names the state, so it changes with the flag, and a lookup has to allow for
  // both forms.
  const char* heart = restaurant.isFavourite == 1 ? "menu.favourite.on" : "menu.favourite.off";
  // The 50-point height is set before the top padding, so the margin is added to it: with an inset
  // of 47 the bar runs from 52 to 102.
  return HStack(
             {AnyView(RoundedButton{.imageName = {"ic_leftArrow"},
                                    .backgroundColor = theme::backgroundColor(),
                                    .size = 38,
                                    .buttonPressed = actions.back})
                  .accessibilityIdentifier("menu.back"),
              Spacer(),
              HStack({.spacing = 16},
                     {AnyView(Button(menuHeart(restaurant, false), actions.favourite)).accessibilityIdentifier(heart),
                      AnyView(Button(menuSearchIcon(colors::white, 18), actions.search))
                          .accessibilityIdentifier("menu.search")})})
      .frame({.maxWidth = kInfinity})
      .frame(std::nullopt, 50)
      .padding(Top, menuTopBarMargin(topInset))
      .padding(Horizontal, 10);
}

AnyView menuCover(const RestaurantDetailModel& restaurant, const MenuHeaderActions& actions, double topInset) {
  // The closure holds its own copies, because layout may run it after the references passed to
  // this function are gone.
  return GeometryReader([restaurant, actions, topInset](const GeometryProxy& proxy) {
    double top = proxy.globalFrame.minY();
    AnyView picture = restaurant.arrPromotionList.empty()
                          ? AnyView(Image("ic_logo").resizable().renderingMode(RenderingMode::Template))
                                .foregroundColor(colors::gray)
                                .padding(Vertical, 100)
                                .padding(Horizontal, 80)
                          : AnyView(remote::RemoteImage(restaurant.arrPromotionList.front().imageUrl).resizable());
    // Pulled down past its start, the veil stays at the top of the screen and reaches the cover's lower edge.
    double pulled = std::max(0.0, top);
    auto badge = menuStatusBadgeText(restaurant);
    // Pulled down by 60, the veil is 360 high and drawn 60 higher, so it runs from 0 to 360, which
    // is where the cover, now starting at 60, ends. The bar and the badge are overlaid on the veil
    // before the offset and so move with it.
    AnyView veil =
        AnyView(Color(0, 0, 0, 0.4))
            .frame(proxy.size.width, kMenuCoverHeight + pulled)
            .overlay(menuCoverBar(restaurant, actions, topInset), alignment::topLeading)
            .overlay(
                AnyView(VStack({If(!badge.empty(),
                                   AnyView(TextX{.text = badge, .textColor = colors::white, .font = theme::medium(24)})
                                       .accessibilityIdentifier("menu.status"))}))
                    .frame(std::nullopt, 40),
                alignment::center)
            .offset(0, -pulled);
    AnyView layers = ZStack({.alignment = alignment::topLeading},
                            {picture.frame(proxy.size.width, kMenuCoverHeight).clipped(), veil});
    return preference<MenuCoverTopKey>(layers, top);
  });
}

AnyView menuLogoDisc(const RestaurantDetailModel& restaurant) {
  AnyView logo = restaurant.logo.empty()
                     ? AnyView(Image("ic_logo").resizable()).frame(50, 40)
                     : AnyView(remote::RemoteImage(restaurant.logo).resizable().scaledToFit()).frame(50, 50);
  return ZStack({logo})
      .frame(80, 80)
      .background(AnyView(Circle()).foregroundColor(colors::white))
      .shadow(Color(0, 0, 0, 0.2), 5)
      .accessibilityIdentifier("menu.logo");
}

AnyView menuReservationButton(const std::function<void()>& reserve) {
  return AnyView(Button(AnyView(TextX{.text = "Make a reservation",
                                      .textColor = theme::textColor(),
                                      .font = theme::semiBold(15)})
                            .frame({.maxWidth = kInfinity, .maxHeight = kInfinity}),
                        reserve))
      .frame(170, 35)
      .background(colors::white)
      .clipShape(Capsule())
      .accessibilityIdentifier("menu.reservation");
}

}  // namespace

bool menuTopBarShows(double coverTop) { return coverTop < kMenuTopBarThreshold; }

double menuTopBarMargin(double topSafeAreaInset) { return topSafeAreaInset == 0 ? 15 : topSafeAreaInset + 5; }

std::string menuStatusBadgeText(const RestaurantDetailModel& restaurant) {
  // Lower-casing makes the match ignore letter case. Any other status gives an empty text, and
  // menuCover then leaves the badge out.
  auto status = platform::foundation::text::lowercased(restaurant.currentStatus);
  if (status == "closed") return "Currently Closed";
  if (status == "preorder") return "Taking pre-orders";
  return "";
}

AnyView menuHeader(const RestaurantDetailModel& restaurant, const MenuHeaderActions& actions, double topSafeAreaInset) {
  AnyView logoRow =
      HStack({.alignment = Top}, {menuLogoDisc(restaurant), Spacer(), menuReservationButton(actions.reserve)})
          .padding(Horizontal, 10)
          .offset(0, -kMenuLogoRowLift);
  return VStack({.alignment = Leading, .spacing = 0},
                {menuCover(restaurant, actions, topSafeAreaInset).frame(std::nullopt, kMenuCoverHeight), logoRow});
}

AnyView menuTopBar(const RestaurantDetailModel& restaurant, const MenuHeaderActions& actions) {
  const char* heart = restaurant.isFavourite == 1 ? "menu.topBar.favourite.on" : "menu.topBar.favourite.off";
  return HStack({AnyView(RoundedButton{.imageName = {"ic_leftArrow"},
                                       .backgroundColor = theme::backgroundColor(),
                                       .size = 38,
                                       .buttonPressed = actions.back})
                     .accessibilityIdentifier("menu.topBar.back"),
                 Spacer(),
                 AnyView(TextX{.text = restaurant.restaurantName,
                               .textColor = theme::textColor(),
                               .font = theme::semiBold(20)})
                     .lineLimit(1)
                     .layoutPriority(1),
                 Spacer(),
                 HStack({.spacing = 16},
                        {AnyView(Button(menuHeart(restaurant, true), actions.favourite)).accessibilityIdentifier(heart),
                         AnyView(Button(menuSearchIcon(colors::black, 16), actions.search))
                             .padding(Trailing, 5)
                             .accessibilityIdentifier("menu.topBar.search")})})
      .padding(Vertical, 16)
      .padding(Horizontal, 10)
      .accessibilityIdentifier("menu.topBar");
}

// The view has to contain the cover built by menuHeader, since the key is set there. The key lives
// in the unnamed namespace, so other sources can listen to it only through this function.
AnyView onMenuCoverMoved(const AnyView& view, std::function<void(double)> moved) {
  return onPreferenceChange<MenuCoverTopKey>(view, std::move(moved));
}

}  // namespace yumbora
