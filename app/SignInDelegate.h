#pragma once

#include <functional>
#include <memory>

namespace yumbora {

// A screen that presents the sign-in screen because it needs a signed-in diner: told once the sign-in screen
// is done, with true when the diner skipped.
class SignInDelegate {
public:
  virtual ~SignInDelegate() = default;
  virtual void signInFinished(bool skipped) = 0;
};

// A delegate made of a function, for value views that present sign-in.
class SignInFinishedAction : public SignInDelegate {
public:
  explicit SignInFinishedAction(std::function<void(bool)> action) : action_(std::move(action)) {}
  void signInFinished(bool skipped) override {
    if (action_) action_(skipped);
  }

private:
  std::function<void(bool)> action_;
};

}  // namespace yumbora
