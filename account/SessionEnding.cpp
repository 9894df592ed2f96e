/*
 * Ends a session in two halves, a logout request to the service and a local clearing that does not
 * wait for its answer, and registers the platform calls that the session hooks use for the icon
 * badge and the Google sign-out.
 */
#include "account/SessionEnding.h"

#include "account/AccountForms.h"
#include "cart/BasketEngineRecords.h"
#include "network/APIManager.h"
#include "network/SessionHooks.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/services/GoogleSignIn.h"
#include "platform/ui/uikit/Application.h"

namespace yumbora {

using platform::foundation::Json;

void signOut(std::function<void()> done) {
  // The request takes the session's tokens as it is made, before they are removed below.
  APIManager().requestBuilder<GenericModel>(
      withRoleId(Json::object()), std::nullopt, {}, usersBaseURL() + "logout", HTTPMethod::POST,
      BodyType::formURLEncoded, false,
      [done = std::move(done)](std::string, std::optional<GenericModel>, std::optional<Json>) mutable {
        // Message and record are ignored, so a refusal runs `done` just as a success does; an
        // empty `done` is allowed and skipped.
        platform::foundation::DispatchQueue::main().async([done = std::move(done)] {
          if (done) done();
        });
      });
  clearSignedInSession();
}

void installSessionHooks() {
  SessionHooks::setBadgeHandler(
      [](int number) { platform::ui::uikit::Application::shared().setApplicationIconBadgeNumber(number); });
  SessionHooks::setGoogleSignOutHandler([] { platform::services::GoogleSignIn::sharedInstance().signOut(); });
}

}  // namespace yumbora
