/*
 * Builds the account tab from a header, a menu in three groups, the app version and the logout
 * button. The photo, points and credit come from the stored user record, while the name and e-mail
 * come from the edit-profile view model, which loadUserData fills. Taps push pages on the shared
 * coordinator, except for account details, which opens as a sheet, and logout, which first asks
 * for confirmation. The tab shows stored data at once and asks the service for a newer record when
 * it appears or when the last page above it leaves.
 */
#include "account/ProfileViewNew.h"

#include "account/AccountDetilsView.h"
#include "account/ProfileScreenParts.h"
#include "account/SessionEnding.h"
#include "app/UserViewModel.h"
#include "models/MoneyText.h"
#include "network/NotificationNames.h"
#include "network/StoredValues.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Url.h"
#include "platform/ui/remote/RemoteImage.h"
#include "ui/NotificationPublisher.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;
using profile_parts::text;

AnyView ProfileMenuButton::body() const {
  // The two frames do different jobs: the inner one sizes the icon to 20, the outer one makes the
  // 40-point area that the circle fills. Template rendering lets the foreground colour replace the
  // image's own colours.
  auto icon = Image(imageIcon)
                  .resizable()
                  .renderingMode(RenderingMode::Template)
                  .foregroundColor(colors::black)
                  .frame(20, 20)
                  .frame(40, 40)
                  .background(AnyView(Circle().fill(colors::secondary.opacity(0.5))));
  auto texts =
      VStack({.alignment = Leading, .spacing = 8},
             {text(btnName, theme::textColor(), theme::medium(16)),
              AnyView(Text(btnDesc).font(theme::regular(14)).foregroundColor(theme::darkTextColor())).lineLimit(1)});
  // The line under the row is always laid out and only its colour changes, so rows with and
  // without a divider keep the same layout.
  auto label = VStack({.alignment = Leading, .spacing = 12},
                      {HStack({.alignment = Center, .spacing = 16}, {icon, texts, Spacer()}),
                       AnyView(Rectangle().fill(isDivider ? colors::gray : colors::white)).frame(std::nullopt, 1)})
                   .frame({.height = 50, .alignment = alignment::leading});
  return AnyView(Button(label, onTapped)).padding(Top, 10);
}

void ProfileViewNew::openPage(PageCase page) const { coordinator->push(Page::plain(page)); }

// Runs only from the confirmation cover's "Yes,Logout" button; the button at the bottom of the tab
// merely opens that cover.
void ProfileViewNew::logout() const {
  signOut();
  coordinator->push(Page::plain(PageCase::signin));
}

