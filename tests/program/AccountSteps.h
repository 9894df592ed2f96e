#pragma once

// Steps in the account that the account program tests and the whole-flow tests share.
#include <filesystem>
#include <string>

#include "tests/program/AppProcess.h"

namespace yumbora::testing::account_steps {

// A one-pixel PNG of kPhotoColour written to `folder`, for the photo library or the camera to offer.
std::filesystem::path writeAPhoto(const std::filesystem::path& folder);
struct PhotoColour {
  int red, green, blue;
};
inline constexpr PhotoColour kPhotoColour{0x2e, 0x8b, 0x57};

// On the sign-in screen: the demo diner's e-mail address and password, signed in to the tab bar.
void signInOnTheScreen(AppProcess& app);
// The same after a sign-out, which forgot the chosen address: the postcode search asks for one ("YB1 2AB"),
// then home shows the restaurants near it.
void signInAgainOnTheScreen(AppProcess& app);

// The account tab's top page from any tab, then the element `identifier` on it ("account.credit",
// "account.row.help", ...) brought into view and tapped.
void openFromTheAccountTab(AppProcess& app, const std::string& identifier);
// The account tab's top page from any tab, then its menu row `row` ("addresses", "wallet", "help", "settings",
// "faq", "orders", "reservations", "favourites", ...) brought into view and tapped.
void openAccountRow(AppProcess& app, const std::string& row);
// The account tab's settings, then the settings row `row` ("notification", "aboutUs", ...) tapped, until the page
// `page` it opens is shown.
void openSettingsRow(AppProcess& app, const std::string& row, const std::string& page);
// On the notification preferences page, once the device keeps the demo diner's record as the stand-in in `folder`
// holds it (the seed's preferences, push only), which the page shows: push turned off and e-mail on.
void chooseEmailOnly(AppProcess& app, const std::filesystem::path& folder);
// Back from the page `page` ("MyAddressView", "SettingView", ...) pushed on the account tab to the tab's top page.
// Pages below the top one stay in the tree, so it is the page going that tells the back was taken.
void backToTheAccountTab(AppProcess& app, const std::string& page);

// On the add-address page: `postcode` looked up until `street` is offered, house `houseNo`, the title `title`
// ("Home", "Work", ...), and saved.
void addAnAddress(AppProcess& app, const std::string& postcode, const std::string& street, const std::string& houseNo,
                  const std::string& title);

}  // namespace yumbora::testing::account_steps
