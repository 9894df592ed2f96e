#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui::uikit {
class ViewController;
}

namespace platform::services {

enum class SocialProvider { google, apple };

// The provider's own name ("google", "apple"), as its addresses spell it.
const char* providerName(SocialProvider provider);

// Who the diner says signs in: picked from the identities used on this device before, or typed.
struct ConsentChoice {
  std::string email;
  std::string name;
};

// The step where the diner agrees to sign in with a provider, or cancels. Answers once, on the main queue;
// nothing means cancelled.
class SignInConsentBackend {
public:
  using Answer = std::function<void(std::optional<ConsentChoice>)>;
  virtual ~SignInConsentBackend() = default;
  // `known` are the identities used with the provider on this device, most recent first.
  virtual void ask(SocialProvider provider, ui::uikit::ViewController& presenting,
                   const std::vector<ConsentChoice>& known, Answer answer) = 0;
};

// The consent sheet drawn by our UI layer over `presenting`.
class SheetConsentBackend : public SignInConsentBackend {
public:
  void ask(SocialProvider provider, ui::uikit::ViewController& presenting, const std::vector<ConsentChoice>& known,
           Answer answer) override;
};

// Answers from a script, for tests: each ask takes the next answer (nothing: cancelled); an ask with no
// answer left is cancelled. Records what was asked.
class ScriptedConsentBackend : public SignInConsentBackend {
public:
  void answerNext(std::optional<ConsentChoice> choice) { answers_.push_back(std::move(choice)); }
  void ask(SocialProvider provider, ui::uikit::ViewController& presenting, const std::vector<ConsentChoice>& known,
           Answer answer) override;
  int asked() const { return asked_; }
  const std::vector<ConsentChoice>& lastKnown() const { return lastKnown_; }

private:
  std::deque<std::optional<ConsentChoice>> answers_;
  std::vector<ConsentChoice> lastKnown_;
  int asked_ = 0;
};

}  // namespace platform::services
