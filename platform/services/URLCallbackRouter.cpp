#include "platform/services/URLCallbackRouter.h"

namespace platform::services {

URLCallbackRouter& URLCallbackRouter::shared() {
  static URLCallbackRouter* instance = new URLCallbackRouter;
  return *instance;
}

void URLCallbackRouter::setPaymentHandler(Handler handler) {
  std::lock_guard lock(mutex_);
  payment_ = std::move(handler);
}

void URLCallbackRouter::setSignInHandler(Handler handler) {
  std::lock_guard lock(mutex_);
  signIn_ = std::move(handler);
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
