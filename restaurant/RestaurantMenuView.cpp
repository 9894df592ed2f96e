#include "restaurant/RestaurantMenuView.h"

#include "app/ScreenDirectory.h"
#include "basket/CartManager.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/Text.h"
#include "platform/ui/remote/RemoteImage.h"
#include "restaurant/AddonsSheetView.h"
#include "restaurant/AllergiesInfoSheetView.h"
#include "restaurant/MenuItemRowView.h"
#include "restaurant/SearchMenuItemView.h"
#include "ui/TextX.h"

namespace yumbora {

using namespace platform::ui;

namespace {

Font menuFont(const char* weight, double size) { return Font::custom(std::string("Gilroy-") + weight, size); }

std::string menuStatusText(const RestaurantDetailModel& restaurant) {
  auto status = platform::foundation::text::lowercased(restaurant.currentStatus);
  if (status == "closed") return "Currently Closed";
  if (status == "preorder") return "Taking pre-orders";
  return "";
}

AnyView menuCover(const RestaurantDetailModel& restaurant, const std::function<void()>& back,
                  const std::function<void()>& search, const std::function<void()>& favourite) {
  AnyView picture =
      restaurant.arrPromotionList.empty()
          ? AnyView(Image("ic_logo")).frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
          : AnyView(remote::RemoteImage(restaurant.arrPromotionList.front().imageUrl).resizable().scaledToFill());
  auto status = menuStatusText(restaurant);
  AnyView veil = VStack(
      {HStack({Button(AnyView(Image("ic_back").renderingMode(RenderingMode::Template))
                          .foregroundColor(colors::white)
                          .frame(40, 40)
                          .background(Color(1, 1, 1, 0.3))
                          .clipShape(Circle()),
                      back)
                   .accessibilityIdentifier("menu.back"),
               Spacer(),
               Button(AnyView(Image(restaurant.isFavourite == 1 ? "ic_Likeactive" : "ic_likedark"))
                          .frame(22, 22)
                          .frame(40, 40)
                          .background(Color(1, 1, 1, 0.8))
                          .clipShape(Circle()),
                      favourite)
                   .accessibilityIdentifier(restaurant.isFavourite == 1 ? "menu.favourite.on" : "menu.favourite.off"),
               Button(AnyView(Image("ic_searchicon").renderingMode(RenderingMode::Template))
                          .foregroundColor(colors::white)
                          .frame(20, 20)
                          .frame(40, 40)
                          .background(Color(1, 1, 1, 0.3))
                          .clipShape(Circle()),
                      search)
                   .accessibilityIdentifier("menu.search")})
           .padding(Horizontal, 16)
           .padding(Top, 55),
       Spacer(),
       If(!status.empty(), AnyView(TextX{.text = status, .textColor = colors::white, .font = menuFont("Medium", 24)})
                               .accessibilityIdentifier("menu.status")),
       Spacer()});
  return ZStack({picture.frame(kDeviceWidth, 300).clipped(), AnyView(Color(0, 0, 0, 0.45)).frame(kDeviceWidth, 300),
                 veil.frame(kDeviceWidth, 300)})
      .frame(kDeviceWidth, 300);
}

AnyView menuInfoBlock(const RestaurantDetailModel& restaurant, const std::string& hours,
                      const std::vector<AllergiesCellData>& allergies) {
  std::vector<AnyView> icons;
  for (const auto& badge : allergies)
    icons.push_back(AnyView(Image(badge.imgName)).frame(22, 22).accessibilityIdentifier("menu.badge." + badge.imgName));
  AnyView badges = HStack({.spacing = 6}, icons);
  std::string rating = platform::foundation::doubleText(restaurant.averageRating) + " (" +
                       std::to_string(restaurant.totalReviews) + " reviews)";
  return VStack({.alignment = Leading, .spacing = 6},
                {AnyView(TextX{.text = restaurant.restaurantName,
                               .textColor = namedColor("TextColor"),
                               .font = menuFont("Bold", 24)})
                     .accessibilityIdentifier("menu.name"),
                 HStack({.spacing = 6},
                        {AnyView(Image("ic_fillStar")).frame(14, 14),
                         TextX{.text = rating, .textColor = namedColor("TextColor"), .font = menuFont("Medium", 14)}}),
                 If(!hours.empty(), AnyView(TextX{.text = "Today " + hours,
                                                  .textColor = namedColor("subdarkTextcolor"),
                                                  .font = menuFont("Medium", 14)})
                                        .accessibilityIdentifier("menu.hours")),
                 TextX{.text = restaurant.address,
                       .textColor = namedColor("subdarkTextcolor"),
                       .font = menuFont("Regular", 13)},
                 badges})
      .frame({.maxWidth = kInfinity, .alignment = alignment::leading});
}

AnyView menuModeToggle(bool delivery, const std::function<void(bool)>& choose) {
  auto segment = [&](const char* title, bool on, bool value, const char* identifier) {
    return AnyView(Button(AnyView(TextX{.text = title,
                                        .textColor = on ? colors::white : namedColor("TextColor"),
                                        .alignment = TextAlignment::Center,
                                        .font = menuFont("SemiBold", 15)})
                              .frame({.maxWidth = kInfinity})
                              .padding(Vertical, 9)
                              .background(on ? namedColor("MainColor") : colors::clear)
                              .clipShape(Capsule()),
                          [choose, value] { choose(value); }))
        .accessibilityIdentifier(identifier);
  };
  return HStack({.spacing = 0}, {segment("Delivery", delivery, true, "menu.delivery"),
                                 segment("Collection", !delivery, false, "menu.collection")})
      .padding(3)
      .background(namedColor("BGColor"))
      .clipShape(Capsule());
}

AnyView menuOffersStrip(const std::vector<OfferCellData>& offers) {
  if (offers.empty()) return EmptyView();
  std::vector<AnyView> cards;
  int index = 0;
  for (const auto& offer : offers)
    cards.push_back(AnyView(VStack({.alignment = Leading, .spacing = 6},
                                   {AnyView(TextX{.text = offer.title,
                                                  .textColor = namedColor("MainColor"),
                                                  .font = Font::custom("Fredoka-SemiBold", 16)})
                                        .lineLimit(2),
                                    AnyView(TextX{.text = offer.description,
                                                  .textColor = namedColor("TextColor"),
                                                  .font = menuFont("Regular", 12)})
                                        .lineLimit(3),
                                    Spacer(0)}))
                        .padding(12)
                        .frame(240, 110, alignment::topLeading)
                        .background(namedColor("BGColor"))
                        .clipShape(RoundedRectangle(12, CornerStyle::Continuous))
                        .accessibilityIdentifier("menu.offer." + std::to_string(index++)));
  return ScrollView({.axes = ScrollAxes::Horizontal, .showsIndicators = false}, HStack({.spacing = 10}, cards))
      .frame(std::nullopt, 110)
      .accessibilityIdentifier("menu.offers");
}

AnyView menuTabs(const ExploreMenuViewModel::Categories& categories, std::int64_t current,
                 const std::function<void(std::int64_t)>& choose) {
  std::vector<AnyView> tabs;
  for (const auto& category : categories) {
    bool on = category->id == current;
    tabs.push_back(AnyView(Button(AnyView(TextX{.text = category->categoryName,
                                                .textColor = on ? colors::white : namedColor("TextColor"),
                                                .font = menuFont("SemiBold", 14)})
                                      .padding(Horizontal, 14)
                                      .padding(Vertical, 8)
                                      .background(on ? namedColor("MainColor") : colors::white)
                                      .clipShape(Capsule()),
                                  [choose, id = category->id] { choose(id); }))
                       .accessibilityIdentifier("menu.tab." + std::to_string(category->id)));
  }
  return ScrollView({.axes = ScrollAxes::Horizontal, .showsIndicators = false}, HStack({.spacing = 8}, tabs))
      .frame(std::nullopt, 40)
      .padding(Horizontal, 10)
      .accessibilityIdentifier("menu.tabs");
}

AnyView menuBasketBar(std::int64_t count, const std::string& total) {
  return HStack({HStack({.spacing = 4}, {AnyView(Image("ic_tabbasket").renderingMode(RenderingMode::Template))
                                             .foregroundColor(colors::white)
                                             .frame(20, 20),
                                         TextX{.text = std::to_string(count),
                                               .textColor = colors::white,
                                               .font = menuFont("SemiBold", 14)}})
                     .accessibilityIdentifier("menu.basket.count"),
                 Spacer(),
                 AnyView(TextX{.text = "View Basket", .textColor = colors::white, .font = menuFont("SemiBold", 16)})
                     .fixedSize(),
                 Spacer(),
                 AnyView(TextX{.text = total, .textColor = colors::white, .font = menuFont("SemiBold", 16)})
                     .accessibilityIdentifier("menu.basket.total")})
      .padding(Horizontal, 20)
      .padding(Vertical, 8)
      .frame(std::nullopt, 50)
      .background(namedColor("MainColor"))
      .clipShape(RoundedRectangle(25, CornerStyle::Continuous))
      .padding(Horizontal, 30)
      .padding(Vertical, 8)
      .accessibilityIdentifier("menu.basket");
}

AnyView menuFailure(const std::string& message, const std::function<void()>& back,
                    const std::function<void()>& reload) {
  return VStack({.spacing = 16},
                {Spacer(),
                 TextX{.text = "This menu could not be loaded.",
                       .textColor = namedColor("TextColor"),
                       .alignment = TextAlignment::Center,
                       .font = menuFont("SemiBold", 18)},
                 If(!message.empty(), TextX{.text = message,
                                            .textColor = namedColor("subdarkTextcolor"),
                                            .alignment = TextAlignment::Center,
                                            .font = menuFont("Regular", 15)}),
                 HStack({.spacing = 16}, {Button("Back", back).accessibilityIdentifier("menu.failure.back"),
                                          Button("Reload", reload).accessibilityIdentifier("menu.failure.reload")}),
                 Spacer()})
      .padding(24)
      .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
      .accessibilityIdentifier("menu.failure");
}

}  // namespace

AnyView RestaurantMenuView::body() const {
  auto screen = model.object();
  auto menu = screen->menu();
  const auto& restaurant = menu->restanrantData.get();
  auto back = [dismiss = dismiss.get()] { dismiss(); };

  AnyView content;
  if (menu->inProgress.get()) {
    content = AnyView(ProgressView())
                  .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
                  .accessibilityIdentifier("menu.loading");
  } else if (menu->loadFailed.get() && menu->arrCategories.get().empty()) {
    content = menuFailure(menu->errorMessage.get(), back, [screen] { screen->reload(); });
  } else {
    bool takesOrders = platform::foundation::text::lowercased(restaurant.online) == "yes";
    bool showsImages = platform::foundation::text::lowercased(restaurant.imageType) == "yes";
    auto sheet = sheetItem.binding();
    std::vector<AnyView> sections;
    for (const auto& category : menu->arrCategories.get()) {
      std::vector<AnyView> rows{
          AnyView(
              TextX{.text = category->categoryName, .textColor = namedColor("TextColor"), .font = menuFont("Bold", 20)})
              .accessibilityIdentifier("menu.section." + std::to_string(category->id))};
      for (const auto& item : category->arrMenu)
        rows.push_back(MenuItemRowView{.item = item,
                                       .showsImage = showsImages,
                                       .takesOrders = takesOrders,
                                       .onAdd =
                                           [screen, item, sheet] {
                                             if (screen->road().add(item) == MenuBasketRoad::RowResult::openSheet)
                                               sheet.set(item);
                                           },
                                       .onRemove = [screen, item] { screen->road().remove(*item); }});
      sections.push_back(VStack({.alignment = Leading, .spacing = 10}, rows));
    }
    auto allergies = allergiesInfoSheet.binding();
    AnyView body =
        VStack({.alignment = Leading, .spacing = 16},
               {menuInfoBlock(restaurant, menu->lblTimer.get(), menu->arrAllergies.get()),
                menuModeToggle(screen->isDeliverySelected.get(),
                               [screen](bool delivery) { screen->chooseDelivery(delivery); }),
                If(!menu->arrAllergies.get().empty(), AnyView(Button(AnyView(TextX{.text = "Allergy information",
                                                                                   .textColor = namedColor("MainColor"),
                                                                                   .font = menuFont("SemiBold", 14),
                                                                                   .showUnderLine = true}),
                                                                     [allergies] { allergies.set(true); }))
                                                          .accessibilityIdentifier("menu.allergies")),
                menuOffersStrip(menu->arrOfers.get()), VStack({.alignment = Leading, .spacing = 24}, sections)})
            .padding(Horizontal, 10)
            .padding(Top, 16)
            .padding(Bottom, 150);
    content = ScrollView({.showsIndicators = false},
                         VStack({.spacing = 0},
                                {menuCover(
                                     restaurant, back, [searching = isSearchBar.binding()] { searching.set(true); },
                                     [screen, signIn = isLogingView.binding()] {
                                       if (!screen->toggleFavourite()) signIn.set(true);
                                     }),
                                 body}))
                  .accessibilityIdentifier("menu.scroll");
  }

  std::vector<AnyView> dock;
  if (!menu->arrCategories.get().empty()) {
    auto tab = currentTab.binding();
    dock.push_back(menuTabs(menu->arrCategories.get(), currentTab.get(), [tab](std::int64_t id) { tab.set(id); }));
    if (!CartManager::shared().isCartEmptyForRestaurant(screen->restaurantId()))
      dock.push_back(
          Button(menuBasketBar(screen->road().itemCount(), screen->road().totalText()), [coordinator = coordinator] {
            if (coordinator.isPresent()) coordinator.object()->push(Page::plain(PageCase::basketview));
          }));
  }
  AnyView screenView = ZStack({.alignment = alignment::bottom},
                              {content.frame({.maxWidth = kInfinity, .maxHeight = kInfinity}).background(colors::white),
                               If(!dock.empty(), VStack({.spacing = 6}, dock)
                                                     .padding(Top, 8)
                                                     .padding(Bottom, 20)
                                                     .background(colors::white)
                                                     .shadow(Color(0, 0, 0, 0.1), 6))})
                           .ignoresSafeArea(Top)
                           .navigationBarBackButtonHidden(true)
                           .onAppear([screen] { screen->appeared(); })
                           .accessibilityIdentifier("RestaurantMenuView");

  auto alert = screen->road().currentAlert();
  Binding<bool> shown([menu] { return menu->showError.get(); },
                      [screen](bool on) {
                        if (!on) screen->road().alertClosed();
                      });
  std::vector<AlertButton> buttons;
  if (alert.cancelButton) {
    auto sheet = sheetItem.binding();
    buttons.push_back({alert.primaryButton, ButtonRole::Cancel, [screen, sheet] {
                         if (screen->road().startNewBasket() == MenuBasketRoad::RowResult::openSheet)
                           sheet.set(screen->road().selectedItem());
                       }});
    buttons.push_back({*alert.cancelButton, ButtonRole::Default, [] {}});
  } else {
    buttons.push_back({alert.primaryButton, ButtonRole::Default, [back, closes = alert.primaryClosesMenu] {
                         if (closes) back();
                       }});
  }
  screenView = screenView.alert(alert.title, shown, buttons, alert.message);

  screenView = screenView.sheet(
      sheetItem.binding(),
      [screen, menu](const std::shared_ptr<RestaurantMenuModel>& item) {
        return AnyView(AddonsSheetView(menu->restanrantData.get(), item,
                                       [screen](const RestaurantMenuModel&) { screen->road().addonAdded(); }));
      },
      SheetOptions{.detents = {Detent::fraction(0.9)}, .cornerRadius = 24});

  screenView =
      screenView.fullScreenCover(isSearchBar.binding(), [screen] { return AnyView(SearchMenuItemView(screen)); });

  screenView = screenView.fullScreenCover(isLogingView.binding(), [] {
    return ScreenDirectory::shared().make("SignInView", Page::plain(PageCase::signin));
  });

  auto phone = restaurant.contactphone;
  return screenView.sheet(
      allergiesInfoSheet.binding(), [phone] { return AnyView(AllergiesInfoSheetView(phone)); },
      SheetOptions{.detents = {Detent::height(460)}, .cornerRadius = 24});
}

}  // namespace yumbora
