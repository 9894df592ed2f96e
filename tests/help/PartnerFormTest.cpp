// The become-a-partner introduction and application form on the headless host: the pages as a state machine,
// each picker sheet's Confirm, close and drag from an untouched or a chosen state, the cuisine limit, the
// locations value, and the confirmation that keeps the answers.
#include <functional>
#include <string>
#include <vector>

#include "help/BecomePartnerView.h"
#include "help/BusinessDetailsView.h"
#include "tests/help/HelpFixture.h"

namespace yumbora {
namespace partner_form_test {

using namespace platform::ui;

// Drives the form through the identifiers of its controls. The helpers that tap also call
// settle(), so a test can read the screen straight after them; a test that taps through host
// directly has to settle before it looks.
class PartnerFormTest : public testing::HelpScreenTest {
protected:
  void showForm() { showCountingDismissals(AnyView(BusinessDetailsView())); }

  // Stops with false at the first tap that finds no button, and then does not settle. All the taps
  // go out before the one settle(). With 0 it taps nothing and returns true, which the first row
  // of the page table and the sheets on page 0 rely on.
  bool next(int times = 1) {
    for (int i = 0; i < times; ++i)
      if (!host->tapIdentifier("partner.next")) return false;
    settle();
    return true;
  }
  // Settles even when the tap failed and hands back the result, so a caller may assert it or, like
  // the early tap on submit, ignore it and check the screen instead.
  bool tap(const std::string& identifier) {
    const bool tapped = host->tapIdentifier(identifier);
    settle();
    return tapped;
  }
  // Probes the pages from 0 upwards and returns the first one shown, so if two were on screen at
  // once the lower would be reported. -1 means that no form page is shown.
  int shownPage() const {
    for (int page = 0; page <= 5; ++page)
      if (shows("partner.page." + std::to_string(page))) return page;
    return -1;
  }
  std::string title() const { return textsIn("partner.header"); }
  // Returns the bar's own description as text. The "<no bar>" answer turns a missing bar into a
  // readable mismatch instead of a null dereference.
  std::string progress() const {
    const Node* bar = host->findType("ProgressView");
    return bar ? bar->primitive()->describe(*bar) : "<no bar>";
  }
};

// Each row opens a new form and taps forward from page 0, because the back tap at the end of the
// row leaves the form. An empty title means that the header holds no text on that page.
TEST_F(PartnerFormTest, NextWalksThePagesWithTheirTitlesAndBackLeavesFromEveryPage) {
  struct Case {
    int nexts;
    int page;
    const char* title;
    bool nextBar;
  } cases[] = {
      {0, 0, "Your Business Details", true},
      {1, 1, "Business Type", true},
      {2, 2, "", true},
      {3, 3, "", true},
      {4, 4, "", true},
      {5, 5, "", false},
  };
  for (const auto& c : cases) {
    showForm();
    ASSERT_TRUE(next(c.nexts)) << c.nexts;
    EXPECT_EQ(shownPage(), c.page) << c.nexts;
    EXPECT_EQ(title(), c.title) << c.nexts;
    EXPECT_EQ(shows("partner.next"), c.nextBar) << c.nexts;
    // Submit is expected exactly where Next is not, so a page that shows both buttons or neither
    // fails.
    EXPECT_EQ(shows("partner.submit"), !c.nextBar) << c.nexts;
    EXPECT_EQ(progress(), "value=0.100000") << c.nexts << ": one tenth on every page";
    // The count is taken just before the tap, so the row holds whatever number of dismissals
    // earlier rows left behind.
    const int before = *dismissals;
    ASSERT_TRUE(tap("header.back")) << c.nexts;
    EXPECT_EQ(*dismissals, before + 1) << c.nexts << ": back leaves the form";
  }
}

// The trading-name box works as a switch between two faces of page 0. The three taps on it go to
// the trading face, back to the company details and to the trading face again, so both typed
// answers are seen after having been hidden.
TEST_F(PartnerFormTest, AnswersTypedOnOnePageStayWhileTheFormMovesOn) {
  showForm();
  // type() names no field, so the tap just before it has to pick the one that receives the text.
  ASSERT_TRUE(host->tapIdentifier("partner.building"));
  ASSERT_TRUE(host->type("7 Mill Lane"));
  ASSERT_TRUE(tap("partner.tradingName"));
  EXPECT_FALSE(shows("partner.building")) << "the trading face hides the company details";
  ASSERT_TRUE(host->tapIdentifier("partner.tradingNameField"));
  ASSERT_TRUE(host->type("Mill Kitchen"));
  ASSERT_TRUE(tap("partner.tradingName"));
  EXPECT_NE(host->findText("7 Mill Lane"), nullptr) << "the company details come back as typed";
  ASSERT_TRUE(tap("partner.tradingName"));
  EXPECT_NE(host->findText("Mill Kitchen"), nullptr);
  ASSERT_TRUE(next(2));
  ASSERT_TRUE(host->tapIdentifier("partner.firstName"));
  ASSERT_TRUE(host->type("Asha"));
  // The owner box has an answer of its own, apart from the trading-name box ticked on page 0.
  EXPECT_TRUE(shows("partner.owner"));
  ASSERT_TRUE(tap("partner.owner"));
  EXPECT_TRUE(shows("partner.owner.ticked"));
  // The identifier changes with the state: once ticked, the box answers to the name with
  // ".ticked", and that is the one to tap to clear it.
  ASSERT_TRUE(tap("partner.owner.ticked"));
  EXPECT_TRUE(shows("partner.owner"));
  // The form is on page 2 here, so three more taps reach page 5, the last one.
  ASSERT_TRUE(next(3));
  EXPECT_EQ(shownPage(), 5);
}

// The company type box shows the type and the registration number appears only for a limited company.
TEST_F(PartnerFormTest, TheRegistrationNumberBelongsToALimitedCompany) {
  showForm();
  EXPECT_EQ(textsIn("partner.companyType"), "Select company type");
  EXPECT_FALSE(shows("partner.registration"));
  ASSERT_TRUE(tap("partner.companyType"));
  // No row was tapped, yet Confirm writes "Limited Company": the sheet opens with that type
  // already selected, although the box still showed its prompt.
  ASSERT_TRUE(tap("sheet.confirm"));
  EXPECT_EQ(textsIn("partner.companyType"), "Limited Company");
  EXPECT_TRUE(shows("partner.registration"));
  ASSERT_TRUE(tap("partner.companyType"));
  ASSERT_TRUE(tap("companyType.row.Sole Trader"));
  ASSERT_TRUE(tap("sheet.confirm"));
  // The field has to go again when the type changes, not just stay away on a new form.
  EXPECT_FALSE(shows("partner.registration"));
}

// The ways out of a sheet. Only confirm may change the form; close and drag must leave the box as
// it was.
enum class Leave { confirm, close, drag };
// Gives the word used in failure labels. Any value other than confirm and close reads as "drag",
// so a further way out needs its own branch here.
const char* leaveName(Leave leave) {
  return leave == Leave::confirm ? "confirm" : leave == Leave::close ? "close" : "drag";
}

// One picker sheet and the texts its box goes through. The chosen text must differ from both
// initial and untouched, or a lost or unwanted write would pass unnoticed.
struct SheetUnderTest {
  const char* name;
  int page;               // the form page the box is on
  const char* box;        // the box that opens the sheet
  const char* initial;    // what the box shows on a new form
  const char* choose;     // the control that makes a choice in the sheet
  const char* chosen;     // what the box shows once that choice is confirmed
  const char* untouched;  // what an untouched Confirm leaves on a new form
};

// An untouched Confirm acts differently per sheet. Company type and locations write a preselected
// value, the address box loses its "13 Addresses Found" text and becomes empty, and cuisines and
// delivery stay as they were. For locations the choice is one tap on plus, which moves the count
// from 1 to 2.
const SheetUnderTest kSheets[] = {
    {"company type", 0, "partner.companyType", "Select company type", "companyType.row.Other", "Other",
     "Limited Company"},
    {"address", 0, "partner.address", "13 Addresses Found", "address.row.3", "12 Mill Lane, Yumbridge, YB1 4LT", ""},
    {"cuisines", 1, "partner.cuisines", "Select cuisines", "cuisine.tile.7", "7", "Select cuisines"},
    {"locations", 1, "partner.locations", "Select number of locations", "locations.plus", "2", "1"},
    {"delivery", 1, "partner.delivery", "", "delivery.row.1", "We provide delivery only", ""},
};

TEST_F(PartnerFormTest, EachSheetWritesOnlyOnConfirmAndOpensWithTheFormsAnswer) {
  struct Case {
    bool earlierAnswer;  // the sheet's choice was confirmed once before
    Leave leave;
    bool choose;  // a choice is made this time
  };
  // Two histories, three ways out and choose or not make 12 combinations; dropping the three that
  // choose again after an answer leaves 9 for each sheet.
  std::vector<Case> cases;
  for (bool earlier : {false, true})
    for (Leave leave : {Leave::confirm, Leave::close, Leave::drag})
      for (bool choose : {false, true})
        // Once answered, the sheet is left untouched: it shows that it opened with the answer.
        if (!(earlier && choose)) cases.push_back({earlier, leave, choose});

  for (const auto& sheet : kSheets) {
    for (const auto& c : cases) {
      const std::string label = std::string(sheet.name) + ", " + (c.earlierAnswer ? "answered before" : "new form") +
                                ", " + leaveName(c.leave) + (c.choose ? " after a choice" : " untouched");
      showForm();
      ASSERT_TRUE(next(sheet.page)) << label;
      // The earlier answer is given through the sheet itself, so the second opening starts from
      // what the form really stored.
      if (c.earlierAnswer) {
        ASSERT_TRUE(tap(sheet.box)) << label;
        ASSERT_TRUE(tap(sheet.choose)) << label;
        ASSERT_TRUE(tap("sheet.confirm")) << label;
      }
      // What the box shows before the sheet opens, and must still show if this visit writes
      // nothing.
      const std::string before = c.earlierAnswer ? sheet.chosen : sheet.initial;
      ASSERT_TRUE(tap(sheet.box)) << label;
      ASSERT_TRUE(sheetShown()) << label;
      if (c.choose) {
        ASSERT_TRUE(tap(sheet.choose)) << label;
      }
      switch (c.leave) {
        case Leave::confirm:
          ASSERT_TRUE(tap("sheet.confirm")) << label;
          break;
        case Leave::close:
          ASSERT_TRUE(tap("sheet.close")) << label;
          break;
        case Leave::drag:
          ASSERT_TRUE(dragSheetAway()) << label;
          break;
      }
      EXPECT_FALSE(sheetShown()) << label;
      std::string expected = before;
      // For company type on a new form, an untouched Confirm gives "Limited Company", while a
      // close after choosing keeps "Select company type". Answered before, an untouched Confirm
      // must give "Other"; a sheet that opened on its default would write "Limited Company" over
      // it.
      if (c.leave == Leave::confirm) expected = c.earlierAnswer || c.choose ? sheet.chosen : sheet.untouched;
      EXPECT_EQ(textsIn(sheet.box), expected) << label;
    }
  }
}

TEST_F(PartnerFormTest, AtMostFiveCuisinesAndATapLetsOneGo) {
  showForm();
  ASSERT_TRUE(next(1));
  ASSERT_TRUE(tap("partner.cuisines"));
  EXPECT_EQ(countWithPrefix("cuisine.tile."), 20u);
  // Tiles 0, 3, 5, 8 and 13 fill the five places, so the tap on 19 changes nothing. The second tap
  // on 3 frees a place, 19 then fits, and 2 is refused.
  struct Step {
    int tile;
    std::size_t chosen;
  } steps[] = {{0, 1}, {3, 2}, {5, 3}, {8, 4}, {13, 5}, {19, 5}, {3, 4}, {19, 5}, {2, 5}};
  for (const auto& step : steps) {
    const std::string id = "cuisine.tile." + std::to_string(step.tile);
    // A chosen tile carries a different identifier, so the one currently on screen is looked up
    // before each tap.
    ASSERT_TRUE(tapShown(shows(id) ? id : id + ".chosen")) << step.tile;
    std::size_t chosen = 0;
    for (int tile = 0; tile < 20; ++tile) {
      const bool isChosen = shows("cuisine.tile." + std::to_string(tile) + ".chosen");
      chosen += isChosen;
      // A chosen tile says so with its tick, drawn on the same fill as the others.
      EXPECT_EQ(shows("cuisine.tick." + std::to_string(tile)), isChosen) << tile;
    }
    EXPECT_EQ(chosen, step.chosen) << "after a tap on " << step.tile;
  }
  EXPECT_NE(host->findText("Maximum 5"), nullptr);
  ASSERT_TRUE(tap("sheet.confirm"));
  // 3 was let go and 2 never got in, so neither is listed; 19 is there through its second tap.
  EXPECT_EQ(textsIn("partner.cuisines"), "0, 5, 8, 13, 19");
}

TEST_F(PartnerFormTest, MoreThanFiveLocationsIsItsOwnAnswer) {
  showForm();
  ASSERT_TRUE(next(1));
  ASSERT_TRUE(tap("partner.locations"));
  struct Step {
    const char* control;
    const char* count;
  } steps[] = {{"locations.minus", "1"}, {"locations.plus", "2"},        {"locations.plus", "3"},
               {"locations.plus", "4"},  {"locations.plus", "5"},        {"locations.plus", "5"},
               {"locations.minus", "4"}, {"locations.more", "4"},        {"locations.plus", "4"},
               {"locations.minus", "4"}, {"locations.more.ticked", "4"}, {"locations.plus", "5"}};
  for (const auto& step : steps) {
    // The result of the tap is not asserted, because several steps are meant to have no effect;
    // the count afterwards is what decides.
    host->tapIdentifier(step.control);
    settle();
    EXPECT_EQ(textsIn("locations.count"), step.count) << "after " << step.control;
  }
  ASSERT_TRUE(tap("sheet.confirm"));
  EXPECT_EQ(textsIn("partner.locations"), "5");

  ASSERT_TRUE(tap("partner.locations"));
  EXPECT_EQ(textsIn("locations.count"), "5") << "the sheet opens at the form's count";
  ASSERT_TRUE(tap("locations.more"));
  ASSERT_TRUE(tap("sheet.confirm"));
  // The tick takes the place of the number in the box, although the sheet had opened at 5.
  EXPECT_EQ(textsIn("partner.locations"), "More than 5 locations");

  ASSERT_TRUE(tap("partner.locations"));
  EXPECT_TRUE(shows("locations.more.ticked")) << "the sheet opens ticked";
  ASSERT_TRUE(tap("sheet.confirm"));
  EXPECT_EQ(textsIn("partner.locations"), "More than 5 locations");
}

TEST_F(PartnerFormTest, TheConfirmationSaysWhereApplicationsGoAndKeepsTheAnswers) {
  showForm();
  ASSERT_TRUE(next(5));
  EXPECT_NE(host->findText("Yumbora Partner Agreement"), nullptr);
  EXPECT_TRUE(shows("partner.agreement"));
  // The agreement is not ticked yet. The tap's result is ignored, since only the absence of the
  // question matters here.
  tap("partner.submit");
  EXPECT_EQ(host->findText("Be sure to check all your details are correct before confirming."), nullptr)
      << "the button waits for the acknowledgement";
  ASSERT_TRUE(tap("partner.agreement.check"));
  ASSERT_TRUE(tap("partner.submit"));
  ASSERT_TRUE(waitForText("Be sure to check all your details are correct before confirming."));
  ASSERT_TRUE(host->tapText("Cancel"));
  settle();
  EXPECT_FALSE(shows("partner.notice")) << "Cancel only closes";
  // Asking again without touching the agreement shows that Cancel kept the tick.
  ASSERT_TRUE(tap("partner.submit"));
  ASSERT_TRUE(waitForText("Confirm"));
  ASSERT_TRUE(host->tapText("Confirm"));
  settle();
  EXPECT_EQ(host->findText("Be sure to check all your details are correct before confirming."), nullptr);
  EXPECT_EQ(textsIn("partner.notice"), std::string(kPartnerApplicationNotice));
  EXPECT_TRUE(shows("partner.agreement.ticked")) << "the answers stay";
  EXPECT_EQ(shownPage(), 5);
  // Confirming must not close the form: the notice appears on the same last page.
  EXPECT_EQ(*dismissals, 0);
}

// Adds no helpers, so its tests tap through host directly and call settle() themselves.
class PartnerIntroTest : public testing::HelpScreenTest {};

// Back does not step one page at a time: after three taps forward, a single back goes from page 3
// to the welcome page 0. From the welcome page itself it closes the screen.
TEST_F(PartnerIntroTest, TheButtonWalksThePagesAndBackReturnsToTheWelcome) {
  struct Case {
    std::vector<const char*> taps;
    const char* page;  // shown afterwards; empty: the screen closed
    const char* button;
    bool dots;
  } cases[] = {
      {{}, "partnerIntro.page.0", "Get Started", false},
      {{"partnerIntro.next"}, "partnerIntro.page.1", "Continue", true},
      {{"partnerIntro.next", "partnerIntro.next", "partnerIntro.next"}, "partnerIntro.page.3", "Continue", true},
      {{"partnerIntro.next", "partnerIntro.next", "partnerIntro.next", "partnerIntro.back"},
       "partnerIntro.page.0",
       "Get Started",
       false},
      {{"partnerIntro.next", "partnerIntro.skip"}, "partnerIntro.page.1", "Continue", true},
      {{"partnerIntro.back"}, "", "", false},
  };
  for (const auto& c : cases) {
    showCountingDismissals(AnyView(NavigationView(AnyView(BecomePartnerView()))));
    *dismissals = 0;
    for (const char* control : c.taps) {
      ASSERT_TRUE(host->tapIdentifier(control)) << control;
      settle();
    }
    // A closed screen has no page or button to look for, so the row ends once the single dismissal
    // is counted.
    if (std::string(c.page).empty()) {
      EXPECT_EQ(*dismissals, 1);
      continue;
    }
    EXPECT_TRUE(shows(c.page)) << c.page;
    EXPECT_NE(host->findText(c.button), nullptr) << c.page;
    EXPECT_EQ(shows("partnerIntro.dot.bar"), c.dots && std::string(c.page) != "partnerIntro.page.4") << c.page;
    EXPECT_EQ(*dismissals, 0) << c.page;
  }
}

TEST_F(PartnerIntroTest, TheLastPageOpensANewFormEachTime) {
  show(AnyView(NavigationView(AnyView(BecomePartnerView()))));
  settle();
  // Four taps lead from the welcome page to the last benefit page; the next tap on the same button
  // opens the form.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(host->tapIdentifier("partnerIntro.next"));
  settle();
  EXPECT_NE(host->findText("Only 5% Commission"), nullptr);
  // The first round leaves the form on its page 1. If the second round got the same form back, it
  // would not find "Your Business Details", the title of page 0.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(host->tapIdentifier("partnerIntro.next")) << round;
    settle();
    ASSERT_TRUE(waitFor("BusinessDetailsView")) << round;
    EXPECT_NE(host->findText("Your Business Details"), nullptr) << round;
    ASSERT_TRUE(host->tapIdentifier("partner.next"));
    settle();
    EXPECT_TRUE(shows("partner.page.1")) << round;
    ASSERT_TRUE(host->tapIdentifier("header.back"));
    settle();
    // The next round taps the introduction's button again, so the form has to be gone first.
    ASSERT_TRUE(waitUntil([&] { return !shows("BusinessDetailsView"); })) << round;
    EXPECT_NE(host->findText("Only 5% Commission"), nullptr) << round << ": back on the last benefit page";
  }
}

}  // namespace partner_form_test
}  // namespace yumbora