// Reads the stored record each time the view is built, so the points and credit are as fresh as
// the last build. With no stored user it still draws fully, with the placeholder photo, 0 points
// and 0 credit.
AnyView ProfileViewNew::header() const {
  // The tap handlers outlive this call, so they capture a copy of the view instead of the this
  // pointer.
  const auto self = *this;
  auto vm = editProfileVM.object();
  const auto user = StoredValues::userData();
  const std::string photo = user ? user->image : std::string();
  // An empty address or one that does not parse goes straight to the placeholder picture. A usable
  // one shows a progress view until the image has loaded.
  AnyView picture =
      !photo.empty() && platform::foundation::Url::parse(photo)
          ? AnyView(remote::RemoteImage(photo).resizable().placeholder(AnyView(ProgressView())).scaledToFill())
          : AnyView(Image("profile_placeholder").resizable().background(AnyView(colors::secondary.opacity(0.5))));
  // Shared by the points and credit cards. The unlimited frame sits inside the button's label, so
  // both cards stretch to share the row and its 75-point height, and the whole coloured area takes
  // the tap.
  auto card = [](std::string value, std::string label, std::function<void()> action, std::string identifier) {
    return AnyView(Button(AnyView(VStack({.alignment = Center},
                                         {text(std::move(value), theme::textColor(), theme::semiBold(22)),
                                          text(std::move(label), theme::textColor(), theme::semiBold(12))}))
                              .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
                              .background(theme::darkRed())
                              .cornerRadius(10),
                          std::move(action)))
        .accessibilityIdentifier(identifier);
  };
  const double credit = user ? user->walletAmount : 0.0;
  const std::int64_t points = user ? user->totalEarnPoint : 0;
  return VStack(
             {.alignment = Leading, .spacing = 24},
             {// The photo and name lead to edit profile, which no row of the menu opens.
              AnyView(
                  Button(
                      HStack(
                          {.alignment = Center, .spacing = 16},
                          {AnyView(picture).frame(56, 56).clipShape(Circle()).accessibilityIdentifier("account.photo"),
                           VStack({.alignment = Leading},
                                  {AnyView(text(vm->txtName.get(), theme::textColor(), theme::semiBold(24)))
                                       .accessibilityIdentifier("account.name"),
                                   AnyView(text(vm->txtEmailAddress.get(), theme::darkTextColor(), theme::medium(14)))
                                       .accessibilityIdentifier("account.email")}),
                           Spacer()}),
                      [self] { self.openPage(PageCase::editprofile); }))
                  .accessibilityIdentifier("account.editProfile"),
              AnyView(HStack({.spacing = 20}, {card(
                                                   std::to_string(points), "Loyalty Points",
                                                   [self] { self.openPage(PageCase::rewards); }, "account.points"),
                                               card(
                                                   moneyText(credit), "Credits",
                                                   [self] { self.openPage(PageCase::mycredit); }, "account.credit")}))
                  .frame(std::nullopt, 75)})
      .padding(Top, 20)
      .onAppear([vm] { vm->loadUserData(); });
}

// Groups the rows into three blocks. The last row of each passes false for the divider, so a row
// added at the end of a group should take over that false and the former last row should become
// true.
AnyView ProfileViewNew::menu() const {
  const auto self = *this;
  auto vm = editProfileVM.object();
  auto row = [](std::string title, std::string subtitle, std::string icon, bool divider, std::function<void()> tap,
                std::string identifier) {
    // The prefix makes the full identifier: "wallet" becomes "account.row.wallet". Changing either
    // part breaks whatever looks the row up by it.
    return AnyView(ProfileMenuButton{std::move(title), std::move(subtitle), std::move(icon), divider, std::move(tap)})
        .accessibilityIdentifier("account.row." + identifier);
  };
  // Makes the tap handler for rows that only open a page without arguments.
  auto open = [self](PageCase page) { return [self, page] { self.openPage(page); }; };
  auto details = isAccountDetails;
  // The sheet hangs on the first group and is driven by isAccountDetails, which the "Account
  // details" row sets. Dismissing it reloads the user data, so changes to the stored record made
  // meanwhile reach the name and e-mail in the header.
  AnyView first =
      AnyView(VStack({.spacing = 10}, {row(
                                           "Account details", "Name, Email, Password, Phone Number ", "ic_userprofile",
                                           true, [details] { details.set(true); }, "details"),
                                       row(
                                           "Orders", "View your current and previous orders", "ReceiptBill", true,
                                           [self] {
                                             // Pushed directly because this page takes arguments,
                                             // while openPage handles only plain pages. The empty
                                             // restaurant model fills a parameter the general
                                             // order history has no restaurant for.
                                             self.coordinator->push(Page::myorder(OrderHistoryType::orderhistory,
                                                                                  RestaurantDetailModel{}));
                                           },
                                           "orders"),
                                       row("Wallet", "Your saved cards/payment methods", "wallet", false,
                                           open(PageCase::mywallet), "wallet")}))
          .sheet(
              isAccountDetails.binding(), [] { return AnyView(AccountDetilsView()); },
              SheetOptions{
                  .detents = {Detent::height(800)}, .cornerRadius = 24, .onDismiss = [vm] { vm->loadUserData(); }});
  AnyView second =
      VStack({row("Saved Addresses", "Your saved addresses", "Flag", true, open(PageCase::myaddressbook), "addresses"),
              row("Favourite Restaurants", "Restaurants liked by you", "ic_favouriteprofile", true,
                  open(PageCase::favourites), "favourites"),
              row("Reservations", "View upcoming and previous", "ic_reservation", false,
                  open(PageCase::reservationrestaurantview), "reservations")});
  AnyView third =
      VStack({row("Help", "Need help with an order? Get in touch", "help", true, open(PageCase::help), "help"),
              row("Settings", "Notifications, SMS, Email", "Setting", true, open(PageCase::settingview), "settings"),
              row("FAQ", "Answers to your most asked questions", "FQA", false, open(PageCase::FQAView), "faq")});
  return VStack({.spacing = 20}, {first, second, third});
}

