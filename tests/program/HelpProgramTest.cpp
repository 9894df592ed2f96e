// Help, the FAQ and the partner application through the real program: a signed-in diner reads a payment answer
// and an FAQ, then walks the partner introduction and every page and sheet of the application to its
// confirmation.
#include <gtest/gtest.h>

#include <string>

#include "tests/program/AppProcess.h"
#include "tests/program/DemoDiner.h"

namespace yumbora {
namespace help_program_test {

using platform::foundation::Json;
using testing::AppProcess;

struct TempFolder : testing::ProgramFolder {
  TempFolder() : ProgramFolder("yumbora-help-program-") {}
};

bool waitFor(AppProcess& app, const char* key, const std::string& value, double seconds = 30) {
  return testing::waitForElement(app, key, value, seconds);
}

bool tap(AppProcess& app, const char* key, const std::string& value) {
  auto answer = testing::tapSettled(app, key, value);
  return answer && (*answer)["ok"] == true && answer->value("handled", false);
}

bool openPage(AppProcess& app, const std::string& page) {
  auto answer = app.command(Json{{"command", "open-page"}, {"page", page}});
  return answer && (*answer)["ok"] == true;
}

bool shows(AppProcess& app, const char* key, const std::string& value) {
  auto answer = app.command(Json{{"command", "find"}, {key, value}});
  return answer && (*answer)["ok"] == true && answer->value("found", false);
}

void signInOn(const TempFolder& folder) {
  auto app = testing::startHeadlessApp(YUMBORA_APP_PROGRAM, folder.path, "first.log");
  ASSERT_TRUE(app->isRunning());
  auto serviceUrl = app->awaitErrorLine("yumbora: embedded service on ");
  auto token = app->awaitErrorLine("FCM registration token: ");
  ASSERT_TRUE(serviceUrl && token);
  testing::signInAsTheDemoDiner(folder.path, *serviceUrl, *token, testing::demoDinerHomeAddress());
  ASSERT_TRUE(testing::quitAndExit(*app));
}

TEST(HelpProgram, ADinerReadsAPaymentAnswerAndAnFaq) {
  TempFolder folder;
  ASSERT_NO_FATAL_FAILURE(signInOn(folder));
  auto app = testing::startHeadlessApp(YUMBORA_APP_PROGRAM, folder.path, "second.log");
  ASSERT_TRUE(waitFor(*app, "identifier", "tabbar"));

  ASSERT_TRUE(openPage(*app, "help"));
  ASSERT_TRUE(waitFor(*app, "text", "Payment help"));
  ASSERT_TRUE(testing::settle(*app));
  ASSERT_TRUE(tap(*app, "text", "Payment help"));
  ASSERT_TRUE(waitFor(*app, "identifier", "PaymentHelpView"));
  ASSERT_TRUE(waitFor(*app, "text", "Payment Help"));
  ASSERT_TRUE(tap(*app, "text", "When is a refund paid back?"));
  ASSERT_TRUE(waitFor(*app, "identifier", "help.question.5"));
  auto answer = app->command(Json{{"command", "find"}, {"type", "ViewRepresentable"}});
  ASSERT_TRUE(answer && answer->value("found", false)) << "the answer unfolds";
  ASSERT_TRUE(tap(*app, "identifier", "header.back"));
  ASSERT_TRUE(testing::waitForElement(*app, "identifier", "PaymentHelpView", 30, true));
  ASSERT_TRUE(waitFor(*app, "text", "Contact Yumbora"));

  ASSERT_TRUE(openPage(*app, "FQAView"));
  ASSERT_TRUE(waitFor(*app, "text", "What is Yumbora?"));
  ASSERT_TRUE(testing::settle(*app));
  ASSERT_TRUE(tap(*app, "text", "What is Yumbora?"));
  ASSERT_TRUE(waitFor(*app, "text",
                      "Yumbora brings you food from independent restaurants near you, for delivery, collection or "
                      "eating in."));
  ASSERT_TRUE(testing::quitAndExit(*app));
}

TEST(HelpProgram, ThePartnerApplicationRunsThroughEveryPageAndSheetToItsConfirmation) {
  TempFolder folder;
  ASSERT_NO_FATAL_FAILURE(signInOn(folder));
  auto app = testing::startHeadlessApp(YUMBORA_APP_PROGRAM, folder.path, "second.log");
  ASSERT_TRUE(waitFor(*app, "identifier", "tabbar"));

  ASSERT_TRUE(openPage(*app, "becomepartnerView"));
  ASSERT_TRUE(waitFor(*app, "text", "Let’s partner up!"));
  for (const char* title : {"Free Listing", "No Contract, Rental or Commitment", "Your own website & app for free!",
                            "Only 5% Commission"}) {
    ASSERT_TRUE(tap(*app, "identifier", "partnerIntro.next")) << title;
    ASSERT_TRUE(waitFor(*app, "text", title));
  }
  ASSERT_TRUE(tap(*app, "identifier", "partnerIntro.next"));
  ASSERT_TRUE(waitFor(*app, "identifier", "BusinessDetailsView"));
  ASSERT_TRUE(waitFor(*app, "text", "Your Business Details"));

  struct SheetStep {
    const char* box;
    const char* sheet;
    const char* choose;
  };
  const SheetStep businessSheets[] = {
      {"partner.companyType", "CompanyTypeSheetView", "companyType.row.Sole Trader"},
      {"partner.address", "BusinessAddressSheetView", "address.row.0"},
  };
  const SheetStep restaurantSheets[] = {
      {"partner.cuisines", "CusinessSelectionSheetView", "cuisine.tile.4"},
      {"partner.locations", "NumberOfLocationSheetView", "locations.plus"},
      {"partner.delivery", "DeliverProvideSheetView", "delivery.row.2"},
  };
  auto runSheet = [&](const SheetStep& step) {
    ASSERT_TRUE(tap(*app, "identifier", step.box)) << step.box;
    ASSERT_TRUE(waitFor(*app, "identifier", step.sheet));
    ASSERT_TRUE(tap(*app, "identifier", step.choose)) << step.choose;
    ASSERT_TRUE(tap(*app, "identifier", "sheet.confirm")) << step.sheet;
    ASSERT_TRUE(testing::waitForElement(*app, "identifier", step.sheet, 30, true)) << step.sheet;
  };
  // The check boxes near the leading edge take taps on a pushed page.
  ASSERT_TRUE(tap(*app, "identifier", "partner.tradingName"));
  ASSERT_TRUE(waitFor(*app, "text", "Business trading name"));
  ASSERT_TRUE(tap(*app, "identifier", "partner.tradingName"));
  ASSERT_TRUE(waitFor(*app, "text", "Company Name"));
  for (const auto& step : businessSheets) ASSERT_NO_FATAL_FAILURE(runSheet(step));
  ASSERT_TRUE(waitFor(*app, "text", "Sole Trader"));
  ASSERT_TRUE(tap(*app, "identifier", "partner.next"));
  ASSERT_TRUE(waitFor(*app, "text", "Business Type"));
  for (const auto& step : restaurantSheets) ASSERT_NO_FATAL_FAILURE(runSheet(step));
  ASSERT_TRUE(waitFor(*app, "text", "We provide collection only"));
  ASSERT_TRUE(waitFor(*app, "text", "2"));
  for (const char* page : {"partner.page.2", "partner.page.3", "partner.page.4", "partner.page.5"}) {
    ASSERT_TRUE(tap(*app, "identifier", "partner.next")) << page;
    ASSERT_TRUE(waitFor(*app, "identifier", page));
    if (std::string(page) == "partner.page.2") {
      ASSERT_TRUE(tap(*app, "identifier", "partner.owner"));
      ASSERT_TRUE(waitFor(*app, "identifier", "partner.owner.ticked"));
    }
  }
  ASSERT_TRUE(testing::settle(*app));
  EXPECT_FALSE(shows(*app, "identifier", "partner.next")) << "the last page has no Next";
  ASSERT_TRUE(tap(*app, "identifier", "partner.agreement.check"));
  ASSERT_TRUE(tap(*app, "identifier", "partner.submit"));
  ASSERT_TRUE(waitFor(*app, "text", "Be sure to check all your details are correct before confirming."));
  ASSERT_TRUE(tap(*app, "text", "Confirm"));
  ASSERT_TRUE(waitFor(*app, "identifier", "partner.notice"));
  EXPECT_TRUE(shows(*app, "identifier", "partner.agreement.ticked")) << "the answers stay on screen";
  ASSERT_TRUE(testing::quitAndExit(*app));
}

}  // namespace help_program_test
}  // namespace yumbora
