// The real program against a stand-in of the test's own, driven through its automation input: a signed-in
// diner's first run chooses a postcode (an unknown one first), then picks, adds, edits and deletes addresses in
// the address book.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <regex>

#include "config/BuildConfig.h"
#include "platform/foundation/UserDefaults.h"
#include "service/Service.h"
#include "tests/program/AccountSteps.h"
#include "tests/program/AppProcess.h"
#include "tests/program/ProgramSteps.h"
#include "tests/program/StandInClient.h"
#include "tests/service/AppRestoration.h"

namespace yumbora {
namespace addresses_program_test {

namespace fs = std::filesystem;
using platform::foundation::Json;
using testing::AppProcess;
using namespace testing::steps;

struct Folder : testing::ProgramFolder {
  Folder() : ProgramFolder("yumbora-addresses-program-") {}
};

struct Session {
  Json user;
  std::string token;
  std::string refreshToken;
};

// Signs the demo diner in at the service, as the sign-in screen would.
std::optional<Session> signInAtService(const std::string& root) {
  auto client = standInClient(root);
  auto result = client.Post(std::string(config::apiPath()) + "users/login/",
                            httplib::Headers{{"package-name", "com.yumbora"}, {"device-type", "iOS"}},
                            httplib::Params{{"username", "diner@yumbora.test"},
                                            {"password", "demo-diner-1"},
                                            {"device_name", "iOS"},
                                            {"device_id", ""},
                                            {"role_id", "5"}});
  if (!result || result->status != 200) return std::nullopt;
  auto body = standin::testing::restore(result->body);
  if (!body) return std::nullopt;
  return Session{Json::parse(*body), result->get_header_value("x-token"), result->get_header_value("x-refresh-token")};
}

// The diner's saved addresses as the service keeps them, through a session of the test's own.
Json serviceAddressBook(const std::string& root) {
  auto session = signInAtService(root);
  if (!session) return Json();
  auto client = standInClient(root);
  auto result = client.Get(std::string(config::apiPath()) + "address-book/?nopaginate=1&status=1",
                           httplib::Headers{{"x-token", session->token}, {"x-refresh-token", session->refreshToken}});
  if (!result || result->status != 200) return Json();
  auto body = standin::testing::restore(result->body);
  return body ? Json::parse(*body, nullptr, false) : Json();
}

// Leaves the session in the data folder where the program finds it: the keyed defaults and the keychain file.
void storeSession(const fs::path& folder, const Session& session) {
  platform::foundation::UserDefaults defaults(folder / "defaults.sqlite");
  defaults.set("userData", session.user);
  defaults.set("customer_id", session.user["id"]);
  defaults.set("is_login", true);
  defaults.set("is_welecome", true);
  testing::keepSessionTokens(folder, session.token, session.refreshToken);
}

struct Program {
  std::unique_ptr<AppProcess> app;