// Assembles the sections, wraps them in a scroll view with the logout confirmation over it, and
// attaches the triggers that keep the user data current.
AnyView ProfileViewNew::body() const {
  const auto self = *this;
  auto vm = editProfileVM.object();
  std::vector<AnyView> sections{header(), menu()};
  // Without a version in the bundle the line is left out, rather than shown with an empty number.
  if (auto version = platform::foundation::Bundle::main().shortVersion())
    sections.push_back(AnyView(text("App Version " + *version, theme::textColor(), theme::bold(15)))
                           .accessibilityIdentifier("account.version"));
  auto popup = presentPopupView;
  sections.push_back(
      AnyView(Button(AnyView(HStack({.alignment = Center}, {text("Log Out", colors::white, theme::semiBold(21)),
                                                            Image("ic_logoutwhite").resizable().frame(25, 25)}))
                         .frame(250, 50)
                         .background(theme::mainColor())
                         .cornerRadius(25),
                     [popup] { popup.set(true); }))
          .accessibilityIdentifier("account.logout"));
  AnyView content = ScrollView(ScrollOptions{.showsIndicators = false},
                               VStack({.alignment = Leading, .spacing = 20}, std::move(sections))
                                   .padding(Edge::Horizontal, 10)
                                   .padding(Bottom, 100))
                        .background(AnyView(theme::backgroundColor().ignoresSafeArea()));
  // The cover wraps the finished content, so it has to be applied after the scroll view is built.
  // logout() is passed as its confirm action and does not run when the cover merely opens.
  content = profile_parts::confirmationCover(
      content, "Alert", presentPopupView.binding(), logoutIMG.binding(), "Yes,Logout", [self] { self.logout(); },
      "Are you sure you want to logout?");
  // The tab shows the stored record at once, and asks the service for it again: what changed there meanwhile
  // (the points a delivered order earned, credit) shows when it arrives.
  auto showDiner = [vm] {
    // The stored record is loaded first, so the tab has something to show even if the service is
    // slow or gives no answer.
    vm->loadUserData();
    auto holder = UserViewModel::shared();
    // Without a shared user view model there is nobody to ask the service, and the stored data
    // stays on screen.
    if (!holder) return;
    // The completion goes through the main queue before it loads the record again, because it
    // changes state the view shows.
    holder->refreshProfileInBackground(
        [vm] { platform::foundation::DispatchQueue::main().async([vm] { vm->loadUserData(); }); });
  };
  // The tab comes on screen again when the pages pushed over it leave, which an appearance does not tell here.
  const std::size_t pagesAbove = coordinator->path.get().size();
  // Appearance, the page count and the profile notification each trigger an update. The handlers
  // capture the view model's shared pointer, so it stays valid for as long as they do.
  return content.navigationBarBackButtonHidden(true)
      .onAppear(showDiner)
      .onChange(pagesAbove, std::function<void(const std::size_t&)>([vm, showDiner](const std::size_t& pages) {
                  // Going from one page to none brings the tab back into view and asks the service
                  // again. Any other change, such as from two pages to one, leaves the tab
                  // covered, so loading the stored record is enough.
                  if (pages == 0)
                    showDiner();
                  else
                    vm->loadUserData();
                }))
      .onReceive(NotificationPublisher(NotificationName::fetchUserProfileData),
                 [vm](const platform::foundation::Notification&) { vm->loadUserData(); })
      .accessibilityIdentifier("ProfileViewNew");
}

}  // namespace yumbora
