/*
 * Moves the booking form between its four steps and decides what Continue leads to. The state
 * lives in the caller's BookingSteps; continueTapped checks the entries, then advances, returns to
 * the review, or tells the caller to verify a channel or send. For the date and the personal
 * details, edit sets a flag that makes Continue on that step jump back to the review, and back and
 * closeTapped clear both flags when they step back.
 */
#include "reservations/BookingSteps.h"

#include <unicode/uchar.h>

#include <regex>

#include "platform/foundation/Text.h"

namespace yumbora::booking_steps {

namespace {

// A no-break space counts as blank, being a space separator; a line break does not, being a
// control character.
bool isBookingBlank(char32_t c) { return c == U'\t' || u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR; }

bool blankOnly(const std::string& text) {
  return platform::foundation::text::trimmingCharacters(text, isBookingBlank).empty();
}

bool wholeMatch(const std::string& text, const std::regex& pattern) { return std::regex_match(text, pattern); }

}  // namespace

std::optional<std::string> validateContactDetails(const std::string& name, const std::string& email,
                                                  const std::string& mobile) {
  static const std::regex emailPattern("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}");
  static const std::regex mobilePattern("[0-9]{8,13}");
  if (blankOnly(name)) return "Please enter name";
  if (blankOnly(email)) return "Please enter email address";
  if (!wholeMatch(email, emailPattern)) return "Please enter valid email address";
  if (blankOnly(mobile)) return "Please enter mobile number";
  if (!wholeMatch(mobile, mobilePattern)) return "Please enter valid mobile number";
  return std::nullopt;
}

std::optional<OTPType> bookingVerification(const std::optional<SiteSettingsModel>& settings,
                                           const std::optional<UserModel>& user) {
  // With no settings or no user there is nothing to verify, and continueTapped then answers send.
  if (!settings || settings->bookingVerify != 1 || !user) return std::nullopt;
  const std::string type = platform::foundation::text::lowercased(settings->bookingVerifyType);
  if (type == "phone" && user->phoneVerify == 0) return OTPType::phone;
  if (type == "mail" && user->emailVerify == 0) return OTPType::email;
  if (type == "both" && user->emailVerify == 0 && user->phoneVerify == 0) return OTPType::both;
  return std::nullopt;
}

BookingContinue continueTapped(BookingSteps& steps, const BookingEntries& entries,
                               const std::optional<SiteSettingsModel>& settings, const std::optional<UserModel>& user) {
  switch (steps.selectedTab) {
    case 1:
      if (entries.selectTime.empty()) return BookingContinue::refused("Please select Time");
      if (steps.isSelectTimeAndDateUserData) {
        steps.selectedTab = 3;
        return {};
      }
      break;
    case 0:
    case 2:
      // Steps 0 and 2 share this check, so the contact details are tested again just before the
      // review.
      if (auto refusal = validateContactDetails(entries.name, entries.email, entries.mobile))
        return BookingContinue::refused(*refusal);
      if (steps.isEditUserData) {
        steps.selectedTab = 3;
        return {};
      }
      break;
    case 3:
      if (auto channel = bookingVerification(settings, user)) return BookingContinue::verify(*channel);
      return BookingContinue::send();
    default:
      return {};
  }
  // Reached from steps 0 to 2 once the checks pass and no edit flag applies: step 0 at 33 becomes
  // step 1 at 66.
  steps.selectedTab += 1;
  steps.progressValue += 33;
  return {};
}

void back(BookingSteps& steps) {
  if (steps.selectedTab <= 0) return;
  // Clearing the flags ends the edit shortcut: after Back from an edited date to step 0, Continue
  // walks through steps 1 and 2 again instead of jumping from 1 to the review.
  steps.isEditUserData = false;
  steps.isSelectTimeAndDateUserData = false;
  steps.progressValue -= 33;
  steps.selectedTab -= 1;
}

bool closeTapped(BookingSteps& steps) {
  steps.isEditUserData = false;
  steps.isSelectTimeAndDateUserData = false;
  if (steps.selectedTab == 0) return true;
  steps.selectedTab -= 1;
  steps.progressValue -= 33;
  return false;
}

void edit(BookingSteps& steps, BookingEdit link) {
  switch (link) {
    case BookingEdit::dateAndTime:
      steps.headerTital = BookingSteps::kReserveTitle;
      steps.isSelectTimeAndDateUserData = true;
      steps.selectedTab = 1;
      steps.progressValue = 66;
      break;
    case BookingEdit::guestsAndInstructions:
      // This link needs no flag, since Continue on step 2 leads to the review anyway.
      steps.selectedTab = 2;
      steps.progressValue = 100;
      break;
    case BookingEdit::personalDetails:
      steps.headerTital = BookingSteps::kReserveTitle;
      steps.isEditUserData = true;
      steps.selectedTab = 0;
      steps.progressValue = 33;
      break;
  }
}

void reviewShown(BookingSteps& steps) { steps.headerTital = BookingSteps::kReviewTitle; }

std::string continueTitle(const BookingSteps& steps) { return steps.selectedTab == 3 ? "Confirm" : "Continue"; }
// The review has no Back, but closeTapped still steps from it to step 2.
bool showsBack(const BookingSteps& steps) { return steps.selectedTab == 1 || steps.selectedTab == 2; }
bool showsProgress(const BookingSteps& steps) { return steps.selectedTab != 3; }

}  // namespace yumbora::booking_steps
