/*
 * Builds the menu screen of one restaurant from the state held in its screen model. body() chooses
 * between the loading placeholder, the failure view and menuContent(), lays the dock over the
 * foot, and passes the result to withPresentations(), which attaches the alert, the sheets and the
 * covers. The callbacks handed to the child views either call the model or set one of the view's
 * State fields, and a presentation opens when the field it is bound to changes. Basket changes go
 * through the model's road(), whose answer decides whether the add-ons sheet has to open first.
 */
#include "restaurant/RestaurantMenuView.h"

#include "app/ScreenDirectory.h"
#include "cart/CartManager.h"
#include "network/StoredKeys.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/navigation/ScrollViewReader.h"
#include "restaurant/AddonsSheetView.h"
#include "restaurant/AllergiesInfoSheetView.h"
#include "restaurant/MenuAlertCover.h"
#include "restaurant/MenuDock.h"
#include "restaurant/MenuHeader.h"
#include "restaurant/MenuInformationBlock.h"
#include "restaurant/MenuLoadingPlaceholder.h"
#include "restaurant/MenuOffersStrip.h"
#include "restaurant/SearchMenuItemView.h"
#include "restaurant/SubMenuItemView.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

namespace {

// The spacers above and below centre the text and buttons in the full frame. An empty message
// drops its line, so the headline can stand alone.
AnyView menuFailure(const std::string& message, const std::function<void()>& back,
                    const std::function<void()>& reload) {
  return VStack({.spacing = 16},
                {Spacer(),
                 TextX{.text = "This menu could not be loaded.",
                       .textColor = theme::textColor(),
                       .alignment = TextAlignment::Center,
                       .font = theme::semiBold(18)},
                 If(!message.empty(), TextX{.text = message,
                                            .textColor = theme::subdarkTextColor(),
                                            .alignment = TextAlignment::Center,
                                            .font = theme::regular(15)}),
                 HStack({.spacing = 16}, {Button("Back", back).accessibilityIdentifier("menu.failure.back"),
                                          Button("Reload", reload).accessibilityIdentifier("menu.failure.reload")})
                     .tint(theme::mainColor()),
                 Spacer()})
      .padding(24)
      .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
      .accessibilityIdentifier("menu.failure");
}

// The flag is read again on each call, so a sign-in finished on the cover counts at the next tap.
bool menuDinerSignedIn() { return platform::foundation::UserDefaults::standard().flag(StoredKey::isLogin); }

}  // namespace

// Without a coordinator in the environment the push does nothing, which lets the view be shown
// outside the app's navigation.
void RestaurantMenuView::push(Page page) const {
  if (coordinator.isPresent()) coordinator.get().push(std::move(page));
}

// A signed-out diner gets the sign-in cover instead of the reservation sheet. The request is not
// remembered here, so the diner taps again after signing in.
void RestaurantMenuView::reserve() const {
  if (!menuDinerSignedIn()) {
    isLogingView.set(true);
    return;
  }
  makeaReservation.set(true);
}

// Makes one block per category: a heading followed by its item rows. The row callbacks outlive
// this call, so they capture the shared model, the item and the bindings by value and not by
// reference.
AnyView RestaurantMenuView::sections() const {
  auto screen = model.object();
  auto menu = screen->menu();
  const auto& restaurant = menu->restanrantData.get();
  // Both settings arrive as text. "Yes" and "YES" count as "yes"; other text, an empty one
  // included, turns the add controls or the pictures off.
  bool takesOrders = platform::foundation::text::lowercased(restaurant.online) == "yes";
  bool showsImages = platform::foundation::text::lowercased(restaurant.imageType) == "yes";
  auto sheet = sheetItem.binding();
  auto moreText = isMoreDescriptionText.binding();
  auto more = isMoreDescription.binding();
  std::vector<AnyView> blocks;
  for (const auto& category : menu->arrCategories.get()) {
    if (!category) continue;
    // The heading is the first element of the rows, so a category without items still shows its
    // name.
    std::vector<AnyView> rows{
        AnyView(TextX{.text = category->categoryName, .textColor = theme::textColor(), .font = theme::semiBold(20)})
            .padding(Top, 8)
            .accessibilityIdentifier("menu.section." + std::to_string(category->id))};
    for (const auto& item : category->arrMenu)
      rows.push_back(SubMenuItemView{.item = item,
                                     .showsImage = showsImages,
                                     .takesOrders = takesOrders,
                                     .onAdd =
                                         [screen, item, sheet] {
                                           // openSheet means the item has to go through the
                                           // add-ons sheet. Setting sheetItem opens the sheet
                                           // attached in withPresentations(); other results need
                                           // nothing more from the row.
                                           if (screen->road().add(item) == MenuBasketRoad::RowResult::openSheet)
                                             sheet.set(item);
                                         },
                                     .onRemove = [screen, item] { screen->road().remove(*item); },
                                     .onMore =
                                         [item, moreText, more] {
                                           // The item is set before the flag, so the cover already
                                           // has its text when it opens.
                                           moreText.set(item);
                                           more.set(true);
                                         }});
    // This id is the target of scrollTo in menuContent(). It has to be the same category id that
    // currentTab holds, or choosing a tab finds no section to scroll to.
    blocks.push_back(AnyView(LazyVStack({.alignment = Leading, .spacing = 16}, rows)).id(category->id));
  }
  // The sections and rows near the visible part of the menu are built, the others as the diner scrolls to them.
  return LazyVStack({.alignment = Leading, .spacing = 16}, blocks);
}

