/*
 * Runs an interactive sign-in as a small state machine and can restore an earlier one without
 * asking for consent. signIn stores the completion and asks for consent, identify fetches the
 * identity, and the outcome waits in members until a return URL reaches handle, which passes it to
 * finish. Both success and cancellation take that route, through the URL router or directly. An
 * attempt number ties each answer to its sign-in, so late answers are ignored.
 */
#include "platform/services/GoogleSignIn.h"

#include <charconv>

#include "platform/foundation/DispatchQueue.h"
#include "platform/net/ServiceRoot.h"
#include "platform/services/URLCallbackRouter.h"

namespace platform::services {

namespace {

constexpr const char* kReturnPath = ":/oauth2redirect";
constexpr const char* kCanceledDescription = "The user canceled the sign-in flow.";

// The attempt number a return URL carries in its "state" query item.
std::optional<int> returnedAttempt(const std::string& url) {
  auto found = url.find("state=");
  if (found == std::string::npos) return std::nullopt;
  int attempt = 0;
  // The 6 is the length of "state=".
  const char* first = url.data() + found + 6;
  const char* last = url.data() + url.size();
  auto [end, error] = std::from_chars(first, last, attempt);
  // The number must end the URL or be followed by "&": "state=7&a=b" gives 7, while "state=7x", an
  // empty value and a number too large for int give nothing.
  if (error != std::errc() || (end != last && *end != '&')) return std::nullopt;
  return attempt;
}

}  // namespace

GoogleSignIn& GoogleSignIn::sharedInstance() {
  static GoogleSignIn instance;
  return instance;
}

void GoogleSignIn::setConfiguration(GoogleSignInConfiguration configuration) {
  configuration_ = std::move(configuration);
  // The handler captures nothing and looks up the shared instance when called, so it keeps working
  // after a reset.
  URLCallbackRouter::shared().setSignInHandler([](const std::string& url) { return sharedInstance().handle(url); });
}

std::string GoogleSignIn::returnScheme() const {
  if (!configuration_) return {};
  // "standin-google-client.apps.yumbora.test" -> "test.yumbora.apps.standin-google-client"
  std::string reversed;
  std::string_view id = configuration_->clientID;
  // Takes parts from the right: "a.b.c" yields "c", then "b", then "a". The last part has no dot
  // before it, which empties the view and ends the loop.
  while (!id.empty()) {
    auto dot = id.rfind('.');
    auto part = dot == std::string_view::npos ? id : id.substr(dot + 1);
    if (!reversed.empty()) reversed += '.';
    reversed += part;
    id = dot == std::string_view::npos ? std::string_view() : id.substr(0, dot);
  }
  return reversed;
}

bool GoogleSignIn::hasPreviousSignIn() const { return previousSignIn(SocialProvider::google).has_value(); }

// Works apart from an interactive sign-in: it neither reads nor sets the pending completion, and
// its result goes straight to the caller.
void GoogleSignIn::restorePreviousSignIn(Completion completion) {
  auto previous = previousSignIn(SocialProvider::google);
  if (!configuration_ || !previous) {
    foundation::DispatchQueue::main().async(
        [completion] { completion(std::nullopt, ServiceError{"There is no previous sign-in to restore."}); });
    return;
  }
  auto root = providerRoot_.empty() ? net::serviceRoot() : providerRoot_;
  requestProviderIdentity(
      root, SocialProvider::google, configuration_->clientID, *previous,
      [completion](std::optional<ProviderIdentity> identity, std::optional<ServiceError> error) {
        if (!identity) return completion(std::nullopt, error);
        completion(GoogleUser{identity->userID, GoogleProfile{identity->name, identity->email}, identity->idToken},
                   std::nullopt);
      });
}

void GoogleSignIn::signIn(ui::uikit::ViewController& presenting, Completion completion) {
  // Only one sign-in runs at a time. The refusal is posted, so the completion never runs inside
  // this call.
  if (!configuration_ || pending_) {
    auto reason = configuration_ ? "A sign-in is already under way." : "The sign-in client has no client id.";
    foundation::DispatchQueue::main().async([completion, reason] { completion(std::nullopt, ServiceError{reason}); });
    return;
  }
  // A stored completion is what marks a sign-in as under way, until finish or reset clears it.
  pending_ = std::move(completion);
  returned_.reset();
  failed_.reset();
  const int attempt = ++attempt_;
  consent_->ask(SocialProvider::google, presenting, knownIdentities(SocialProvider::google),
                [this, attempt](std::optional<ConsentChoice> choice) {
                  // Drops the answer of a consent step that outlived its attempt, for instance
                  // after a reset.
                  if (attempt != attempt_ || !pending_) return;
                  if (!choice) {
                    // The reason is stored before the URL is opened because handle may run during
                    // that call and reads it. If the router returns false, handle is called
                    // directly; otherwise the sign-in would stay pending and block the next one.
                    failed_ = ServiceError{kCanceledDescription};
                    URLCallbackRouter::shared().open(returnScheme() + kReturnPath +
                                                     "?error=access_denied&state=" + std::to_string(attempt)) ||
                        handle(returnScheme() + kReturnPath + "?error=access_denied&state=" + std::to_string(attempt));
                    return;
                  }
                  identify(*choice, true);
                });
}

void GoogleSignIn::identify(const ConsentChoice& choice, bool remember) {
  const int attempt = attempt_;
  auto root = providerRoot_.empty() ? net::serviceRoot() : providerRoot_;
  requestProviderIdentity(
      root, SocialProvider::google, configuration_->clientID, choice,
      [this, attempt, choice, remember](std::optional<ProviderIdentity> identity, std::optional<ServiceError> error) {
        // A reset while the provider was working has changed the attempt number, so nothing is
        // stored for the old sign-in.
        if (attempt != attempt_ || !pending_) return;
        if (identity) {
          if (remember) rememberIdentity(SocialProvider::google, choice);
          // This is the choice restorePreviousSignIn will use later; a failed identification
          // leaves the earlier one in place.
          setPreviousSignIn(SocialProvider::google, choice);
          returned_ = GoogleUser{identity->userID, GoogleProfile{identity->name, identity->email}, identity->idToken};
        } else {
          failed_ = error;
        }
        // The provider hands the result back through the app's return address.
        const auto url = returnScheme() + kReturnPath + "?state=" + std::to_string(attempt);
        if (!URLCallbackRouter::shared().open(url)) handle(url);
      });
}

bool GoogleSignIn::handle(const std::string& url) {
  // False tells the caller that the URL is not for this sign-in, and the pending state is left
  // untouched.
  if (!pending_ || returnScheme().empty() || !url.starts_with(returnScheme() + kReturnPath)) return false;
  // A URL without a readable number gives an empty optional, which never equals the attempt, so it
  // is refused as well.
  if (returnedAttempt(url) != attempt_) return false;
  // A reason stored earlier is kept, as it says more than the bare error in the URL.
  if (url.find("error=") != std::string::npos && !failed_) failed_ = ServiceError{kCanceledDescription};
  finish(returned_, failed_);
  return true;
}

void GoogleSignIn::finish(std::optional<GoogleUser> user, std::optional<ServiceError> error) {
  // The completion is moved out and all state cleared before it is called, so it can start a new
  // sign-in at once. The member is set to null explicitly because a moved-from function has an
  // unspecified value.
  auto completion = std::move(pending_);
  pending_ = nullptr;
  returned_.reset();
  failed_.reset();
  // A user takes precedence, so the completion never receives both a user and an error.
  if (user) error.reset();
  completion(std::move(user), std::move(error));
}

// Forgets only the sign-in to restore; remembered identities are not touched here.
void GoogleSignIn::signOut() { setPreviousSignIn(SocialProvider::google, std::nullopt); }

void GoogleSignIn::reset() {
  configuration_.reset();
  providerRoot_.clear();
  consent_ = std::make_shared<SheetConsentBackend>();
  // The pending completion is dropped without being called.
  pending_ = nullptr;
  returned_.reset();
  failed_.reset();
  // The counter moves on instead of restarting, so numbers are not reused: with attempt 3 open,
  // reset makes it 4 and the next sign-in is 5, and answers to 3 no longer match.
  ++attempt_;
}

}  // namespace platform::services
