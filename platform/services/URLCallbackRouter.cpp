/*
 * Passes an incoming URL to the payment handler and then, if it was not taken, to the sign-in
 * handler, working on copies made under the lock.
 */
#include "platform/services/URLCallbackRouter.h"

#include <utility>

namespace platform::services {

URLCallbackRouter& URLCallbackRouter::shared() {
  // Never deleted, so the router stays usable while other static objects are destroyed at exit.
  static URLCallbackRouter* instance = new URLCallbackRouter;
  return *instance;
}

URLCallbackRouter::Handler URLCallbackRouter::setPaymentHandler(Handler handler) {
  std::lock_guard lock(mutex_);
  return std::exchange(payment_, std::move(handler));
}

URLCallbackRouter::Handler URLCallbackRouter::setSignInHandler(Handler handler) {
  std::lock_guard lock(mutex_);
  return std::exchange(signIn_, std::move(handler));
}

bool URLCallbackRouter::open(const std::string& url) const {
  Handler payment, signIn;
  {
    std::lock_guard lock(mutex_);
    payment = payment_;
    signIn = signIn_;
  }
  // Called without the lock: a handler may register handlers.
  if (payment && payment(url)) return true;
  return signIn ? signIn(url) : false;
}

}  // namespace platform::services
