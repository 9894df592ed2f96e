/*
 * Issues identity tokens for two sign-in providers over HTTP and checks them again at sign-in. A
 * token is the hex of a JSON payload, a dot and a keyed hash of that payload. authorize() builds
 * it and subjectOf() takes it apart, so both must keep the same format, prefix and key. Issued
 * tokens are not stored: the check recomputes the hash, and the subject follows from key, provider
 * and email alone.
 */
#include "service/SocialProviders.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>

#include "config/BuildConfig.h"
#include "service/Endpoints.h"
#include "service/JsonBody.h"

namespace standin {

namespace {

constexpr std::int64_t kIdentityTokenLifetime = 60 * 60;

void writeProviderJson(httplib::Response& response, int status, const Json& body) {
  response.status = status;
  response.set_content(body.dump(), "application/json");
}

std::string lowerCased(std::string text) {
  // The cast matters: std::tolower is undefined for negative values, which a plain char outside
  // ASCII can have.
  for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The service names Google "gmail"; tokens name the provider.
std::string providerName(const std::string& provider) { return provider == "gmail" ? "google" : provider; }

// Hex keeps dots out of the payload, so the first dot in a token is the separator. "{" is byte 123
// and becomes "7b".
std::string hexOf(std::string_view text) {
  static const char* digits = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : text) {
    hex.push_back(digits[c >> 4]);
    hex.push_back(digits[c & 15]);
  }
  return hex;
}

// The reverse of hexOf(): "7b" gives 7 * 16 + 11 = 123, "{". An odd length or a character outside
// 0-9 and a-f, capitals included, gives nothing.
std::optional<std::string> unhex(std::string_view hex) {
  if (hex.size() % 2) return std::nullopt;
  std::string text;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    auto digit = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      return -1;
    };
    int high = digit(hex[i]), low = digit(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    text.push_back(static_cast<char>(high * 16 + low));
  }
  return text;
}

// Takes the provider's own name, not the service's; everything but "apple" gets the Google client
// id.
std::string expectedAudience(const std::string& provider) {
  return std::string(provider == "apple" ? yumbora::config::appleServiceId() : yumbora::config::googleClientId());
}

}  // namespace

// The same email gives the same subject in any letter case, and a different one at each provider,
// since the provider is part of the hashed text. The digest must have at least 38 characters for
// the Apple form.
std::string SocialProviders::subjectFor(const std::string& provider, const std::string& email) const {
  auto digest = sign_("subject:" + provider + ":" + lowerCased(email));
  if (provider == "apple")
    return "001" + digest.substr(0, 3) + "." + digest.substr(3, 32) + ".0" + digest.substr(35, 3);
  std::string digits;
  // Turns 21 hex characters into decimal digits: 0 to 9 stay, a to f become 0 to 5, so "e7" gives
  // "47". The first digit is then set to 1, which rules out a leading zero.
  for (char c : digest.substr(0, 21)) digits.push_back(static_cast<char>('0' + (std::isdigit(c) ? c - '0' : c - 'a')));
  digits[0] = '1';
  return digits;
}

SocialProviders::Identity SocialProviders::authorize(const std::string& provider, const std::string& audience,
                                                     const std::string& email, const std::string& name) const {
  Identity identity{subjectFor(provider, email), email, name, {}};
  // Serialized once, so the hash covers exactly the text that is sent. The "token:" prefix keeps
  // these hashes apart from those that make subjects.
  auto payload =
      Json{{"iss", provider}, {"aud", audience}, {"sub", identity.subject}, {"exp", clock_() + kIdentityTokenLifetime}}
          .dump();
  identity.idToken = hexOf(payload) + "." + sign_("token:" + payload);
  return identity;
}