// Stacks the header, information block, offers and sections in one scroll view and lays the
// compact bar over it. Callbacks that need the view's own methods hold a copy of the view, so they
// do not depend on how long this value lives.
AnyView RestaurantMenuView::menuContent() const {
  auto screen = model.object();
  auto menu = screen->menu();
  const auto& restaurant = menu->restanrantData.get();
  auto back = [dismiss = dismiss.get()] { dismiss(); };
  auto self = *this;
  MenuHeaderActions actions{.back = back,
                            .favourite =
                                [screen, signIn = isLogingView] {
                                  // A false answer means the favourite was not changed here and
                                  // the sign-in cover opens instead.
                                  if (!screen->toggleFavourite()) signIn.set(true);
                                },
                            .search = [searching = isSearchBar] { searching.set(true); },
                            .reserve = [self] { self.reserve(); }};

  auto info = businessInfoSheet;
  auto allergies = allergiesInfoSheet;
  AnyView block = menuInformationBlock(
      MenuInformationInput{.restaurant = restaurant,
                           .openingLine = menu->lblTimer.get(),
                           .badges = menu->arrAllergies.get(),
                           .isDeliverySelected = screen->isDeliverySelected.get(),
                           .openInfo = [info] { info.set(true); },
                           .openAllergies = [allergies] { allergies.set(true); },
                           .chooseDelivery = [screen](bool delivery) { screen->chooseDelivery(delivery); }});
  auto offers = menu->arrOfers.get();
  // The position is checked against the offers held at the moment of the tap, not against the list
  // copied when the strip was built. Offers that do not open the rewards page ignore the tap.
  AnyView strip = menuOffersStrip(offers, restaurant, offerPage.binding(), [self, menu](std::size_t position) {
    if (menuOfferOpensRewards(menu->arrOfers.get(), position)) self.push(Page::plain(PageCase::rewards));
  });
  // The negative offsets pull the content up over the foot of the header: the information block by
  // 55 points, the offers and sections by 30. The second group therefore sits 55 - 30 = 25 points
  // further below the block than plain stacking would put it.
  AnyView below = VStack({.alignment = Leading, .spacing = 0},
                         {AnyView(block).offset(0, -55),
                          AnyView(VStack({.alignment = Leading, .spacing = 16}, {strip, sections()})).offset(0, -30)})
                      .padding(Horizontal, 10);
  // The bottom padding leaves room to scroll the last rows up from behind the dock, which body()
  // lays over this page.
  AnyView page =
      VStack({.spacing = 0}, {menuHeader(restaurant, actions, safeArea.get().top), below}).padding(Bottom, 100);

  // The tab is read here so that a change rebuilds the scroll view with the new value, which is
  // what onChange compares. The dock and the category dialog only set currentTab; the scrolling
  // itself happens here.
  auto tab = currentTab.get();
  AnyView scroll = ScrollViewReader([page, tab](const ScrollViewProxy& list) {
    // A chosen tab brings its section to the top.
    return AnyView(ScrollView({.showsIndicators = false}, page))
        .onChange<std::int64_t>(tab, [list](const std::int64_t& id) { list.scrollTo(id, unit_point::top, true); })
        .accessibilityIdentifier("menu.scroll");
  });
  auto visibility = topBar.get();
  scroll = onMenuCoverMoved(scroll, [visibility](double top) {
    // The callback reports the position of the cover while it moves. Writing only when the answer
    // flips spares the bar a redraw for each small movement.
    bool wanted = menuTopBarShows(top);
    if (wanted != visibility->shown.get()) visibility->shown.set(wanted);
  });
  AnyView bar = MenuTopBarSlot(visibility, restaurant, actions, safeArea.get().top, isSearchBar.get());
  return ZStack({.alignment = alignment::top}, {scroll, bar});
}

