/*
 * Lets the diner choose a new password and confirms the change on a full-screen page. The submit
 * button calls reset(), which runs check() on the two fields and sends the request only if both
 * pass. A success sets isPassChangedLink, which opens PasswordChangedView over the form; a failed
 * check goes into the view model's error fields, which drive the alert. The callback back to
 * sign-in is handed from this view to the second one.
 */
#include "account/ResetPasswrodView.h"

#include "ui/Buttons.h"
#include "ui/HeaderView.h"
#include "ui/PassWordFieldX.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

// Returns the first problem found, or nothing when the form can be sent. The order decides the
// message: with both fields empty the diner is asked for the password, and only two filled fields
// are compared. The comparison is exact, so "Secret1" and "secret1" do not match, and spaces count
// as characters.
std::optional<std::string> ResetPasswrodView::check() const {
  const auto& model = viewModel.get();
  if (model.passwordString.get().empty()) return "Please enter password";
  if (model.confirPassword.get().empty()) return "Please enter confirm Password";
  if (model.passwordString.get() != model.confirPassword.get()) return "Password and confirm password does not match";
  return std::nullopt;
}

// A failed check stops here, before any request. The message is set before showError, so the alert
// has its text when it opens.
void ResetPasswrodView::reset() const {
  if (auto failure = check()) {
    viewModel->errorMessage = *failure;
    viewModel->showError = true;
    return;
  }
  // A copy of the state handle goes into the callback, which may run after this view value is
  // gone.
  auto changed = isPassChangedLink;
  // The callback's optional carries an error message, so an empty optional means success. Only
  // then does the confirmation page open; otherwise the form stays as it is.
  viewModel->resetPassword(userId, [changed](std::optional<std::string> message) {
    if (!message) changed.set(true);
  });
}

AnyView ResetPasswrodView::body() const {
  // The button's action captures this copy, so it does not depend on the lifetime of the view
  // value that built it.
  const ResetPasswrodView self = *this;
  auto model = viewModel.object();
  // The Field values serve only as focus markers here: Field::name stands for the new password and
  // Field::email for its confirmation. Submitting the first field moves the focus to the second.
  // Submitting the second does not send the form; that takes the button.
  auto focus = focusedField;
  // Copied out so that the full-screen cover can pass it to PasswordChangedView when it is built
  // later.
  auto back = backToSignIn;
  AnyView form =
      VStack({.spacing = 0},
             {
                 HeaderView(HeaderTypes::center, "Reset Password", [dismiss = presentationMode.get()] { dismiss(); }),
                 ScrollView(VStack(
                     {AnyView(TextX{.text = "Enter your new password to sign in.",
                                    .textColor = theme::dartTextNew(),
                                    .alignment = TextAlignment::Center,
                                    .font = theme::regular(14)})
                          .padding(Vertical, 30),
                      VStack({.spacing = 24},
                             {AnyView(PassWordFieldX(publishedBinding(model, &ResetPasswordViewModel::passwordString),
                                                     false, "New Password"))
                                  .focused(focus.equals(Field::name))
                                  .submitLabel(SubmitLabel::Next)
                                  .onSubmit([focus] { focus.set(Field::email); })
                                  .accessibilityIdentifier("reset.password"),
                              AnyView(PassWordFieldX(publishedBinding(model, &ResetPasswordViewModel::confirPassword),
                                                     false, "Confirm Password"))
                                  .focused(focus.equals(Field::email))
                                  .submitLabel(SubmitLabel::Done)
                                  .accessibilityIdentifier("reset.confirm")})
                          .padding(Bottom, 32),
                      AnyView(ButtonX{.text = "Reset Password",
                                      .textColor = colors::white,
                                      .font = theme::fredoka(16),
                                      .height = 50,
                                      .action = [self] { self.reset(); }})
                          .background(theme::mainColor())
                          .clipShape(RoundedRectangle(25, CornerStyle::Continuous))
                          .accessibilityIdentifier("reset.submit")
                          .fullScreenCover(isPassChangedLink.binding(),
                                           [back] { return AnyView(PasswordChangedView(back)); })})),
             })
          .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
          .padding(10);
  // The order of the layers matters, as a ZStack draws later entries on top: the progress overlay
  // has to follow the form to cover it.
  std::vector<AnyView> layers{form};
  if (model->inProgress.get()) layers.push_back(AccountProgressOverlay());
  // The alert is bound to showError in both directions, so closing it clears the flag and a later
  // failure can open it again.
  return ZStack(std::move(layers))
      .navigationBarHidden(true)
      .alert("Yumbora", publishedBinding(model, &ResetPasswordViewModel::showError), {{"Ok", ButtonRole::Default, {}}},
             model->errorMessage.get())
      .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
      .background(AnyView(colors::white).ignoresSafeArea())
      .accessibilityIdentifier("ResetPasswrodView");
}

// The page shown after a successful change. It hides the navigation bar, which leaves its button
// as the way on that the page itself offers.
AnyView PasswordChangedView::body() const {
  auto navigation = coordinator.object();
  auto back = backToSignIn;
  return VStack({.spacing = 30},
                {Image("ic_password_changed"),
                 VStack({.spacing = 10},
                        {AnyView(TextX{
                             .text = "Password Changed!", .textColor = theme::textColor(), .font = theme::fredoka(24)}),
                         AnyView(TextX{.text = "Your password has been changed successfully.",
                                       .textColor = theme::dartTextNew(),
                                       .alignment = TextAlignment::Center,
                                       .font = theme::regular(14)})}),
                 AnyView(ButtonX{.text = "Back to Sign In",
                                 .textColor = colors::white,
                                 .font = theme::fredoka(16),
                                 .height = 50,
                                 .action =
                                     [navigation, back] {
                                       // The caller's callback takes precedence, which lets the
                                       // opener decide how to return to sign-in. Without one, the
                                       // sign-in page is pushed on the coordinator.
                                       if (back)
                                         back();
                                       else
                                         navigation->push(Page::plain(PageCase::signin));
                                     }})
                     .padding()
                     .frame({.maxWidth = kInfinity, .maxHeight = 50})
                     .background(theme::mainColor())
                     .clipShape(RoundedRectangle(25, CornerStyle::Continuous))
                     .accessibilityIdentifier("passwordChanged.back")})
      .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
      .padding(Horizontal, 10)
      .background(AnyView(colors::white).ignoresSafeArea())
      .navigationBarHidden(true)
      .accessibilityIdentifier("PasswordChangedView");
}

}  // namespace yumbora