std::optional<std::string> SocialProviders::subjectOf(const std::string& provider, const std::string& token) const {
  auto dot = token.find('.');
  if (dot == std::string::npos) return std::nullopt;
  auto payload = unhex(std::string_view(token).substr(0, dot));
  // Compared before parsing, so only a payload signed with this key reaches the JSON parser. The
  // decoded text is hashed as it stands, since writing the JSON anew could change its bytes.
  if (!payload || sign_("token:" + *payload) != token.substr(dot + 1)) return std::nullopt;
  auto parsed = parseJsonBody(*payload);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  auto& claims = *parsed;
  auto name = providerName(provider);
  // Binds the token to one provider and one client: a Google token does not pass for Apple.
  if (claims.value("iss", "") != name || claims.value("aud", "") != expectedAudience(name)) return std::nullopt;
  // A missing "exp" reads as null and is refused. The last second still counts: a token issued at
  // 1000 expires at 4600, passes at 4600 and fails at 4601.
  if (!claims["exp"].is_number_integer() || claims["exp"].get<std::int64_t>() < clock_()) return std::nullopt;
  auto subject = claims.value("sub", "");
  if (subject.empty()) return std::nullopt;
  return subject;
}

// The check holds its own copy of the key and clock, so it may outlive this object.
SocialTokenCheck SocialProviders::tokenCheck() const {
  return
      [self = *this](const std::string& provider, const std::string& token) { return self.subjectOf(provider, token); };
}

// The handlers keep `this` and a reference to the outbox, so both must outlive the server's use of
// these routes.
void SocialProviders::install(httplib::Server& server, Outbox& outbox, bool testMode) const {
  for (std::string provider : {"google", "apple"}) {
    server.Post("/providers/" + provider + "/authorize",
                [this, provider](const httplib::Request& request, httplib::Response& response) {
                  auto body = parseJsonBody(request.body);
                  if (!body || !body->is_object())
                    return writeProviderJson(response, 400, Json{{"message", "The request could not be read."}});
                  // A missing member or one that is not a string reads as empty text. So "name"
                  // may be left out, while a missing "email" fails the "@" test below.
                  auto member = [&](const char* key) {
                    auto found = body->find(key);
                    return found != body->end() && found->is_string() ? found->get<std::string>() : std::string();
                  };
                  if (member("client_id") != expectedAudience(provider))
                    return writeProviderJson(response, 403, Json{{"message", "The client is not registered."}});
                  auto email = member("email");
                  if (email.find('@') == std::string::npos)
                    return writeProviderJson(response, 400, Json{{"message", "The account could not be found."}});
                  auto identity = authorize(provider, member("client_id"), email, member("name"));
                  writeProviderJson(response, 200,
                                    Json{{"sub", identity.subject},
                                         {"email", identity.email},
                                         {"name", identity.name},
                                         {"id_token", identity.idToken}});
                });
  }
  if (!testMode) return;
  server.Get("/test-mode/outbox", [&outbox](const httplib::Request& request, httplib::Response& response) {
    std::optional<std::int64_t> customer;
    // Without the parameter the messages of all customers are listed; one that is no id is
    // answered with 400 rather than ignored.
    if (request.has_param("customer_id")) {
      customer = parseId(request.get_param_value("customer_id"));
      if (!customer) return writeProviderJson(response, 400, Json{{"message", "\"customer_id\" is a number."}});
    }
    auto channel = request.get_param_value("channel");
    auto list = Json::array();
    for (const auto& message : outbox.messages()) {
      if ((customer && message.customerId != *customer) || (!channel.empty() && message.channel != channel)) continue;
      // Takes the last six characters as the code, so the message text must end with it: "Your
      // code is 123456" gives "123456". A shorter text is taken whole.
      auto digits = message.text.substr(message.text.size() >= 6 ? message.text.size() - 6 : 0);
      list.push_back(Json{{"customer_id", message.customerId}, {"channel", message.channel}, {"code", digits}});
    }
    writeProviderJson(response, 200, Json{{"messages", list}});
  });
}

}  // namespace standin
