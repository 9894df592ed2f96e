// The Google and Apple sign-in clients against the providers' stand-in: consent from a script and from the
// sheet drawn by our UI layer, the return URL, restoring and signing out.
#include <gtest/gtest.h>

#include "config/BuildConfig.h"
#include "platform/foundation/RunLoop.h"
#include "platform/security/Keychain.h"
#include "platform/security/MemoryKeychain.h"
#include "platform/services/AppleSignIn.h"
#include "platform/services/GoogleSignIn.h"
#include "platform/services/URLCallbackRouter.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/presentation/ControllerWindow.h"
#include "platform/ui/views/Text.h"
#include "service/Service.h"
#include "tests/platform/foundation/TemporaryFolder.h"

namespace platform::services {
namespace social_sign_in_tests {

// `calls` counts completions, so a test can wait for the next one and would notice a second answer
// to the same sign-in.
struct SignInResult {
  int calls = 0;
  std::optional<GoogleUser> user;
  std::optional<ServiceError> error;
};

// Records the outcome of one Apple request; appleSignIn() waits until either field is filled.
struct AppleDelegate : AuthorizationControllerDelegate {
  std::optional<AppleIDCredential> credential;
  std::optional<AuthorizationError> error;
  void didCompleteWithAuthorization(AuthorizationController&, const Authorization& authorization) override {
    credential = authorization.credential;
  }
  void didCompleteWithError(AuthorizationController&, const AuthorizationError& failure) override { error = failure; }
};

// Each test gets its own service and data folder, but the Google client, the Apple settings, the
// keychain and the URL router are process-wide, so SetUp() points them at this service and
// TearDown() resets the clients. A test scripts the person's answer with answerNext() before it
// calls signIn() or appleSignIn(), which run the main loop until the outcome is in.
class SocialSignInTest : public ::testing::Test {
protected:
  void SetUp() override {
    foundation::RunLoop::main().bindToCurrentThread();
    // A new in-memory keychain, so no sign-in stored by an earlier test can be found.
    security::Keychain::replaceShared(std::make_unique<security::MemoryKeychain>());
    standin::ServiceOptions options;
    options.dataDir = folder / "service";
    options.testMode = true;
    options.socialProviders = true;
    options.passwordIterations = 1000;
    service = std::make_unique<standin::Service>(std::move(options));
    // Started before baseUrl() is read for the two clients below.
    service->start();
    auto& google = GoogleSignIn::sharedInstance();
    // Has to come before the setters: reset() also drops the client id, as the refusal test below
    // relies on.
    google.reset();
    google.setProviderRoot(service->baseUrl());
    google.setConsentBackend(consent);
    google.setConfiguration({std::string(yumbora::config::googleClientId())});
    AuthorizationController::reset();
    AuthorizationController::setProviderRoot(service->baseUrl());
    AuthorizationController::setServiceID(std::string(yumbora::config::appleServiceId()));
    AuthorizationController::setConsentBackend(consent);
  }
  void TearDown() override {
    // The host goes first because it shows the view that `controllers` made. Left to the
    // destructor the order would be the reverse, as `controllers` is declared after `host`.
    host.reset();
    controllers.reset();
    GoogleSignIn::sharedInstance().reset();
    AuthorizationController::reset();
    URLCallbackRouter::shared().setSignInHandler(nullptr);
    // The payment client's handler goes back: later tests wait for payment returns through it.
    if (replacedPaymentHandler) URLCallbackRouter::shared().setPaymentHandler(std::move(*replacedPaymentHandler));
  }
  // Settles the host, where there is one, before each look at the condition, so that changes to
  // the sheet are carried out while waiting. Returns false after ten seconds.
  bool waitUntil(const std::function<bool()>& done) {
    return foundation::RunLoop::main().runUntil(
        [&] {
          if (host) host->settle();
          return done();
        },
        std::chrono::seconds(10));
  }
  std::shared_ptr<SignInResult> signIn() {
    // Shared with the completion, so a call that comes after the wait has given up still writes to
    // live memory.
    auto result = std::make_shared<SignInResult>();
    GoogleSignIn::sharedInstance().signIn(presenting, [result](auto user, auto error) {
      ++result->calls;
      result->user = user;
      result->error = error;
    });
    EXPECT_TRUE(waitUntil([&] { return result->calls > 0; }));
    return result;
  }
  // The delegate and the controller are held by locals until the wait is over, so neither can go
  // away while the request is under way.
  std::shared_ptr<AppleDelegate> appleSignIn(std::vector<AppleIDScope> scopes) {
    auto delegate = std::make_shared<AppleDelegate>();
    auto request = AppleIDProvider().createRequest();
    request.requestedScopes = std::move(scopes);
    auto controller = AuthorizationController::make({request});
    controller->delegate = delegate;
    controller->performRequests();
    EXPECT_TRUE(waitUntil([&] { return delegate->credential || delegate->error; }));
    return delegate;
  }
  TemporaryFolder folder;
  std::unique_ptr<standin::Service> service;
  // One script serves both clients, so asked() counts the questions of Google and Apple together.
  std::shared_ptr<ScriptedConsentBackend> consent = std::make_shared<ScriptedConsentBackend>();
  ui::uikit::ViewController presenting;
  std::unique_ptr<ui::TestHost> host;
  std::unique_ptr<ui::ControllerWindow> controllers;
  // Filled only by a test that swaps the payment handler. The optional keeps "nothing was
  // replaced" apart from "an empty handler was replaced", which also has to go back.
  std::optional<URLCallbackRouter::Handler> replacedPaymentHandler;
};

TEST_F(SocialSignInTest, AGoogleSignInComesBackThroughTheReturnURLAndCanBeRestored) {
  std::vector<std::string> offered;
  // Only listens in: returning false declines the URL, so the router passes it on to the sign-in
  // client, which needs it to finish.
  replacedPaymentHandler = URLCallbackRouter::shared().setPaymentHandler([&](const std::string& url) {
    offered.push_back(url);
    return false;
  });
  consent->answerNext(ConsentChoice{"ada@gmail.test", "Ada Lovelace"});
  auto first = signIn();
  ASSERT_TRUE(first->user) << (first->error ? first->error->localizedDescription : "");
  EXPECT_FALSE(first->error);
  EXPECT_EQ(first->user->profile->email, "ada@gmail.test");
  EXPECT_EQ(first->user->profile->name, "Ada Lovelace");
  EXPECT_FALSE(first->user->userID.empty());
  EXPECT_FALSE(first->user->idToken.empty());
  ASSERT_EQ(offered.size(), 1u) << "the result came back through the app's URL handling";
  EXPECT_TRUE(offered[0].starts_with(GoogleSignIn::sharedInstance().returnScheme() + ":/oauth2redirect"));
  EXPECT_EQ(GoogleSignIn::sharedInstance().returnScheme(), "test.yumbora.apps.standin-google-client");
  // The URL was spent on the sign-in that has just ended; with none waiting, the client declines
  // it. The payment URL on the next line is declined as not its own.
  EXPECT_FALSE(GoogleSignIn::sharedInstance().handle(offered[0])) << "a used return URL ends nothing";
  EXPECT_FALSE(GoogleSignIn::sharedInstance().handle("quillmere://payment.success"));

  ASSERT_TRUE(GoogleSignIn::sharedInstance().hasPreviousSignIn());
  SignInResult restored;
  GoogleSignIn::sharedInstance().restorePreviousSignIn([&](auto user, auto error) {
    ++restored.calls;
    restored.user = user;
    restored.error = error;
  });
  ASSERT_TRUE(waitUntil([&] { return restored.calls > 0; }));
  ASSERT_TRUE(restored.user);
  EXPECT_EQ(restored.user->userID, first->user->userID);
  // Still the one question of the first sign-in.
  EXPECT_EQ(consent->asked(), 1) << "restoring asks nobody";

  // After signing out nothing is restored, but the picker offers the identity used before.
  GoogleSignIn::sharedInstance().signOut();
  EXPECT_FALSE(GoogleSignIn::sharedInstance().hasPreviousSignIn());
  // An empty answer stands for the person cancelling. The question is still put, which is how
  // lastKnown() below comes to hold the identities offered with it.
  consent->answerNext(std::nullopt);
  auto cancelled = signIn();
  EXPECT_FALSE(cancelled->user);
  ASSERT_TRUE(cancelled->error);
  EXPECT_EQ(cancelled->error->localizedDescription, "The user canceled the sign-in flow.");
  ASSERT_EQ(consent->lastKnown().size(), 1u);
  EXPECT_EQ(consent->lastKnown()[0].email, "ada@gmail.test");
}

TEST_F(SocialSignInTest, AGoogleSignInTheProviderRefusesOrThatHasNoClientEndsWithAReason) {
  // Consent is given here and the provider turns the address down, so this counts as a question
  // asked. The unknown client below makes it two, and the sign-in after reset() adds none, yet
  // still completes with an error.
  consent->answerNext(ConsentChoice{"not an address", ""});
  auto refused = signIn();
  EXPECT_FALSE(refused->user);
  ASSERT_TRUE(refused->error);
  EXPECT_EQ(refused->error->localizedDescription, "The account could not be found.");

  GoogleSignIn::sharedInstance().setConfiguration({"unknown-client.apps.yumbora.test"});
  consent->answerNext(ConsentChoice{"ada@gmail.test", ""});
  auto unknown = signIn();
  ASSERT_TRUE(unknown->error);
  EXPECT_EQ(unknown->error->localizedDescription, "The client is not registered.");

  GoogleSignIn::sharedInstance().reset();
  auto unconfigured = signIn();
  ASSERT_TRUE(unconfigured->error);
  EXPECT_EQ(consent->asked(), 2) << "without a client id nobody is asked";
}

TEST_F(SocialSignInTest, AppleGivesTheNameAndAddressOnlyForTheScopesAskedAndTellsACancel) {
  consent->answerNext(ConsentChoice{"grace@icloud.test", "Grace"});
  controllers = std::make_unique<ui::ControllerWindow>();
  auto full = appleSignIn({AppleIDScope::fullName, AppleIDScope::email});
  ASSERT_TRUE(full->credential);
  EXPECT_EQ(full->credential->email, "grace@icloud.test");
  ASSERT_TRUE(full->credential->fullName);
  EXPECT_EQ(full->credential->fullName->givenName, "Grace");
  EXPECT_FALSE(full->credential->identityToken.empty());

  // The same identity answers again, so the missing name and address below can only come from the
  // empty scope list. The user id stays the same and is what ties the two credentials together.
  consent->answerNext(ConsentChoice{"grace@icloud.test", "Grace"});
  auto bare = appleSignIn({});
  ASSERT_TRUE(bare->credential);
  EXPECT_FALSE(bare->credential->email);
  EXPECT_FALSE(bare->credential->fullName);
  EXPECT_EQ(bare->credential->user, full->credential->user);

  consent->answerNext(std::nullopt);
  auto cancelled = appleSignIn({AppleIDScope::email});
  ASSERT_TRUE(cancelled->error);
  EXPECT_EQ(cancelled->error->code, AuthorizationError::Code::canceled);
}

TEST_F(SocialSignInTest, TheConsentSheetIsDrawnOverThePresenterAndAnswersOnce) {
  host = std::make_unique<ui::TestHost>();
  controllers = std::make_unique<ui::ControllerWindow>();
  host->show(controllers->root(ui::Text("The app")));
  // Replaces the script for Google with the sheet itself; from here on the answers come from taps
  // and typing in the host.
  GoogleSignIn::sharedInstance().setConsentBackend(std::make_shared<SheetConsentBackend>());
  auto result = std::make_shared<SignInResult>();
  // Doesn't wait for the outcome, only until the sheet is up for the taps that follow. All three
  // runs share one result, so `calls` must read 1, 2 and 3 in turn; a sheet that answered twice
  // would upset the count.
  auto start = [&] {
    GoogleSignIn::sharedInstance().signIn(controllers->rootViewController(), [result](auto user, auto error) {
      ++result->calls;
      result->user = user;
      result->error = error;
    });
    host->settle();
  };
  start();
  ASSERT_NE(host->findIdentifier("consent.google"), nullptr) << host->dump();
  EXPECT_NE(host->findText("Sign in with Google"), nullptr);
  ASSERT_TRUE(host->tapIdentifier("consent.cancel"));
  ASSERT_TRUE(waitUntil([&] { return result->calls == 1; }));
  EXPECT_FALSE(result->user);
  EXPECT_EQ(host->findIdentifier("consent.google"), nullptr);

  start();
  // The tap itself succeeds because the button is there; that nothing happened shows in the sheet
  // still being open on the next line.
  ASSERT_TRUE(host->tapIdentifier("consent.continue")) << "without an address Continue does nothing";
  EXPECT_NE(host->findIdentifier("consent.google"), nullptr);
  // The tap puts the typing into this field, whose text comes back as the profile's email below.
  ASSERT_TRUE(host->tap(host->findType("TextField", 1)));
  ASSERT_TRUE(host->type("ada@gmail.test"));
  ASSERT_TRUE(host->tapIdentifier("consent.continue"));
  ASSERT_TRUE(waitUntil([&] { return result->calls == 2; }));
  ASSERT_TRUE(result->user);
  EXPECT_EQ(result->user->profile->email, "ada@gmail.test");

  // Next time the identity used before is offered to pick.
  GoogleSignIn::sharedInstance().signOut();
  start();
  // Picking a known identity is an answer in itself: nothing is typed and Continue isn't tapped.
  ASSERT_TRUE(host->tapIdentifier("consent.known.0"));
  ASSERT_TRUE(waitUntil([&] { return result->calls == 3; }));
  ASSERT_TRUE(result->user);
  EXPECT_EQ(result->user->profile->email, "ada@gmail.test");
}

}  // namespace social_sign_in_tests
}  // namespace platform::services
