// A restaurant's information sheet and the in-app web pages in the real program, driven through its automation
// input against the embedded stand-in, which also serves the product site and the hygiene badges.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/program/AccountSteps.h"
#include "tests/program/AppProcess.h"
#include "tests/program/ProgramSteps.h"

namespace yumbora {
namespace info_sheet_program_test {

using platform::foundation::Json;
using testing::AppProcess;
using namespace testing::steps;

class InfoSheetProgram : public ::testing::Test {
protected:
  // A diner past onboarding, signed in, with a delivery address near the showcase restaurants.
  void SetUp() override { signInOnFirstRun(folder.path, testing::demoDinerHomeAddress(), "setup.log"); }

  std::unique_ptr<AppProcess> start(const std::string& log) { return startApp(folder.path, log); }

  testing::ProgramFolder folder{"yumbora-info-sheet-program-"};
};

TEST_F(InfoSheetProgram, TheMenusInformationSheetShowsEveryBlockItsCollectionHoursAndAllReviews) {
  auto app = start("info.log");
  ASSERT_TRUE(waitFor(*app, "identifier", "home.all"));
  ASSERT_TRUE(testing::revealInScroll(*app, "restaurant.card.9001", "home.content"));
  ASSERT_TRUE(tap(*app, "restaurant.card.9001"));
  ASSERT_TRUE(waitFor(*app, "identifier", "menu.name"));
  ASSERT_TRUE(tap(*app, "menu.info"));
  ASSERT_TRUE(waitFor(*app, "identifier", "BusinessInfoSheetView"));

  // Every block, the hygiene badge loaded from the site the stand-in serves.
  for (const char* block : {"info.rating", "info.allReviews", "info.hygiene.page", "info.map", "info.directions"})
    EXPECT_TRUE(waitFor(*app, "identifier", block)) << block;
  EXPECT_TRUE(waitFor(*app, "identifier", "web.document")) << "the hygiene badge page";
  EXPECT_TRUE(waitFor(*app, "text", "Indian")) << "the restaurant's cuisine named";
  ASSERT_TRUE(testing::revealInScroll(*app, "info.collection", "info.content"));
  EXPECT_TRUE(waitFor(*app, "text", "11:00 AM - 02:30 PM, 05:00 PM - 10:00 PM")) << "delivery hours first";

  // Collection: the collection hours, which close earlier at lunchtime.
  ASSERT_TRUE(tap(*app, "info.collection"));
  EXPECT_TRUE(waitFor(*app, "text", "11:00 AM - 02:00 PM, 05:00 PM - 11:00 PM"));

  // All reviews, and back to the sheet.
  ASSERT_TRUE(testing::revealInScroll(*app, "info.allReviews", "info.content"));
  ASSERT_TRUE(tap(*app, "info.allReviews"));
  ASSERT_TRUE(waitFor(*app, "identifier", "UsersReviewsView"));
  ASSERT_TRUE(tap(*app, "header.back"));
  EXPECT_TRUE(waitFor(*app, "identifier", "info.allReviews"));
  ASSERT_TRUE(tap(*app, "info.close"));
  EXPECT_TRUE(waitGone(*app, "identifier", "BusinessInfoSheetView"));
  EXPECT_TRUE(waitFor(*app, "identifier", "menu.name"));
  ASSERT_TRUE(testing::quitAndExit(*app));
}

TEST_F(InfoSheetProgram, TheAboutUsPageOpensTheSitesPagesInsideTheAppAndGoesBack) {
  auto app = start("about.log");
  ASSERT_TRUE(waitFor(*app, "identifier", "home.all"));
  ASSERT_NO_FATAL_FAILURE(testing::account_steps::openSettingsRow(*app, "aboutUs", "AboutUsView"));
  ASSERT_TRUE(tap(*app, "aboutUs.row.Privacy Policy"));
  ASSERT_TRUE(waitFor(*app, "identifier", "WebKitView"));
  ASSERT_TRUE(waitFor(*app, "identifier", "web.document"));
  EXPECT_TRUE(waitGone(*app, "identifier", "account.progress")) << "the overlay ends with the load";
  EXPECT_TRUE(waitFor(*app, "identifier", "Back to About Yumbora")) << "the privacy page's own link";
  // A link inside the site is followed.
  ASSERT_TRUE(tap(*app, "Back to About Yumbora"));
  EXPECT_TRUE(waitFor(*app, "identifier", "Partner with us")) << "the site's home page";
  ASSERT_TRUE(tap(*app, "webPage.back"));
  ASSERT_TRUE(waitFor(*app, "identifier", "AboutUsView"));
  ASSERT_TRUE(tap(*app, "header.back"));
  EXPECT_TRUE(waitGone(*app, "identifier", "AboutUsView"));
  EXPECT_TRUE(waitFor(*app, "identifier", "SettingView")) << "back on the settings it came from";
  ASSERT_TRUE(testing::quitAndExit(*app));
}

}  // namespace info_sheet_program_test
}  // namespace yumbora