// Puts the chosen content and the dock together, keeps the current tab in step with the loaded
// categories, and leaves everything that opens on top to withPresentations().
AnyView RestaurantMenuView::body() const {
  auto screen = model.object();
  auto menu = screen->menu();
  auto back = [dismiss = dismiss.get()] { dismiss(); };
  auto self = *this;

  // The order of the tests matters. Loading comes first, even if an earlier menu is still held.
  // The failure view needs both a failed load and an empty list, so a failed reload leaves
  // categories that are already there on screen.
  AnyView content;
  if (menu->inProgress.get())
    content = ScrollView({.showsIndicators = false}, menuLoadingPlaceholder());
  else if (menu->loadFailed.get() && menu->arrCategories.get().empty())
    content = menuFailure(menu->errorMessage.get(), back, [screen] { screen->reload(); });
  else
    content = menuContent();

  const auto& categories = menu->arrCategories.get();
  AnyView dock = EmptyView();
  // The dock, with its tabs and basket bar, stays away until there is a category to show, so it
  // never lies over the placeholder of a first load or over the failure view.
  if (!categories.empty()) {
    auto tab = currentTab;
    dock =
        menuDock(MenuDockInput{.categories = categories,
                               .currentTab = currentTab.get(),
                               .chooseTab = [tab](std::int64_t id) { tab.set(id); },
                               .categoryMenuShown = categoryMenuShown.binding(),
                               .basketShown = !CartManager::shared().isCartEmptyForRestaurant(screen->restaurantId()),
                               .itemCount = screen->road().itemCount(),
                               .totalPrice = screen->road().totalText(),
                               .openBasket =
                                   [self, screen, back] {
                                     // A true answer leaves the menu, back to the screen that
                                     // opened it; a false one pushes the basket page.
                                     if (screen->basketBarTapped())
                                       back();
                                     else
                                       self.push(Page::plain(PageCase::basketview));
                                   }});
  }
  // The first category is chosen when the menu appears and once it has loaded.
  std::int64_t firstCategory = categories.empty() || !categories.front() ? -1 : categories.front()->id;
  // The value -1 stands for an empty list or a null first entry, so the tests below use >= 0 and
  // leave the tab alone in that case.
  auto tab = currentTab;
  AnyView screenView =
      ZStack({.alignment = alignment::bottom},
             {content.frame({.maxWidth = kInfinity, .maxHeight = kInfinity}).background(colors::white), dock})
          .ignoresSafeArea(Top)
          .navigationBarBackButtonHidden(true)
          .navigationBarHidden(true)
          .onAppear([screen, tab, firstCategory] {
            // Covers a menu whose categories are already there when the view appears. On a first
            // opening the list is still empty and the tab keeps its value.
            screen->appeared();
            if (firstCategory >= 0) tab.set(firstCategory);
          })
          .onChange<std::int64_t>(firstCategory,
                                  [tab](const std::int64_t& first) {
                                    // Covers the load that ends later. With an empty list the
                                    // value is -1; when categories arrive with first id 12 it
                                    // changes to 12 and the tab becomes 12. A reload that keeps
                                    // the same first category does not change the value, so the
                                    // diner's tab stays.
                                    if (first >= 0) tab.set(first);
                                  })
          .accessibilityIdentifier("RestaurantMenuView");
  return withPresentations(screenView);
}

