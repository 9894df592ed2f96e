/*
 * Draws either the wrapped screen or a sign-in notice, depending on the stored login flag. The
 * notice's button sets `isSigningIn`, which presents the sign-in route as a full-screen cover; a
 * sign-in that was not skipped raises `signIns`, and the next drawing reads the flag again. The
 * wrapped screen is built only once the flag is set.
 */
#include "app/PushSignInGate.h"

#include <memory>

#include "app/Routes.h"
#include "app/ScreenDirectory.h"
#include "app/SignInDelegate.h"
#include "network/StoredKeys.h"
#include "platform/foundation/UserDefaults.h"
#include "ui/HeaderView.h"
#include "ui/NotFoundView.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

AnyView PushSignInGate::body() const {
  // Read afresh at each drawing: the sign-in presented below stores it, and tells `signIns`.
  (void)signIns.get();
  if (platform::foundation::UserDefaults::standard().flag(StoredKey::isLogin)) return screen();
  // The closures below capture these copies and not `this`, so they do not depend on this view
  // value still existing when a tap or the end of a sign-in calls them.
  auto close = dismiss.get();
  auto signingIn = isSigningIn;
  auto finished = signIns;
  AnyView signIn = Button(AnyView(TextX{.text = "Sign In", .textColor = colors::white, .font = theme::medium(16)})
                              .frame(160, 45)
                              .background(theme::mainColor())
                              .clipShape(Capsule()),
                          [signingIn] { signingIn.set(true); })
                       .accessibilityIdentifier("push.signIn");
  AnyView notice = VStack({.alignment = Center, .spacing = 24},
                          {AnyView(NotFoundView({"ic_foundblank"}, message, theme::medium(16), "")), signIn})
                       .frame({.maxWidth = kInfinity})
                       .padding(EdgeInsets{50, 30, 0, 30})
                       .accessibilityIdentifier("push.signInNeeded");
  return VStack({.spacing = 0},
                {AnyView(HeaderView(HeaderTypes::normal, title, [close] { close(); })).padding(Horizontal, 10), notice,
                 Spacer()})
      .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
      .background(AnyView(theme::backgroundColor()).ignoresSafeArea())
      .fullScreenCover(signingIn.binding(), [finished] {
        return ScreenDirectory::shared().make(
            route::SignIn{std::make_shared<SignInFinishedAction>([finished](bool skipped) {
              // Only the change matters, not the count itself. A skipped sign-in leaves it alone,
              // so the notice stays.
              if (!skipped) finished.set(finished.get() + 1);
            })});
      });
}

}  // namespace yumbora
