/*
 * Asks a sign-in provider for an identity and keeps the consent choices made on this device in the
 * keychain. `requestProviderIdentity` posts the chosen email and name and reports either an
 * identity or an error on the main queue; it stores nothing itself. Two separate records exist per
 * provider: a list of known identities, newest first, and the current sign-in, under the
 * provider's name with ".current" added. Both are JSON text, and unreadable content is treated as
 * if nothing were stored.
 */
#include "platform/services/ProviderIdentity.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Json.h"
#include "platform/net/JsonBody.h"
#include "platform/net/URLSession.h"
#include "platform/security/Keychain.h"

namespace platform::services {

using platform::foundation::Json;

namespace {

constexpr const char* kIdentityKeychainService = "social-sign-in";
// The list's upper limit; `rememberIdentity` drops the oldest entries beyond it.
constexpr std::size_t kMostKnownIdentities = 5;

std::string identityText(const Json& json, const char* key) {
  auto found = json.find(key);
  return found != json.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Names the list's item only; the current sign-in uses its own key, so either record can be
// removed without touching the other.
security::KeychainItemKey identitiesKey(SocialProvider provider) {
  return {kIdentityKeychainService, providerName(provider)};
}

}  // namespace

// Calls `done` with exactly one of its two arguments set. The request ignores the local cache, so
// a sign-in is not answered from an earlier one.
void requestProviderIdentity(const std::string& root, SocialProvider provider, const std::string& clientID,
                             const ConsentChoice& choice,
                             std::function<void(std::optional<ProviderIdentity>, std::optional<ServiceError>)> done) {
  net::URLRequest request(root + "/providers/" + providerName(provider) + "/authorize",
                          net::CachePolicy::reloadIgnoringLocalCacheData, 30);
  request.setHTTPMethod("POST");
  request.setValue("application/json", "Content-Type");
  auto body = Json{{"client_id", clientID}, {"email", choice.email}, {"name", choice.name}}.dump();
  request.setHTTPBody(net::Bytes(body.begin(), body.end()));
  net::URLSession::shared()
      .dataTask(
          std::move(request),
          [done = std::move(done)](std::optional<net::Bytes> answer, std::optional<net::HTTPURLResponse> response,
                                   std::optional<net::URLError> error) {
            std::optional<ProviderIdentity> identity;
            std::optional<ServiceError> failure;
            auto json = net::jsonBody(answer);
            // Transport failures are sorted out first, because `response` is dereferenced in the
            // next branch.
            if (error || !response) {
              failure = ServiceError{error ? error->localizedDescription() : "The sign-in service did not answer."};
            } else if (response->statusCode() != 200 || !json.is_object() || identityText(json, "id_token").empty()) {
              // The service's own message is preferred: a 403 with {"message": "Blocked"} shows
              // "Blocked", and one without a message shows the general text.
              auto message = json.is_object() ? identityText(json, "message") : std::string();
              failure = ServiceError{message.empty() ? "The sign-in service refused the sign-in." : message};
            } else {
              identity = ProviderIdentity{identityText(json, "sub"), identityText(json, "email"),
                                          identityText(json, "name"), identityText(json, "id_token")};
            }
            // The task's callback may run on another thread, so the result is copied into a block
            // for the main queue.
            foundation::DispatchQueue::main().async([done, identity, failure] { done(identity, failure); });
          })
      ->resume();
}

std::vector<ConsentChoice> knownIdentities(SocialProvider provider) {
  auto loaded = security::Keychain::shared().load(identitiesKey(provider));
  std::vector<ConsentChoice> known;
  if (!loaded.found()) return known;
  // With exceptions switched off, broken JSON yields a value that is not an array, so the check
  // below returns an empty list instead of throwing.
  auto json = Json::parse(std::string(loaded.value.begin(), loaded.value.end()), nullptr, false);
  if (!json.is_array()) return known;
  // Entries without an email are skipped, since the email is what tells identities apart; a
  // missing name is kept as empty text.
  for (const auto& entry : json)
    if (entry.is_object() && !identityText(entry, "email").empty())
      known.push_back({identityText(entry, "email"), identityText(entry, "name")});
  return known;
}

// Moves the choice to the front and rewrites the whole list. With b remembered again, a, b, c
// becomes b, a, c; a sixth distinct email pushes out the last one.
void rememberIdentity(SocialProvider provider, const ConsentChoice& choice) {
  auto known = knownIdentities(provider);
  // Removing the old entry first prevents duplicates and lets a changed name replace the stored
  // one. Emails are compared exactly, including case.
  std::erase_if(known, [&](const ConsentChoice& c) { return c.email == choice.email; });
  known.insert(known.begin(), choice);
  if (known.size() > kMostKnownIdentities) known.resize(kMostKnownIdentities);
  auto list = Json::array();
  for (const auto& c : known) list.push_back(Json{{"email", c.email}, {"name", c.name}});
  auto text = list.dump();
  security::Keychain::shared().save(
      identitiesKey(provider), security::ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Clears the list of choices only; the current sign-in stays until `setPreviousSignIn` is given no
// choice.
void forgetIdentities(SocialProvider provider) { security::Keychain::shared().remove(identitiesKey(provider)); }

// Gives nothing when the record is absent, unreadable or has no email, so a caller can treat these
// cases alike as not signed in.
std::optional<ConsentChoice> previousSignIn(SocialProvider provider) {
  auto loaded =
      security::Keychain::shared().load({kIdentityKeychainService, std::string(providerName(provider)) + ".current"});
  if (!loaded.found()) return std::nullopt;
  auto json = Json::parse(std::string(loaded.value.begin(), loaded.value.end()), nullptr, false);
  if (!json.is_object() || identityText(json, "email").empty()) return std::nullopt;
  return ConsentChoice{identityText(json, "email"), identityText(json, "name")};
}

// No choice deletes the record instead of saving an empty one. Setting a choice does not add it to
// the known identities; that is `rememberIdentity`'s part.
void setPreviousSignIn(SocialProvider provider, const std::optional<ConsentChoice>& choice) {
  security::KeychainItemKey key{kIdentityKeychainService, std::string(providerName(provider)) + ".current"};
  if (!choice) {
    security::Keychain::shared().remove(key);
    return;
  }
  auto text = Json{{"email", choice->email}, {"name", choice->name}}.dump();
  security::Keychain::shared().save(
      key, security::ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace platform::services