// Each step wraps the view returned by the one before. They go around the whole screen and not
// around the menu content, so an alert can also appear over the placeholder or the failure view.
AnyView RestaurantMenuView::withPresentations(AnyView screenView) const {
  auto screen = model.object();
  auto menu = screen->menu();
  const auto& restaurant = menu->restanrantData.get();
  auto back = [dismiss = dismiss.get()] { dismiss(); };

  auto alert = screen->road().currentAlert();
  // The model decides when the alert opens, so the setter ignores true. Closing it is reported
  // through alertClosed(), which lets the model take back its own state.
  Binding<bool> shown([menu] { return menu->showError.get(); },
                      [screen](bool on) {
                        if (!on) screen->road().alertClosed();
                      });
  std::vector<AlertButton> buttons;
  // An alert with a second button is the question about starting a new basket. Here primaryButton
  // does the work although it has the Cancel role, while the other button has an empty action and
  // just lets the alert close.
  if (alert.cancelButton) {
    auto sheet = sheetItem.binding();
    buttons.push_back({alert.primaryButton, ButtonRole::Cancel, [screen, sheet] {
                         // The alert does not carry the item that raised it, so the item for the
                         // add-ons sheet is taken from road().
                         if (screen->road().startNewBasket() == MenuBasketRoad::RowResult::openSheet)
                           sheet.set(screen->road().selectedItem());
                       }});
    buttons.push_back({*alert.cancelButton, ButtonRole::Default, [] {}});
  } else {
    // The flag is copied into the callback because the alert is a local value that is gone by the
    // time of the tap.
    buttons.push_back({alert.primaryButton, ButtonRole::Default, [back, closes = alert.primaryClosesMenu] {
                         if (closes) back();
                       }});
  }
  screenView = screenView.alert(alert.title, shown, buttons, alert.message);

  // The dialog sets the same currentTab as the dock, so an entry chosen here scrolls the menu in
  // the same way.
  auto tab = currentTab;
  screenView = screenView.confirmationDialog(
      "", categoryMenuShown.binding(),
      menuCategoryEntries(menu->arrCategories.get(), [tab](std::int64_t id) { tab.set(id); }));

  // The sheet is open while sheetItem holds a value. The restaurant is read when the sheet is
  // built, and a finished choice goes back to the basket through addonAdded().
  screenView = screenView.sheet(
      sheetItem.binding(),
      [screen, menu](const std::shared_ptr<RestaurantMenuModel>& item) {
        return AnyView(AddonsSheetView(menu->restanrantData.get(), item,
                                       [screen](const RestaurantMenuModel&) { screen->road().addonAdded(); }));
      },
      SheetOptions{.detents = {Detent::fraction(0.9)}, .cornerRadius = 24});

  auto self = *this;
  auto searching = isSearchBar;
  screenView = screenView.fullScreenCover(isSearchBar.binding(), [screen, self, searching] {
    return AnyView(SearchMenuItemView(screen, [self, searching] {
      // The search cover is closed before the push, so that the basket page does not open behind
      // it.
      searching.set(false);
      self.push(Page::plain(PageCase::basketview));
    }));
  });

  // Shared by the two actions that ask for a sign-in: the favourite button and the reservation.
  screenView = screenView.fullScreenCover(isLogingView.binding(),
                                          [] { return ScreenDirectory::shared().make(route::SignIn{}); });

  // The reference points into the model and the sheets are built later, so their builders take a
  // copy.
  auto menuRestaurant = restaurant;
  // Swiping down does not close this sheet, so a half-filled reservation is not lost by accident.
  screenView = screenView.sheet(
      makeaReservation.binding(),
      [menuRestaurant] {
        return ScreenDirectory::shared().make(route::ReservationSheet{.restaurant = menuRestaurant});
      },
      SheetOptions{.detents = {Detent::height(600)}, .interactiveDismissDisabled = true, .cornerRadius = 24});

  screenView = screenView.sheet(
      businessInfoSheet.binding(),
      [menuRestaurant, menu] {
        // The reviews, their load failure and the cuisines are read when the sheet is built, so
        // results that arrive after the menu was drawn are included.
        return ScreenDirectory::shared().make(
            route::BusinessInfoSheet{.restaurant = menuRestaurant,
                                     .reviews = menu->arrReviews.get(),
                                     .reviewsLoadFailure = menu->reviewsLoadFailure.get(),
                                     .cuisines = menu->arrCusines.get()});
      },
      SheetOptions{.detents = {Detent::height(800)}, .cornerRadius = 24});

  auto phone = restaurant.contactphone;
  screenView = screenView.sheet(
      allergiesInfoSheet.binding(), [phone] { return AnyView(AllergiesInfoSheetView(phone)); },
      SheetOptions{.detents = {Detent::height(330)}, .cornerRadius = 24});

  // Reading the item here makes the view depend on it, so choosing another item rebuilds the
  // cover's closures with the new text. A null item shows empty text.
  auto described = isMoreDescriptionText.get();
  auto flag = isMoreDescription.binding();
  return attachCustomAlertCover(screenView, flag, [flag, described] {
    return customAlertCover(
        flag, "Okay", [] {},
        [described] {
          return AnyView(TextX{.text = described ? described->menuName : "",
                               .textColor = theme::mainColor(),
                               .font = theme::medium(18)});
        },
        [described] {
          return AnyView(TextX{.text = described ? described->description : "",
                               .textColor = theme::textColor(),
                               .font = theme::medium(16)});
        });
  });
}

}  // namespace yumbora