  Json command(Json request) { return app->command(request).value_or(Json{{"ok", false}, {"error", "no answer"}}); }
  bool wait(const char* key, const std::string& value) { return waitFor(*app, key, value); }
  bool waitGone(const char* key, const std::string& value) { return testing::steps::waitGone(*app, key, value); }
  bool tap(const std::string& identifier) { return tapAnswered(*app, "identifier", identifier); }
  bool typeInto(const std::string& identifier, const std::string& text) {
    return tap(identifier) && command(Json{{"command", "clear"}})["ok"] == true &&
           command(Json{{"command", "type"}, {"text", text}})["ok"] == true;
  }
  // Taps the last text reading `text` (the one drawn on top).
  bool tapLastText(const std::string& text) {
    const std::string tree = command(Json{{"command", "dump"}})["tree"].get<std::string>();
    const std::regex line("Text \\(([-0-9.]+), ([-0-9.]+), ([0-9.]+), ([0-9.]+)\\) \"" + text + "\"");
    std::optional<std::pair<double, double>> centre;
    for (auto it = std::sregex_iterator(tree.begin(), tree.end(), line); it != std::sregex_iterator(); ++it)
      centre = {std::stod((*it)[1]) + std::stod((*it)[3]) / 2, std::stod((*it)[2]) + std::stod((*it)[4]) / 2};
    return centre && command(Json{{"command", "tap"}, {"x", centre->first}, {"y", centre->second}})["ok"] == true;
  }
};

// The program on the data folder, at `service`.
std::unique_ptr<AppProcess> startAt(const Folder& folder, const standin::Service& service) {
  return std::make_unique<AppProcess>(YUMBORA_APP_PROGRAM,
                                      std::vector<std::string>{"--headless", "--automation", "--data-dir",
                                                               folder.path.string(), "--service", service.baseUrl()},
                                      (folder.path / "app.log").string());
}

TEST(AddressesProgram, ADinerChoosesAPostcodeAndKeepsTheAddressBook) {
  Folder folder;
  standin::ServiceOptions options;
  options.dataDir = folder.path / "service";
  options.passwordIterations = 1000;
  standin::Service service(options);
  service.start();
  auto session = signInAtService(service.baseUrl());
  ASSERT_TRUE(session);
  storeSession(folder.path, *session);
  const auto defaultsFile = folder.path / "defaults.sqlite";
  auto stored = [&](const char* key) { return platform::foundation::UserDefaults(defaultsFile).value(key); };

  Program program;
  program.app = startAt(folder, service);
  ASSERT_TRUE(program.app->isRunning());

  // Signed in, nothing chosen yet: the location prompt, then the postcode typed by hand.
  ASSERT_TRUE(program.wait("identifier", "PostcodeView"));
  ASSERT_TRUE(program.tap("postcode.manual"));
  ASSERT_TRUE(program.wait("identifier", "SearchPostcodeView"));
  ASSERT_TRUE(program.typeInto("searchPostcode.field", "ZZ9 9ZZ"));
  ASSERT_TRUE(program.tap("searchPostcode.confirm"));
  ASSERT_TRUE(program.wait("text", "We could not find that postcode."));
  EXPECT_FALSE(stored("selected_address")) << "an unknown postcode stores nothing";
  ASSERT_TRUE(tapText(*program.app, "Ok"));
  ASSERT_TRUE(program.waitGone("text", "We could not find that postcode."));
  ASSERT_TRUE(program.typeInto("searchPostcode.field", "YB1 2AB"));
  ASSERT_TRUE(program.tap("searchPostcode.confirm"));
  ASSERT_TRUE(program.wait("identifier", "tabbar"));
  ASSERT_TRUE(stored("selected_address"));
  EXPECT_EQ((*stored("selected_address"))["zipcode"], "YB1 2AB");

  // The address book, from the account tab's "Saved Addresses": pick one.
  ASSERT_NO_FATAL_FAILURE(testing::account_steps::openAccountRow(*program.app, "addresses"));
  ASSERT_TRUE(program.wait("identifier", "MyAddressView"));
  ASSERT_TRUE(program.wait("identifier", "addressRow.3"));
  ASSERT_TRUE(program.tap("addressRow.2"));
  EXPECT_EQ((*stored("selected_address"))["id"], 2);

  // Add one.
  ASSERT_TRUE(program.tap("myAddress.newAddress"));
  ASSERT_TRUE(program.wait("identifier", "AddAddressView"));
  ASSERT_TRUE(program.typeInto("addAddress.postcode", "YB4 6GH"));
  ASSERT_EQ(program.command(Json{{"command", "submit"}})["ok"], true);
  ASSERT_TRUE(program.wait("text", "Mill Hill"));
  ASSERT_TRUE(program.typeInto("addAddress.houseNo", "7"));
  ASSERT_TRUE(program.tap("addAddress.title.Work"));
  program.command(Json{{"command", "scroll"}, {"identifier", "addAddress.save"}, {"dy", 400}});
  ASSERT_TRUE(program.tap("addAddress.save"));
  ASSERT_TRUE(program.wait("identifier", "addressRow.4"));
  auto book = serviceAddressBook(service.baseUrl());
  ASSERT_EQ(book.size(), 4u);
  EXPECT_EQ(book[3]["zipcode"], "YB4 6GH");
  EXPECT_EQ(book[3]["address"], "Mill Hill");
  EXPECT_EQ(book[3]["title"], "Work");

  // Edit it (the list scrolled up from under the "New Address" bar).
  program.command(Json{{"command", "scroll"}, {"identifier", "addressRow.4"}, {"dy", 300}});
  ASSERT_TRUE(program.tap("addressRow.4"));
  ASSERT_TRUE(program.tap("addressRow.Edit"));
  ASSERT_TRUE(program.wait("identifier", "AddAddressView"));
  ASSERT_TRUE(program.typeInto("addAddress.houseNo", "9"));
  program.command(Json{{"command", "scroll"}, {"identifier", "addAddress.save"}, {"dy", 400}});
  ASSERT_TRUE(program.tap("addAddress.save"));
  ASSERT_TRUE(program.waitGone("identifier", "AddAddressView"));
  book = serviceAddressBook(service.baseUrl());
  ASSERT_EQ(book.size(), 4u);
  EXPECT_EQ(book[3]["flat_no"], "9");
  EXPECT_EQ(book[3]["latitude"], "53.812") << "the position of its lookup stays";

  // Delete it: it was the delivery address, so that goes too.
  ASSERT_TRUE(program.wait("identifier", "addressRow.Delete"));
  program.command(Json{{"command", "scroll"}, {"identifier", "addressRow.4"}, {"dy", 300}});
  ASSERT_TRUE(program.tap("addressRow.Delete"));
  ASSERT_TRUE(program.wait("text", "Are you sure you want to delete this address?"));
  ASSERT_TRUE(program.tapLastText("Delete"));
  ASSERT_TRUE(program.waitGone("identifier", "addressRow.4"));
  EXPECT_EQ(serviceAddressBook(service.baseUrl()).size(), 3u);
  EXPECT_FALSE(stored("selected_address"));

  EXPECT_EQ(program.command(Json{{"command", "quit"}})["ok"], true);
  EXPECT_EQ(program.app->waitForExit(), 0);
}

// The screens of home are made together once the postcode is chosen, and each model asks for the basket (and
// two of them for the restaurants nearby) as it is made: what they ask at the same moment reaches the service
// once. The basket is asked once more after the last order's answer, which comes later.
TEST(AddressesProgram, HomeMadeAfterThePostcodeAsksTheServiceForTheBasketAndTheNearbyRestaurantsOnce) {
  Folder folder;
  standin::ServiceOptions options;
  options.dataDir = folder.path / "service";
  options.passwordIterations = 1000;
  options.testMode = true;
  standin::Service service(options);
  service.start();
  auto session = signInAtService(service.baseUrl());
  ASSERT_TRUE(session);
  storeSession(folder.path, *session);

  Program program;
  program.app = startAt(folder, service);
  ASSERT_TRUE(program.wait("identifier", "PostcodeView"));
  ASSERT_TRUE(program.tap("postcode.manual"));
  ASSERT_TRUE(program.wait("identifier", "SearchPostcodeView"));
  ASSERT_TRUE(program.typeInto("searchPostcode.field", "YB1 2AB"));
  service.heard().clear();
  ASSERT_TRUE(program.tap("searchPostcode.confirm"));
  ASSERT_TRUE(program.wait("identifier", "restaurant.card.9001"));
  ASSERT_EQ(program.command(Json{{"command", "settle"}})["ok"], true);

  std::size_t basketReads = 0, nearbySearches = 0;
  for (const auto& request : service.heard().all()) {
    if (request.method == "GET" && (request.path == "cart" || request.path == "cart/")) ++basketReads;
    if (request.path.rfind("restaurants/nearby", 0) == 0) ++nearbySearches;
  }
  EXPECT_EQ(nearbySearches, 1u);
  EXPECT_GE(basketReads, 1u);
  EXPECT_LE(basketReads, 2u);
}

}  // namespace addresses_program_test
}  // namespace yumbora
