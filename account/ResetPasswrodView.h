#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "account/AccountForms.h"
#include "account/PasswordViewModels.h"
#include "app/Coordinator.h"
#include "platform/ui/UI.h"

namespace yumbora {

// The last step of the forgot-password flow: the new password twice, checked here, then set on the service;
// on success the password-changed screen covers it.
struct ResetPasswrodView : platform::ui::View<ResetPasswrodView> {
  platform::ui::EnvironmentObject<Coordinator> coordinators;
  platform::ui::Environment<platform::ui::DismissAction> presentationMode{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::StateObject<ResetPasswordViewModel> viewModel;
  platform::ui::State<bool> isPassChangedLink{false};
  platform::ui::FocusState<std::optional<Field>> focusedField{std::nullopt};
  std::int64_t userId = 0;
  std::function<void()> backToSignIn;

  ResetPasswrodView(std::int64_t userId, std::function<void()> backToSignIn = {})
      : userId(userId), backToSignIn(std::move(backToSignIn)) {}

  platform::ui::AnyView body() const;
  // The local check: the first failing rule's message, or nothing.
  std::optional<std::string> check() const;
  void reset() const;
};

// The confirmation that ends the forgot-password flow. "Back to Sign In" closes the flow it ends when it was
// given how (`backToSignIn`), so sign-in shows once; as a page of its own it pushes the sign-in page.
struct PasswordChangedView : platform::ui::View<PasswordChangedView> {
  platform::ui::EnvironmentObject<Coordinator> coordinator;
  platform::ui::State<bool> isLinkToSignInView{false};
  platform::ui::State<bool> isBackToHome{false};
  std::function<void()> backToSignIn;

  explicit PasswordChangedView(std::function<void()> backToSignIn = {}) : backToSignIn(std::move(backToSignIn)) {}

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
