#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "service/KeyedHash.h"
#include "service/Outbox.h"
#include "service/ServiceContext.h"

namespace httplib {
class Server;
}

namespace standin {

// Stands in for the Google and Apple sign-in providers: after the diner's consent in the app, the app's
// sign-in client asks here for an identity, which comes with an identity token signed under the
// provider's own key. The service checks a social sign-in by that token (`tokenCheck`), so a social id
// alone never reaches an account.
class SocialProviders {
public:
  struct Identity {
    std::string subject;  // the provider's stable user id
    std::string email;
    std::string name;
    std::string idToken;
  };

  SocialProviders(std::string signingKey, Clock clock) : sign_(std::move(signingKey)), clock_(std::move(clock)) {}

  // The identity of `email` at `provider` ("google" or "apple"), with a token for `audience` (the client id)
  // valid for an hour.
  Identity authorize(const std::string& provider, const std::string& audience, const std::string& email,
                     const std::string& name) const;
  // The subject a genuine, unexpired token of `provider` was issued for; `provider` is the service's social
  // type ("gmail" or "apple") or the provider's own name.
  std::optional<std::string> subjectOf(const std::string& provider, const std::string& token) const;
  SocialTokenCheck tokenCheck() const;

  // Registers, before the server's catch-all routes:
  //   POST /providers/google/authorize, /providers/apple/authorize  {"client_id", "email", "name"?}
  //        -> {"sub", "email", "name", "id_token"}; 403 for a client id the provider does not know
  // and, in test mode, the outbox reader:
  //   GET  /test-mode/outbox ?customer_id=&channel=   -> {"messages": [{"customer_id", "channel", "code"}]}
  void install(httplib::Server& server, Outbox& outbox, bool testMode) const;

private:
  std::string subjectFor(const std::string& provider, const std::string& email) const;

  KeyedHash sign_;
  Clock clock_;
};

}  // namespace standin
