/*
 * Drives the account screens of the running program through its automation input and writes a
 * small photo file for it to offer. A step waits for a page, fills in or taps an element, then
 * usually waits for what that leads to. The steps build on one another: a settings row is opened
 * through an account row, which is opened through the account tab. Failures are reported with
 * ASSERT, which leaves only the step itself, so a caller that must stop too wraps the call in
 * ASSERT_NO_FATAL_FAILURE.
 */
#include "tests/program/AccountSteps.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/program/ProgramSteps.h"

namespace yumbora::testing::account_steps {

using namespace steps;

std::filesystem::path writeAPhoto(const std::filesystem::path& folder) {
  // One opaque pixel of kPhotoColour.
  static const unsigned char png[] = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
      0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xde, 0x00, 0x00, 0x00,
      0x0c, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xd0, 0xeb, 0x0e, 0x07, 0x00, 0x01, 0xfb, 0x01, 0x11, 0x4a,
      0xdb, 0xc7, 0x45, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  // The name is fixed, so a second call with the same folder writes over the first file.
  auto path = folder / "picked.png";
  // The stream is a temporary that closes at the end of this statement, so the bytes are flushed
  // before the path is returned.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png), sizeof png);
  return path;
}

void signInOnTheScreen(AppProcess& app) {
  ASSERT_TRUE(fillIn(app, "signin.email", "diner@yumbora.test"));
  ASSERT_TRUE(fillIn(app, "signin.password", "demo-diner-1"));
  ASSERT_TRUE(tap(app, "signin.signIn"));
  // The stand-in hashes the password at full strength.
  ASSERT_TRUE(waitFor(app, "identifier", "tabbar"));
}

void signInAgainOnTheScreen(AppProcess& app) {
  ASSERT_TRUE(fillIn(app, "signin.email", "diner@yumbora.test"));
  ASSERT_TRUE(fillIn(app, "signin.password", "demo-diner-1"));
  ASSERT_TRUE(tap(app, "signin.signIn"));
  ASSERT_TRUE(waitFor(app, "identifier", "SearchPostcodeView")) << "sign-out forgot the chosen address";
  ASSERT_TRUE(tap(app, "searchPostcode.field"));
  // typeText names no field: the tap before it chooses where the text goes.
  ASSERT_TRUE(typeText(app, "YB1 2AB"));
  ASSERT_TRUE(tap(app, "searchPostcode.confirm"));
  ASSERT_TRUE(waitFor(app, "identifier", "tabbar"));
  // The tab bar alone says nothing about the restaurants, so home's own list is waited for as
  // well.
  ASSERT_TRUE(waitFor(app, "identifier", "home.all")) << "home shows the restaurants near the new address";
}

void openFromTheAccountTab(AppProcess& app, const std::string& identifier) {
  // A tap on the tab already chosen changes nothing, so only its answer is asked for; the tab's page is waited for.
  ASSERT_TRUE(tapAnswered(app, "identifier", "tab.ic_tabuser"));
  ASSERT_TRUE(waitFor(app, "identifier", "account.row.details")) << screenDump(app);
  // The details row stands for the scrolling page here: revealInScroll sends its scroll commands
  // to that element, which is why it has to be there first.
  ASSERT_TRUE(revealInScroll(app, identifier, "account.row.details")) << screenDump(app);
  ASSERT_TRUE(tap(app, identifier)) << identifier << screenDump(app);
}

void openAccountRow(AppProcess& app, const std::string& row) {
  // A failed ASSERT in the inner step returns only from that step; the wrapper makes this one stop
  // too. The row "help" becomes "account.row.help".
  ASSERT_NO_FATAL_FAILURE(openFromTheAccountTab(app, "account.row." + row));
}

void openSettingsRow(AppProcess& app, const std::string& row, const std::string& page) {
  ASSERT_NO_FATAL_FAILURE(openAccountRow(app, "settings"));
  ASSERT_TRUE(waitFor(app, "identifier", "SettingView")) << screenDump(app);
  ASSERT_TRUE(tap(app, "settings." + row)) << row;
  ASSERT_TRUE(waitFor(app, "identifier", page)) << screenDump(app);
}

void chooseEmailOnly(AppProcess& app, const std::filesystem::path& folder) {
  ASSERT_TRUE(settle(app));
  auto diner = storedCustomer(folder, 1);
  ASSERT_TRUE(diner);
  // A key absent from the record reads as -1, so it fails here just as a wrong value does.
  for (const char* key : {"order_place", "order_accept", "order_reject", "order_delivered", "book_table", "book_status",
                          "important_update"})
    ASSERT_EQ(diner->value(key, std::int64_t{-1}), 1) << key << ": the seed's preferences are push only";
  // The taps below flip switches rather than set them, so the result is right only from this
  // starting state.
  ASSERT_EQ(switchStatesIn(screenDump(app)), (std::vector<std::string>{"on", "off", "off"})) << "push, SMS, e-mail";
  // Settling after each tap lets the first change finish before the second switch is touched. SMS
  // is left as it was.
  for (const char* row : {"push", "email"}) {
    ASSERT_TRUE(tap(app, std::string("notificationSettings.") + row + ".switch")) << row;
    ASSERT_TRUE(settle(app));
  }
  EXPECT_EQ(switchStatesIn(screenDump(app)), (std::vector<std::string>{"off", "off", "on"})) << "push, SMS, e-mail";
}

void backToTheAccountTab(AppProcess& app, const std::string& page) {
  ASSERT_TRUE(tap(app, "header.back"));
  ASSERT_TRUE(waitGone(app, "identifier", page)) << screenDump(app);
  ASSERT_TRUE(waitFor(app, "identifier", "account.row.details")) << screenDump(app);
}

void addAnAddress(AppProcess& app, const std::string& postcode, const std::string& street, const std::string& houseNo,
                  const std::string& title) {
  ASSERT_TRUE(tap(app, "addAddress.postcode"));
  ASSERT_TRUE(typeText(app, postcode));
  // The submit starts the lookup, and the street it offers must be shown before the house number
  // is filled in.
  ASSERT_TRUE(answeredOk(app.command(Json{{"command", "submit"}})));
  ASSERT_TRUE(waitFor(app, "text", street));
  ASSERT_TRUE(tap(app, "addAddress.houseNo"));
  ASSERT_TRUE(typeText(app, houseNo));
  ASSERT_TRUE(tap(app, "addAddress.title." + title));
  ASSERT_TRUE(scrollBy(app, "addAddress.save", 400));
  // Returns once the tap is made, without waiting for the save; the caller waits for the page or
  // row it expects next.
  ASSERT_TRUE(tap(app, "addAddress.save"));
}

}  // namespace yumbora::testing::account_steps
