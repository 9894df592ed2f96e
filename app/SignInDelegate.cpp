/*
 * Makes the modal sign-in screen through a replaceable factory, with the screen directory as the
 * fallback.
 */
#include "app/SignInDelegate.h"

#include "app/ScreenDirectory.h"

namespace yumbora {

namespace {
std::function<platform::ui::AnyView(std::shared_ptr<SignInDelegate>)>& modalSignInFactory() {
  static std::function<platform::ui::AnyView(std::shared_ptr<SignInDelegate>)> factory;
  return factory;
}
}  // namespace

platform::ui::AnyView modalSignInScreen(std::shared_ptr<SignInDelegate> delegate) {
  if (const auto& factory = modalSignInFactory()) return factory(std::move(delegate));
  // The directory is given just the page, so `delegate` plays no part on this path.
  return ScreenDirectory::shared().make("SignInView", Page::plain(PageCase::signin));
}

// Passing an empty function brings the fallback back.
void setModalSignInScreen(std::function<platform::ui::AnyView(std::shared_ptr<SignInDelegate>)> factory) {
  modalSignInFactory() = std::move(factory);
}

}  // namespace yumbora
