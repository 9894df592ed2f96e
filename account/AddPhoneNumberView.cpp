/*
 * Collects a phone number and posts it to the record of the user passed in. submit() raises the
 * progress overlay, sends the request and, back on the main queue, either stores the returned
 * record and closes the screen or shows the failure in an alert. body() is drawn from the same
 * state that submit() changes.
 */
#include "account/AddPhoneNumberView.h"

#include "account/AccountForms.h"
#include "network/APIManager.h"
#include "network/StoredValues.h"
#include "platform/foundation/DispatchQueue.h"
#include "ui/TextFieldX.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;
using platform::foundation::Json;

void AddPhoneNumberView::submit() const {
  if (isBlankEntry(txtMobileNumber.get())) {
    errorMessage.set("Please enter mobile number");
    showError.set(true);
    return;
  }
  inProgress.set(true);
  // The reply can arrive after this call has returned, so the callback keeps copies of the state
  // handles and the dismiss action rather than a pointer to the view.
  auto progress = inProgress;
  auto failure = errorMessage;
  auto alert = showError;
  auto dismiss = presentationMode.get();
  // The record id ends the address: with id 42 the path ends in users/42.
  APIManager().requestBuilder<UserModel>(
      withRoleId(Json{{"phone_number", txtMobileNumber.get()}, {"phone_verify", "0"}}), std::nullopt, {},
      usersBaseURL() + std::to_string(userData.get().id), HTTPMethod::POST, BodyType::formURLEncoded, false,
      [progress, failure, alert, dismiss](std::string message, std::optional<UserModel> record, std::optional<Json>) {
        // The reply changes state and closes the screen, so it is moved to the main queue first.
        platform::foundation::DispatchQueue::main().async([progress, failure, alert, dismiss, message, record] {
          progress.set(false);
          if (record) {
            // Stored before closing, so whatever reads the user data after the dismissal finds the
            // returned record.
            StoredValues::setUserData(*record);
            dismiss();
            return;
          }
          // An empty message is replaced, and the text is set before the alert is raised.
          failure.set(message.empty() ? std::string(FailureMessage::noMessage) : message);
          alert.set(true);
        });
      });
}

AnyView AddPhoneNumberView::body() const {
  const AddPhoneNumberView self = *this;
  AnyView column =
      VStack({.spacing = 16},
             {AnyView(TextX{.text = "Add Phone Number", .textColor = theme::textColor(), .font = theme::semiBold(24)})
                  .padding(),
              AnyView(TextFieldX(txtMobileNumber.binding(), "Phone Number", "Phone Number", true,
                                 KeyboardType::PhonePad, INT64_MAX))
                  .accessibilityIdentifier("addPhone.number"),
              Button(AnyView(TextX{.text = "Submit", .textColor = colors::white, .font = theme::semiBold(16)})
                         .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
                         .frame(120, 45)
                         .background(theme::mainColor())
                         .clipShape(Capsule()),
                     [self] { self.submit(); })
                  .padding(Top, kStandardPadding)
                  .accessibilityIdentifier("addPhone.submit"),
              Spacer()})
          .padding(Horizontal, 10);
  std::vector<AnyView> layers{column};
  if (inProgress.get()) layers.push_back(AccountProgressOverlay());
  return ZStack(std::move(layers))
      .navigationBarBackButtonHidden(true)
      .alert("Yumobra", showError.binding(), {{"Ok", ButtonRole::Default, {}}}, errorMessage.get())
      .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
      .background(AnyView(colors::white).ignoresSafeArea())
      .accessibilityIdentifier("AddPhoneNumberView");
}

}  // namespace yumbora
