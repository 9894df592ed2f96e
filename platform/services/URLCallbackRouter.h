#pragma once

#include <functional>
#include <mutex>
#include <string>

namespace platform::services {

// Where URLs handed to the app come back (a card payment's return address, a sign-in's return address):
// each is offered first to the payment client's handler and, when that does not take it, to the sign-in
// client's. Each client registers its handler when it is set up; an unset handler takes nothing.
class URLCallbackRouter {
public:
  // True when the handler took the URL.
  using Handler = std::function<bool(const std::string& url)>;

  static URLCallbackRouter& shared();

  // Each returns the handler it replaces.
  Handler setPaymentHandler(Handler handler);
  Handler setSignInHandler(Handler handler);

  // True when one of the handlers took the URL; the sign-in handler never sees a URL the payment
  // handler took.
  bool open(const std::string& url) const;

private:
  mutable std::mutex mutex_;
  Handler payment_;
  Handler signIn_;
};

}  // namespace platform::services
