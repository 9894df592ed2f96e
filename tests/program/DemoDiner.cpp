/*
 * Fills a program's data folder from the test's side, so that a program started on it finds a
 * diner, a session and a basket already there. Two stores in that folder carry the state: the
 * keychain folder holds the session tokens, and defaults.sqlite holds flags and records under
 * string keys. Signing in is the one step that needs a running service; its answer's tokens go to
 * the keychain before the flags are written. The other helpers work on the folder alone, and the
 * token helpers borrow the process's shared keychain while they do so.
 */
#include "tests/program/DemoDiner.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include "config/BuildConfig.h"
#include "network/SessionTokens.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/security/FileKeychain.h"
#include "platform/security/Keychain.h"
#include "tests/program/StandInClient.h"

namespace yumbora::testing {

// Fails through fatal assertions, so a refused or unanswered login returns before anything is
// written to the folder. The caller has to check for that failure itself, since execution goes on
// after the call.
void signInAsTheDemoDiner(const std::filesystem::path& dataFolder, const std::string& serviceUrl,
                          const std::string& deviceToken, const platform::foundation::Json& selectedAddress) {
  auto client = steps::standInClient(serviceUrl);
  auto result = client.Post(std::string(config::apiPath()) + "users/login/",
                            httplib::Headers{{"package-name", "com.yumbora"}, {"device-type", "iOS"}},
                            httplib::Params{{"username", "diner@yumbora.test"},
                                            {"password", "demo-diner-1"},
                                            {"device_name", "iOS"},
                                            {"device_id", deviceToken},
                                            {"role_id", "5"}});
  // The result is empty when no answer came at all, so this has to pass before the status is read.
  ASSERT_TRUE(result) << httplib::to_string(result.error());
  ASSERT_EQ(result->status, 200);
  // The tokens come in the answer's headers, not in its body.
  keepSessionTokens(dataFolder, result->get_header_value("x-token"), result->get_header_value("x-refresh-token"));

  platform::foundation::UserDefaults defaults(dataFolder / "defaults.sqlite");
  // The keys are matched by their exact spelling, is_welecome included, so they must stay as the
  // reader of the folder has them.
  defaults.set("is_login", true);
  defaults.set("is_welecome", true);
  defaults.set("is_locationManage", true);
  defaults.set("customer_id", 1);
  defaults.set("selected_address", selectedAddress);
}

void keepSessionTokens(const std::filesystem::path& dataFolder, const std::string& token,
                       const std::string& refreshToken) {
  // SessionTokens works on the process's shared keychain, so this folder's keychain takes its
  // place for the two writes and the previous one is put back afterwards. Other code using the
  // shared keychain in between would reach this folder too.
  auto previous = platform::security::Keychain::replaceShared(
      std::make_unique<platform::security::FileKeychain>(dataFolder / "keychain"));
  SessionTokens::setToken(token);
  SessionTokens::setRefreshToken(refreshToken);
  platform::security::Keychain::replaceShared(std::move(previous));
}

std::string keptSessionToken(const std::filesystem::path& dataFolder) {
  auto previous = platform::security::Keychain::replaceShared(
      std::make_unique<platform::security::FileKeychain>(dataFolder / "keychain"));
  // Read before the previous keychain returns, as afterwards the token would be that keychain's.
  auto token = SessionTokens::token();
  platform::security::Keychain::replaceShared(std::move(previous));
  return token.value_or("");
}

platform::foundation::Json demoDinerHomeAddress() { return demoDinerHomeAddress("53.8008", "-1.5491"); }

// Latitude and longitude are stored as strings, not numbers, as in "51.5" and "-0.1".
platform::foundation::Json demoDinerHomeAddress(const std::string& latitude, const std::string& longitude) {
  return platform::foundation::Json{{"id", 1},
                                    {"title", "Home"},
                                    {"address", "1 High Street"},
                                    {"zipcode", "YB1 2AB"},
                                    {"latitude", latitude},
                                    {"longitude", longitude}};
}

// Replaces the whole userData record. Phone and email are marked verified whichever diner is
// given.
void storeDinerRecord(const std::filesystem::path& dataFolder, const StoredDiner& diner) {
  platform::foundation::UserDefaults(dataFolder / "defaults.sqlite")
      .set("userData", platform::foundation::Json{{"id", diner.id},
                                                  {"username", diner.username},
                                                  {"first_name", diner.firstName},
                                                  {"last_name", diner.lastName},
                                                  {"phone_number", diner.phone},
                                                  {"phone_verify", 1},
                                                  {"email_verify", 1}});
}

void storeGarlicBreadBasket(const std::filesystem::path& dataFolder) {
  using platform::foundation::Json;
  platform::foundation::UserDefaults defaults(dataFolder / "defaults.sqlite");
  defaults.set("cart_restaurant", Json{{"id", 1}, {"restaurant_name", "Trattoria Lumo"}});
  // Nothing is computed here: 3 breads at 4.75 make the 14.25 written as total_price, so price,
  // quantity and total must change together. The restaurant_id likewise has to match the id in
  // cart_restaurant.
  defaults.set("previous_cart", Json::array({Json{{"id", 1},
                                                  {"menu_price", 4.75},
                                                  {"total_price", 14.25},
                                                  {"menu_name", "Garlic Bread"},
                                                  {"quantity", 3},
                                                  {"menu_id", 1},
                                                  {"restaurant_id", 1}}}));
}

}  // namespace yumbora::testing
