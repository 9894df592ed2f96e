/*
 * Walks the partner application in a running program, from the introduction to the notice after
 * confirming. Each step taps and then waits for what the tap should bring up, so the next tap
 * never runs ahead of the screen. The sheets are described as data and run by one shared routine,
 * in the order the pages ask for them.
 */
#include "tests/program/HelpSteps.h"

#include <gtest/gtest.h>

#include "tests/program/ProgramSteps.h"

namespace yumbora::testing::help_steps {

using namespace steps;

void applyAsAPartner(AppProcess& app) {
  // No screen of the app opens the partner pages: they are reached by their page name.
  ASSERT_TRUE(openPage(app, "becomepartnerView"));
  ASSERT_TRUE(waitFor(app, "text", "Let’s partner up!"));
  // The first title is already up, so four taps bring up these four in order, and the fifth tap
  // below leaves the introduction for the form.
  for (const char* title : {"Free Listing", "No Contract, Rental or Commitment", "Your own website & app for free!",
                            "Only 5% Commission"}) {
    ASSERT_TRUE(tap(app, "identifier", "partnerIntro.next")) << title;
    ASSERT_TRUE(waitFor(app, "text", title));
  }
  ASSERT_TRUE(tap(app, "identifier", "partnerIntro.next"));
  ASSERT_TRUE(waitFor(app, "identifier", "BusinessDetailsView"));
  ASSERT_TRUE(waitFor(app, "text", "Your Business Details"));

  // One sheet's round: the box that opens it, the view that must appear, and the element tapped in
  // it before confirming.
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
  // A fatal assertion in here leaves only the lambda, so each call is wrapped to stop the whole
  // walk.
  auto runSheet = [&](const SheetStep& step) {
    ASSERT_TRUE(tap(app, "identifier", step.box)) << step.box;
    ASSERT_TRUE(waitFor(app, "identifier", step.sheet));
    ASSERT_TRUE(tap(app, "identifier", step.choose)) << step.choose;
    ASSERT_TRUE(tap(app, "identifier", "sheet.confirm")) << step.sheet;
    // The sheet must be gone before the next box is tapped on the page behind it.
    ASSERT_TRUE(waitGone(app, "identifier", step.sheet)) << step.sheet;
  };
  // The check boxes near the leading edge take taps on a pushed page.
  ASSERT_TRUE(tap(app, "identifier", "partner.tradingName"));
  ASSERT_TRUE(waitFor(app, "text", "Business trading name"));
  // The second tap undoes the first: the label goes to Business trading name and back to Company
  // Name, so the form goes on with the box as it was found.
  ASSERT_TRUE(tap(app, "identifier", "partner.tradingName"));
  ASSERT_TRUE(waitFor(app, "text", "Company Name"));
  for (const auto& step : businessSheets) ASSERT_NO_FATAL_FAILURE(runSheet(step));
  ASSERT_TRUE(waitFor(app, "text", "Sole Trader"));
  ASSERT_TRUE(tap(app, "identifier", "partner.next"));
  ASSERT_TRUE(waitFor(app, "text", "Business Type"));
  for (const auto& step : restaurantSheets) ASSERT_NO_FATAL_FAILURE(runSheet(step));
  ASSERT_TRUE(waitFor(app, "text", "We provide collection only"));
  // A single tap on locations.plus is expected to leave the count at 2.
  ASSERT_TRUE(waitFor(app, "text", "2"));
  for (const char* page : {"partner.page.2", "partner.page.3", "partner.page.4", "partner.page.5"}) {
    ASSERT_TRUE(tap(app, "identifier", "partner.next")) << page;
    ASSERT_TRUE(waitFor(app, "identifier", page));
    // The conversion to std::string compares the characters, where two const char pointers would
    // compare addresses. The owner box is ticked while page 2 is up, before the next round moves
    // on.
    if (std::string(page) == "partner.page.2") {
      ASSERT_TRUE(tap(app, "identifier", "partner.owner"));
      ASSERT_TRUE(waitFor(app, "identifier", "partner.owner.ticked"));
    }
  }
  // isShown looks once and does not wait, so the page has to settle first, or a Next button still
  // leaving the screen could be found.
  ASSERT_TRUE(testing::settle(app));
  EXPECT_FALSE(isShown(app, "identifier", "partner.next")) << "the last page has no Next";
  ASSERT_TRUE(tap(app, "identifier", "partner.agreement.check"));
  ASSERT_TRUE(tap(app, "identifier", "partner.submit"));
  ASSERT_TRUE(waitFor(app, "text", "Be sure to check all your details are correct before confirming."));
  ASSERT_TRUE(tap(app, "text", "Confirm"));
  ASSERT_TRUE(waitFor(app, "identifier", "partner.notice"));
}

}  // namespace yumbora::testing::help_steps
