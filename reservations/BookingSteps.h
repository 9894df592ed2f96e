#pragma once

#include <optional>
#include <string>

#include "models/AccountRecords.h"
#include "models/OTPType.h"

namespace yumbora {

// Where the booking form stands: its step (0 personal details, 1 date and time, 2 guests and instructions,
// 3 review), the progress bar, the title, and whether the diner came back from the review to change the
// personal details or the date and time (Continue then returns to the review).
struct BookingSteps {
  static constexpr const char* kReserveTitle = "Reserve a table";
  static constexpr const char* kReviewTitle = "Preview";

  int selectedTab = 0;
  double progressValue = 33;
  std::string headerTital = kReserveTitle;
  bool isEditUserData = false;
  bool isSelectTimeAndDateUserData = false;
  friend bool operator==(const BookingSteps&, const BookingSteps&) = default;
};

// What Continue reads of the booking.
struct BookingEntries {
  std::string name;
  std::string email;
  std::string mobile;
  std::string selectTime;
};

enum class BookingEdit { dateAndTime, guestsAndInstructions, personalDetails };

// What Continue came to.
struct BookingContinue {
  enum class Kind { moved, refused, verify, send };
  Kind kind = Kind::moved;
  std::string message;                   // refused: what the alert says
  OTPType verification = OTPType::none;  // verify: the channel to verify first

  static BookingContinue moved() { return {}; }
  static BookingContinue refused(std::string message) { return {Kind::refused, std::move(message), OTPType::none}; }
  static BookingContinue verify(OTPType channel) { return {Kind::verify, std::string(), channel}; }
  static BookingContinue send() { return {Kind::send, std::string(), OTPType::none}; }
  friend bool operator==(const BookingContinue&, const BookingContinue&) = default;
};

namespace booking_steps {

// The first failing check of the contact details, with its message; nothing when they pass.
std::optional<std::string> validateContactDetails(const std::string& name, const std::string& email,
                                                  const std::string& mobile);
// Whether a booking needs a verification first, as the stored site settings and user say: "phone" and "mail"
// while that channel is unverified, "both" while neither is. Nothing when no verification is asked.
std::optional<OTPType> bookingVerification(const std::optional<SiteSettingsModel>& settings,
                                           const std::optional<UserModel>& user);

// Continue (on the review, Confirm). Every step's entries are checked before the form moves on, also on the
// way back to the review.
BookingContinue continueTapped(BookingSteps& steps, const BookingEntries& entries,
                               const std::optional<SiteSettingsModel>& settings, const std::optional<UserModel>& user);
// The bottom bar's Back: one step back.
void back(BookingSteps& steps);
// The title bar's close button: one step back, or true when the form is to close (step 0).
bool closeTapped(BookingSteps& steps);
// A review's "Edit" link.
void edit(BookingSteps& steps, BookingEdit link);
// The review came on screen.
void reviewShown(BookingSteps& steps);

std::string continueTitle(const BookingSteps& steps);
bool showsBack(const BookingSteps& steps);
bool showsProgress(const BookingSteps& steps);

}  // namespace booking_steps

}  // namespace yumbora
