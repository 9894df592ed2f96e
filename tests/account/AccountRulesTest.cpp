// The account forms' own rules: the e-mail and phone rules, the sign-up, change-password and reset checks,
// and what a code check sends for each channel.
#include <gtest/gtest.h>

#include "account/AccountForms.h"
#include "account/PasswordViewModels.h"
#include "account/SignUpViewModel.h"
#include "account/VerifyEmailAddressViewModel.h"

namespace yumbora {
namespace account_rules_test {

using platform::foundation::Json;

// The rule sees the text as typed, so a space at either end fails it. The last part may be long,
// as in "london", but takes letters only: "t3st" is refused. Capitals pass.
TEST(AccountRules, EmailAddressesNeedANameADomainAndATopLevelPartOfTwoLettersOrMore) {
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {
      {"diner@yumbora.test", true},
      {"a.b+c@x-y.co", true},
      {"d@x.uk", true},
      {"d@x.london", true},
      {"d@x.online", true},
      {"d@x.u", false},
      {"d@x.", false},
      {"dx.test", false},
      {" d@x.test", false},
      {"d@x.test ", false},
      {"d @x.test", false},
      {"d@x.te\tst", false},
      {"", false},
      {"d@x.t3st", false},
      {"DINER@YUMBORA.TEST", true},
  };
  // The quotes in the failure message make leading and trailing spaces visible.
  for (const auto& c : cases) EXPECT_EQ(isValidEmailAddress(c.text), c.valid) << '"' << c.text << '"';
}

// The text has to read as one signed 64-bit number: 9223372036854775807, the largest there is,
// counts as present, and a longer run of nines as absent. A sign is accepted, but not alone, and
// zero is absent with or without one.
TEST(AccountRules, APhoneNumberIsPresentWhenItIsAWholeNonZeroNumber) {
  struct Case {
    const char* text;
    bool present;
  } cases[] = {
      {"07700900123", true},
      {"+447700900123", true},
      {"-5", true},
      {"", false},
      {"0", false},
      {"+0", false},
      {"07700 900123", false},
      {"+", false},
      {"12a", false},
      {"99999999999999999999", false},
      {"9223372036854775807", true},
  };
  for (const auto& c : cases) EXPECT_EQ(isPhoneNumberPresent(c.text), c.present) << '"' << c.text << '"';
}

// A newline is not trimmed, so an entry holding just that counts as filled. Spaces inside the text
// stay.
TEST(AccountRules, EntriesAreTrimmedOfSpacesAndTabsOnlyForTheEmptinessTest) {
  EXPECT_TRUE(isBlankEntry("  \t "));
  EXPECT_FALSE(isBlankEntry("\n"));
  EXPECT_EQ(trimmingSpacesAndTabs("\t a b  "), "a b");
}

// With every entry empty the name is reported first. Six spaces would be long enough for a
// password yet count as empty, while " 12345" passes because its space counts towards the length.
// Both bounds are inclusive: 6 and 20 characters pass, 5 and 21 do not. The accented case is 5
// characters but 10 bytes in UTF-8, so it shows that characters are counted.
TEST(AccountRules, SignUpChecksRunInOrderAndBoundThePasswordLength) {
  struct Case {
    const char* name;
    const char* email;
    const char* mobile;
    const char* password;
    const char* message;  // "" when the form passes
  } cases[] = {
      {"", "", "", "", "Please enter name"},
      {"   ", "d@x.test", "077", "secret", "Please enter name"},
      {"Ada", " ", "077", "secret", "Please enter email address"},
      {"Ada", "d@x.test", "\t", "secret", "Please enter mobile number"},
      {"Ada", "d@x.test", "077", "      ", "Please enter password"},
      {"Ada", " d@x.test", "077", "secret", "Please enter valid email address"},
      {"Ada", "d@x.testing", "077", "secret", ""},
      {"Ada", "d@x.test", "077", "12345", "The password must be at least 6 characters long"},
      {"Ada", "d@x.test", "077", "123456", ""},
      {"Ada", "d@x.test", "077", " 12345", ""},
      {"Ada", "d@x.test", "077", "12345678901234567890", ""},
      {"Ada", "d@x.test", "077", "123456789012345678901", "The password must be at most 20 characters long"},
      {"Ada", "d@x.test", "077", "ééééé", "The password must be at least 6 characters long"},
  };
  for (const auto& c : cases) {
    // A new model for each case, so an error left by one cannot satisfy the next.
    auto model = std::make_shared<SignUpViewModel>();
    model->txtName = std::string(c.name);
    model->txtUserName = std::string(c.email);
    model->txtMobileNumber = std::string(c.mobile);
    model->txtPassword = std::string(c.password);
    const bool passes = model->validate();
    EXPECT_EQ(passes, std::string(c.message).empty()) << c.password;
    EXPECT_EQ(model->showError.get(), !passes) << c.password;
    // Passing cases are compared too: their message must be empty.
    EXPECT_EQ(model->errorMessage.get(), c.message) << c.name << "/" << c.email << "/" << c.password;
  }
}

// Blank entries are found with spaces and tabs ignored, but the two new passwords are compared
// untrimmed: "newpass " does not match "newpass", while " new pass " matches itself.
TEST(AccountRules, ChangePasswordChecksEmptinessThenTheExactMatch) {
  struct Case {
    const char* current;
    const char* next;
    const char* confirm;
    const char* message;
  } cases[] = {
      {" ", "newpass", "newpass", "Please enter old password"},
      {"old", "\t", "newpass", "Please enter new password"},
      {"old", "newpass", "", "Please confirm new password"},
      {"old", "newpass ", "newpass", "Please the same password"},
      {"old", " new pass ", " new pass ", ""},
  };
  for (const auto& c : cases) {
    auto model = std::make_shared<ChangePasswordViewModel>();
    model->txtOldPassword = std::string(c.current);
    model->txtNewPassword = std::string(c.next);
    model->txtConfiPassword = std::string(c.confirm);
    EXPECT_EQ(model->validate(), std::string(c.message).empty());
    // Compared word for word, so rewording a message in the form means changing it here as well.
    EXPECT_EQ(model->errorMessage.get(), c.message);
  }
}

// A code that is absent leaves its field out, whereas an empty one is sent as "". A code for the
// other channel is dropped: an email check never sends the phone's "otp".
TEST(AccountRules, ACodeCheckSendsTheCodesItsChannelUses) {
  struct Case {
    OTPType channel;
    std::optional<std::string> phone;
    std::optional<std::string> email;
    Json sent;
  } cases[] = {
      {OTPType::email, "111111", "222222", {{"verify_type", "email"}, {"email_otp", "222222"}}},
      {OTPType::email, "111111", std::nullopt, {{"verify_type", "email"}}},
      {OTPType::phone, "111111", "222222", {{"verify_type", "phone"}, {"otp", "111111"}}},
      {OTPType::both, "111111", "", {{"verify_type", "both"}, {"otp", "111111"}, {"email_otp", ""}}},
      {OTPType::none, std::nullopt, "222222", {{"verify_type", "both"}, {"email_otp", "222222"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(verificationParameters(c.channel, c.phone, c.email), c.sent) << c.sent.dump();
  // A channel of none is sent as "both", the same as in the last case above.
  EXPECT_STREQ(verifyTypeValue(OTPType::none), "both");
}

}  // namespace account_rules_test
}  // namespace yumbora
