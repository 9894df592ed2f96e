// The rules behind the table screens: the booking form's steps, the time-slot sections, the reservation row,
// table codes and the floor plan's choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reservations/BookingSlotSections.h"
#include "reservations/BookingSteps.h"
#include "reservations/DineInFloorPlan.h"
#include "reservations/ReservationRowState.h"
#include "reservations/TableCode.h"

namespace yumbora {
namespace booking_rules_test {

// Checks the reservation rules as plain functions, with no screen, camera or service involved.
// Most tests hold a table of named cases, run the rule on each one and compare the result with the
// expected value, printing the case's name or input when they differ. The booking form's functions
// change a BookingSteps in place, so their loops give each case a copy or a fresh value to work
// on. The valid entries below are shared and constant: a case that needs a bad field changes a
// copy. The slot, row and table code tests compare returned values, and the last test walks one
// selection through a sequence of floors, where the order of the calls matters.
const BookingEntries kGoodEntries{"Demo Diner", "diner@yumbora.test", "07700900123", "07:30 PM"};

// Sets just the two fields that decide on verification and leaves the rest at their defaults. The
// type is passed through as written, so cases can try capitals and unknown words.
SiteSettingsModel verifySettings(std::int64_t verify, std::string type) {
  SiteSettingsModel settings;
  settings.bookingVerify = verify;
  settings.bookingVerifyType = std::move(type);
  return settings;
}

// The model holds the two flags as numbers, so true becomes 1 and false becomes 0.
UserModel userVerified(bool email, bool phone) {
  UserModel user;
  user.emailVerify = email ? 1 : 0;
  user.phoneVerify = phone ? 1 : 0;
  return user;
}

// Settings and user are absent throughout this test, so the outcome depends on the step and the
// entries alone. An empty outcome, written {}, stands for a Continue that was neither refused nor
// turned into sending or verifying.
TEST(BookingStepsTest, ContinueMovesChecksOrRefusesByStepAndEntries) {
  struct Case {
    const char* name;
    BookingSteps before;
    BookingEntries entries;
    BookingContinue outcome;
    int step;
    double progress;
  };
  // Each of these three helpers spoils one field of otherwise good entries, so a refusal can be
  // traced to that field.
  auto withName = [](std::string name) {
    auto entries = kGoodEntries;
    entries.name = std::move(name);
    return entries;
  };
  auto withEmail = [](std::string email) {
    auto entries = kGoodEntries;
    entries.email = std::move(email);
    return entries;
  };
  auto withMobile = [](std::string mobile) {
    auto entries = kGoodEntries;
    entries.mobile = std::move(mobile);
    return entries;
  };
  // An empty selectTime is how the form says that no slot is chosen.
  auto noTime = kGoodEntries;
  noTime.selectTime.clear();
  // The bar grows by 33 with each ordinary step: 33 at the start, then 66, 99 and 132 on the
  // review. Fields not named here, the edit flags among them, keep their defaults.
  const BookingSteps step0{}, step1{.selectedTab = 1, .progressValue = 66},
      step2{.selectedTab = 2, .progressValue = 99};
  // With an edit flag set, a Continue that passes jumps straight to step 3 and leaves the bar
  // alone: 33 stays 33 here, where the ordinary way would give step 1 and 66.
  const BookingSteps editDetails{.selectedTab = 0, .progressValue = 33, .isEditUserData = true};
  const BookingSteps editTime{.selectedTab = 1, .progressValue = 66, .isSelectTimeAndDateUserData = true};
  // The bar starts at 100, the value that editing the guests from the review sets, and must still
  // be 100 after the jump to step 3.
  const BookingSteps editGuests{.selectedTab = 2, .progressValue = 100, .isEditUserData = true};
  // The limits are tried from both sides. An email ending may have four letters but not one or
  // five, and a mobile number may have 8 to 13 digits with no plus sign or blank. Blanks count as
  // empty for the name, including no-break and em spaces. When everything is wrong, the name is
  // reported first. The details are checked again on the guests step, so a mobile number of "1" is
  // refused there too.
  const std::vector<Case> cases{
      {"details pass", step0, kGoodEntries, {}, 1, 66},
      {"blank name", step0, withName(" \t "), BookingContinue::refused("Please enter name"), 0, 33},
      {"no-break spaces only", step0, withName("\u00a0\u2003"), BookingContinue::refused("Please enter name"), 0, 33},
      {"name first, all wrong", step0, BookingEntries{"", "x", "1", ""}, BookingContinue::refused("Please enter name"),
       0, 33},
      {"no email", step0, withEmail(" "), BookingContinue::refused("Please enter email address"), 0, 33},
      {"four-letter ending", step0, withEmail("a.b@c.info"), {}, 1, 66},
      {"one-letter ending", step0, withEmail("a@b.c"), BookingContinue::refused("Please enter valid email address"), 0,
       33},
      {"five-letter ending", step0, withEmail("a@b.abcde"),
       BookingContinue::refused("Please enter valid email address"), 0, 33},
      {"leading blank", step0, withEmail(" a@b.co"), BookingContinue::refused("Please enter valid email address"), 0,
       33},
      {"blank inside", step0, withEmail("a b@c.co"), BookingContinue::refused("Please enter valid email address"), 0,
       33},
      {"no mobile", step0, withMobile(""), BookingContinue::refused("Please enter mobile number"), 0, 33},
      {"8 digits", step0, withMobile("12345678"), {}, 1, 66},
      {"13 digits", step0, withMobile("1234567890123"), {}, 1, 66},
      {"7 digits", step0, withMobile("1234567"), BookingContinue::refused("Please enter valid mobile number"), 0, 33},
      {"14 digits", step0, withMobile("12345678901234"), BookingContinue::refused("Please enter valid mobile number"),
       0, 33},
      {"plus sign", step0, withMobile("+447700900123"), BookingContinue::refused("Please enter valid mobile number"), 0,
       33},
      {"blank between digits", step0, withMobile("07700 900123"),
       BookingContinue::refused("Please enter valid mobile number"), 0, 33},
      // Coming back from the review to change the details still checks them, then returns to the review.
      {"edited details pass", editDetails, kGoodEntries, {}, 3, 33},
      {"edited details emptied", editDetails, withName(""), BookingContinue::refused("Please enter name"), 0, 33},
      {"a slot chosen", step1, kGoodEntries, {}, 2, 99},
      {"no slot", step1, noTime, BookingContinue::refused("Please select Time"), 1, 66},
      {"new date, no slot yet", editTime, noTime, BookingContinue::refused("Please select Time"), 1, 66},
      {"edited time", editTime, kGoodEntries, {}, 3, 66},
      {"guests", step2, kGoodEntries, {}, 3, 132},
      {"guests with bad details", step2, withMobile("1"), BookingContinue::refused("Please enter valid mobile number"),
       2, 99},
      {"edited guests", editGuests, kGoodEntries, {}, 3, 100},
  };
  for (const auto& c : cases) {
    // continueTapped changes the steps it is given, and the case itself is constant, so it works
    // on a copy.
    auto steps = c.before;
    EXPECT_EQ(booking_steps::continueTapped(steps, c.entries, std::nullopt, std::nullopt), c.outcome) << c.name;
    // Step and bar are checked after refusals as well: a refused Continue must leave both where
    // they were.
    EXPECT_EQ(steps.selectedTab, c.step) << c.name;
    EXPECT_EQ(steps.progressValue, c.progress) << c.name;
  }
}

// On the review step Continue means Confirm, and the outcome tells the caller whether to send the
// booking or verify a channel first.
TEST(BookingStepsTest, ConfirmVerifiesFirstOnlyWhereTheSettingsAskAndTheChannelIsOpen) {
  struct Case {
    const char* name;
    std::optional<SiteSettingsModel> settings;
    std::optional<UserModel> user;
    BookingContinue outcome;
  };
  // Verification is asked for when it is switched on, a user is stored and the channel named by
  // the type is unverified. The type ignores capitals, and email goes by the word "mail": "email"
  // counts as an unknown type and sends. For "both", one verified channel is enough, so a user
  // with just the email verified sends at once.
  const std::vector<Case> cases{
      {"no settings", std::nullopt, userVerified(false, false), BookingContinue::send()},
      {"verification off", verifySettings(0, "phone"), userVerified(false, false), BookingContinue::send()},
      {"phone, unverified", verifySettings(1, "phone"), userVerified(true, false),
       BookingContinue::verify(OTPType::phone)},
      {"phone in capitals", verifySettings(1, "PHONE"), userVerified(true, false),
       BookingContinue::verify(OTPType::phone)},
      {"phone, verified", verifySettings(1, "phone"), userVerified(false, true), BookingContinue::send()},
      {"mail, unverified", verifySettings(1, "mail"), userVerified(false, true),
       BookingContinue::verify(OTPType::email)},
      {"both, neither", verifySettings(1, "both"), userVerified(false, false), BookingContinue::verify(OTPType::both)},
      {"both, email only", verifySettings(1, "both"), userVerified(true, false), BookingContinue::send()},
      {"another type", verifySettings(1, "email"), userVerified(false, false), BookingContinue::send()},
      {"no stored user", verifySettings(1, "phone"), std::nullopt, BookingContinue::send()},
  };
  for (const auto& c : cases) {
    BookingSteps steps{.selectedTab = 3, .progressValue = 132};
    EXPECT_EQ(booking_steps::continueTapped(steps, kGoodEntries, c.settings, c.user), c.outcome) << c.name;
    // Neither sending nor verifying moves the form: it stays on the review, whatever the outcome.
    EXPECT_EQ(steps.selectedTab, 3) << c.name;
  }
}

// Going back and jumping from the review change several fields together, so the expected value is
// a whole BookingSteps. A title or flag left over from the previous step then fails the test.
TEST(BookingStepsTest, BackCloseAndTheReviewLinksSetStepBarTitleAndFlags) {
  struct Case {
    const char* name;
    BookingSteps before;
    // One signature for every action: the result says whether the form should close. closeTapped
    // fits as it is, while back and edit are wrapped in lambdas that return false.
    std::function<bool(BookingSteps&)> act;
    BookingSteps after;
    bool closes;
  };
  // The review has its own title, which shows which of the edit links put the default title back.
  const BookingSteps review{.selectedTab = 3, .progressValue = 132, .headerTital = "Preview"};
  // Closing leaves the form on step 0 alone. On step 2 it goes one step back instead, the bar
  // falling from 99 to 66, and drops the edit flag.
  const std::vector<Case> cases{
      {"close on step 0", BookingSteps{}, booking_steps::closeTapped, BookingSteps{}, true},
      {"close on step 2", BookingSteps{.selectedTab = 2, .progressValue = 99, .isEditUserData = true},
       booking_steps::closeTapped, BookingSteps{.selectedTab = 1, .progressValue = 66}, false},
      {"back on step 1", BookingSteps{.selectedTab = 1, .progressValue = 66, .isSelectTimeAndDateUserData = true},
       [](BookingSteps& s) {
         // Back from step 1 gives a default BookingSteps: step 0 with the flag for editing the
         // time cleared.
         booking_steps::back(s);
         return false;
       },
       BookingSteps{}, false},
      {"edit date and time", review,
       [](BookingSteps& s) {
         // The flag set here is what lets the next Continue return to the review instead of going
         // on to the guests.
         booking_steps::edit(s, BookingEdit::dateAndTime);
         return false;
       },
       BookingSteps{.selectedTab = 1, .progressValue = 66, .isSelectTimeAndDateUserData = true}, false},
      {"edit guests keeps the title", review,
       [](BookingSteps& s) {
         // Unlike the other two links, this one sets no edit flag and keeps the "Preview" title,
         // and the bar goes to 100 rather than 99.
         booking_steps::edit(s, BookingEdit::guestsAndInstructions);
         return false;
       },
       BookingSteps{.selectedTab = 2, .progressValue = 100, .headerTital = "Preview"}, false},
      {"edit personal details", review,
       [](BookingSteps& s) {
         booking_steps::edit(s, BookingEdit::personalDetails);
         return false;
       },
       BookingSteps{.selectedTab = 0, .progressValue = 33, .isEditUserData = true}, false},
  };
  for (const auto& c : cases) {
    auto steps = c.before;
    EXPECT_EQ(c.act(steps), c.closes) << c.name;
    EXPECT_EQ(steps, c.after) << c.name;
  }
  // The buttons and the bar depend on the step alone: the title turns to "Confirm" on step 3, Back
  // shows on steps 1 and 2, and the bar is hidden on the review.
  for (int step = 0; step <= 3; ++step) {
    BookingSteps steps{.selectedTab = step};
    EXPECT_EQ(booking_steps::continueTitle(steps), step == 3 ? "Confirm" : "Continue");
    EXPECT_EQ(booking_steps::showsBack(steps), step == 1 || step == 2);
    EXPECT_EQ(booking_steps::showsProgress(steps), step != 3);
  }
}

// No offered time may be lost: whatever its text, a slot has to land in a section, or the diner
// could not choose it.
TEST(BookingSlotSectionsTest, EveryOfferedTimeFallsInOneSection) {
  using Sections = std::vector<SlotSection>;
  struct Case {
    const char* name;
    std::vector<std::string> slots;
    Sections sections;
  };
  // 12:00 AM is the start of the day, so it belongs to Morning, and 12:00 PM opens Lunch. Times
  // between two periods go to the closer end: 11:50 AM is 5 minutes after 11:45 and 10 before
  // noon, so Morning; 11:55 AM is 10 after and 5 before, so Lunch. Text that is no time falls to
  // Dinner. Blanks around a time are ignored for sorting but kept in the slot's text, and a
  // section without slots is left out.
  const std::vector<Case> cases{
      {"the ends of each period",
       {"12:00 AM", "11:45 AM", "12:00 PM", "4:45 PM", "5:00 PM", "7:45 PM", "8:00 PM", "11:30 PM"},
       {{"Morning", {"12:00 AM", "11:45 AM"}},
        {"Lunch", {"12:00 PM", "4:45 PM"}},
        {"Evening", {"5:00 PM", "7:45 PM"}},
        {"Dinner", {"8:00 PM", "11:30 PM"}}}},
      {"the stand-in's Saturday",
       {"10:00 AM", "10:30 AM", "11:00 AM", "11:30 AM", "12:00 PM", "12:30 PM", "01:00 PM", "01:30 PM", "05:00 PM",
        "05:30 PM", "06:00 PM", "06:30 PM", "07:00 PM", "07:30 PM", "08:00 PM", "08:30 PM", "09:00 PM", "09:30 PM",
        "10:00 PM"},
       {{"Morning", {"10:00 AM", "10:30 AM", "11:00 AM", "11:30 AM"}},
        {"Lunch", {"12:00 PM", "12:30 PM", "01:00 PM", "01:30 PM"}},
        {"Evening", {"05:00 PM", "05:30 PM", "06:00 PM", "06:30 PM", "07:00 PM", "07:30 PM"}},
        {"Dinner", {"08:00 PM", "08:30 PM", "09:00 PM", "09:30 PM", "10:00 PM"}}}},
      {"gaps go to the nearer period",
       {"11:50 AM", "11:55 AM", "4:50 PM", "4:55 PM", "7:50 PM", "7:55 PM", "11:45 PM"},
       {{"Morning", {"11:50 AM"}},
        {"Lunch", {"11:55 AM", "4:50 PM"}},
        {"Evening", {"4:55 PM", "7:50 PM"}},
        {"Dinner", {"7:55 PM", "11:45 PM"}}}},
      {"a blank kept from the list",
       {"12:00 PM", " 12:30 PM", " 08:00 PM "},
       {{"Lunch", {"12:00 PM", " 12:30 PM"}}, {"Dinner", {" 08:00 PM "}}}},
      {"a 24-hour time", {"17:00"}, {{"Evening", {"17:00"}}}},
      {"no time at all", {"soon"}, {{"Dinner", {"soon"}}}},
      {"only dinner", {"9:00 PM"}, {{"Dinner", {"9:00 PM"}}}},
      {"nothing offered", {}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(slotSections(c.slots), c.sections) << c.name;
  // Both ends count, so 4:45 PM stays. 17:00 is read as 5 PM and falls outside, and "bad" is
  // dropped rather than put anywhere, unlike in slotSections.
  EXPECT_EQ(timesInRange({"12:30 PM", "11:50 AM", "4:45 PM", "17:00", "bad"}, "12:00 PM", "4:45 PM"),
            (std::vector<std::string>{"12:30 PM", "4:45 PM"}));
  // A bound that cannot be read as a time gives an empty range instead of letting everything
  // through.
  EXPECT_TRUE(timesInRange({"12:30 PM"}, "noon", "4:45 PM").empty());
}

// The same status gives a different row on the active and the completed list, so every case names
// both. The status is compared without regard to capitals, as "APPROVED" and "approved" show.
TEST(ReservationRowStateTest, StatusAndListGiveTextsAndTheOneAction) {
  using S = ReservationRowState;
  struct Case {
    const char* status;
    bool completed;
    std::string reason;
    S expected;
  };
  // Every case on the completed list has the rebook layout and offers to book again, whatever the
  // status. The reason line appears there alone: the active "Cancel" row has the reason "Ill" but
  // shows none. An empty reason gives no line, while one made of blanks is not trimmed and gives
  // "Reason:" followed by them.
  const std::vector<Case> cases{
      {"Pending",
       false,
       "",
       {S::Layout::cancel, "Please wait for the restaurant to confirm your booking.", S::Tone::textColor, std::nullopt,
        S::Action::cancel, "", S::Tone::green}},
      {"APPROVED",
       false,
       "",
       {S::Layout::rebook, "Your booking at Saffron Lane is accepted.", S::Tone::green, std::nullopt,
        S::Action::bookAgain, "Completed", S::Tone::green}},
      {"Cancel",
       false,
       "Ill",
       {S::Layout::cancel, "Your reservation has been cancelled", S::Tone::textColor, std::nullopt, S::Action::none,
        "Cancelled", S::Tone::mainColor}},
      {"Rejected",
       false,
       "",
       {S::Layout::cancel, "Your reservation has been cancelled", S::Tone::textColor, std::nullopt, S::Action::none, "",
        S::Tone::green}},
      {"Something",
       false,
       "",
       {S::Layout::cancel, "Your reservation has been cancelled", S::Tone::textColor, std::nullopt, S::Action::cancel,
        "", S::Tone::green}},
      {"CANCEL",
       true,
       "Plans changed",
       {S::Layout::rebook, "Cancelled", S::Tone::mainColor, "Reason: Plans changed", S::Action::bookAgain, "Cancelled",
        S::Tone::mainColor}},
      {"approved",
       true,
       "",
       {S::Layout::rebook, "Completed", S::Tone::green, std::nullopt, S::Action::bookAgain, "Completed",
        S::Tone::green}},
      {"Pending",
       true,
       "  ",
       {S::Layout::rebook, "", S::Tone::black, "Reason:   ", S::Action::bookAgain, "", S::Tone::green}},
      {"", true, "", {S::Layout::rebook, "", S::Tone::black, std::nullopt, S::Action::bookAgain, "", S::Tone::green}},
  };
  for (const auto& c : cases) {
    ReservationModel booking;
    booking.status = c.status;
    booking.cancelReason = c.reason;
    // The name is needed because the message for an approved booking quotes it.
    booking.restaurant.restaurantName = "Saffron Lane";
    EXPECT_EQ(reservationRowState(booking, c.completed), c.expected) << c.status << (c.completed ? " completed" : "");
  }
  // A missing restaurant name does not stop the message: the name's place stays empty, which
  // leaves two blanks after "at".
  ReservationModel nameless;
  nameless.status = "approved";
  EXPECT_EQ(reservationStatusMessage(nameless), "Your booking at  is accepted.");
}

// A scanned code can hold any text, so the parser has to turn away everything that is not exactly
// a code, a comma and a number.
TEST(TableCodeTest, OnlyARestaurantCodeAndATableNumberAreATableCode) {
  struct Case {
    std::string text;
    // No value means that the text must be refused with the standard message.
    std::optional<TableCode> code;
  };
  // Blanks around either part are cut off, and leading zeros go, so "05" becomes "5". Zero itself,
  // a four-digit number and a second comma are refused, and so are a web address and a code with
  // blanks inside, even when ",5" follows.
  const std::vector<Case> cases{
      {"forno-rosso,5", TableCode{"forno-rosso", "5"}},
      {" forno-rosso , 12 ", TableCode{"forno-rosso", "12"}},
      {"R12,05", TableCode{"R12", "5"}},
      {"R12,5,7", std::nullopt},
      {"R12,", std::nullopt},
      {",5", std::nullopt},
      {"R12", std::nullopt},
      {"R12,0", std::nullopt},
      {"R12,1234", std::nullopt},
      {"R12,five", std::nullopt},
      {"https://example.com/a,5", std::nullopt},
      {"a code with spaces,5", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    auto parsed = parseTableCode(c.text);
    if (c.code) {
      // The parser returns either a code or a message. The type is asserted first because std::get
      // throws when the variant holds the other one.
      ASSERT_TRUE(std::holds_alternative<TableCode>(parsed)) << c.text;
      EXPECT_EQ(std::get<TableCode>(parsed), *c.code) << c.text;
    } else {
      ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.text;
      EXPECT_EQ(std::get<std::string>(parsed), kNotATableCodeMessage) << c.text;
    }
  }
}

// These steps build on each other: each choice starts from the floor and table that the one before
// left.
TEST(TableSelectionTest, TheChosenTableIsAlwaysOnTheFloorShown) {
  // Held by reference so that the next check can compare addresses: a second call has to return
  // the same object, not an equal copy.
  const auto& floors = RestaurantTabelDataModel::sampleFloors();
  // Asserted, since the steps below index the floors up to 2.
  ASSERT_EQ(floors.size(), 3u);
  EXPECT_EQ(&floors, &RestaurantTabelDataModel::sampleFloors()) << "made once";

  auto selection = TableSelection::start(floors);
  EXPECT_EQ(selection.selectionCat->name, "Ground Floor");
  EXPECT_EQ(tableLineNumber(selection.selectionSub), "5");

  // Changing floor drops a table that is not on the new floor, and the table's line is then empty
  // text.
  selection.chooseFloor(floors[1]);
  EXPECT_FALSE(selection.selectionSub) << "table 5 is not on the 1st Floor";
  EXPECT_EQ(selection.shownTables().size(), 4u);
  EXPECT_EQ(tableLineNumber(selection.selectionSub), "");
  selection.chooseFloor(floors[2]);
  selection.chooseTable(floors[2].subCategory[0]);
  EXPECT_EQ(tableLineNumber(selection.selectionSub), "10") << "no \"0\" in front";
  // Choosing the floor already shown must not count as a change, or a second tap on it would lose
  // the table.
  selection.chooseFloor(floors[2]);
  EXPECT_EQ(tableLineNumber(selection.selectionSub), "10") << "the same floor keeps its table";

  // A scanned number picks the floor that holds the table as well as the table itself.
  auto scanned = TableSelection::start(floors, std::string("12"));
  EXPECT_EQ(scanned.selectionCat->name, "2st Floor");
  EXPECT_EQ(tableLineNumber(scanned.selectionSub), "12");
  EXPECT_EQ(TableSelection::start(floors, std::string("9")).selectionCat->name, "Ground Floor");
  // With no floors at all there is neither a floor nor a table to choose, and the list shown is
  // empty rather than an error.
  auto none = TableSelection::start({});
  EXPECT_FALSE(none.selectionCat);
  EXPECT_TRUE(none.shownTables().empty());
}

}  // namespace booking_rules_test
}  // namespace yumbora
