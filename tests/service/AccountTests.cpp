/*
 * Checks an account's life from the client's side: signing up and in, token rotation, resetting or
 * changing a password, and requests that name another customer. A successful signUp() or signIn()
 * leaves the caller signed in through `token` and `refreshToken`, which later requests send and
 * replies may replace. A test that wants to be nobody, or somebody else, must therefore overwrite
 * both fields first. Session age is made by adding seconds to `now`. The last test restarts the
 * service on the same data, then destroys it and reads its files directly.
 */
#include <sqlite3.h>

#include <fstream>
#include <sstream>

#include "ServiceFixture.h"

namespace standin::testing {
namespace account_tests {

class AccountTest : public ServiceTest {
protected:
  void SetUp() override { startService(); }

  // Only the name and password vary. The fixed first name "Nia" is what
  // AnotherCustomersIdIsRefused looks for later to see that the account was not changed.
  Reply signUp(const std::string& username, const std::string& password = "secret-pass") {
    return postForm(api("users/signup/"), httplib::Params{{"username", username},
                                                          {"password", password},
                                                          {"first_name", "Nia"},
                                                          {"phone_number", "07700900999"},
                                                          {"referred_by", ""},
                                                          {"device_type", "iOS"},
                                                          {"role_id", "5"}});
  }
};

TEST_F(AccountTest, SignInIssuesTokensThatIdentifyTheCaller) {
  auto reply = signIn();
  ASSERT_EQ(reply.status, 200) << reply.raw;
  EXPECT_EQ(reply.json["username"], "diner@yumbora.test");
  EXPECT_FALSE(reply.json.contains("password"));
  EXPECT_EQ(reply.header("x-token").size(), 64u);
  EXPECT_EQ(reply.header("x-refresh-token").size(), 64u);

  // The request names no customer, so the id in the answer can come only from the token that
  // sign-in issued.
  auto me = get(api("users/me/"));
  ASSERT_EQ(me.status, 200);
  EXPECT_EQ(me.json["id"], reply.json["id"]);
}

TEST_F(AccountTest, RefusesWrongCredentialsWithAMessage) {
  // The second row has the name in capitals and a capital D in the password. The name alone is
  // accepted in other letter case, as the last check shows, so that refusal proves that passwords
  // compare exactly.
  for (const auto& [user, password] : std::vector<std::pair<std::string, std::string>>{
           {"diner@yumbora.test", "wrong"}, {"DINER@yumbora.test", "Demo-diner-1"}, {"nobody@yumbora.test", "x"}}) {
    auto reply = signIn(user, password);
    EXPECT_EQ(reply.status, 422) << user;
    EXPECT_FALSE(reply.message().empty());
    EXPECT_TRUE(reply.header("x-token").empty());
  }
  // At most two wrong tries stand against this name by now, fewer than the five after which even
  // the right password gets 429.
  EXPECT_EQ(signIn("DINER@Yumbora.test").status, 200) << "e-mail addresses ignore case";
}

TEST_F(AccountTest, EndedOrWrongSessionsGet401WithAMessage) {
  struct Case {
    const char* what;
    std::string token, refresh;
  };
  ASSERT_EQ(signIn().status, 200);
  // Copied because the loop overwrites `token` with each case.
  auto good = token;
  // The last row keeps 63 characters and swaps the final one, "a" to "b" or anything else to "a",
  // so it always differs from the real token at the same length. Its refresh token is empty, so
  // rotation can't rescue the request.
  for (const auto& c :
       std::vector<Case>{{"no tokens", "", ""},
                         {"unknown token", std::string(64, 'a'), ""},
                         {"unknown pair", std::string(64, 'a'), std::string(64, 'b')},
                         {"token with a changed letter", good.substr(0, 63) + (good[63] == 'a' ? "b" : "a"), ""}}) {
    token = c.token;
    refreshToken = c.refresh;
    auto reply = get(api("users/me/"));
    EXPECT_EQ(reply.status, 401) << c.what;
    EXPECT_FALSE(reply.message().empty()) << c.what;
  }
}

TEST_F(AccountTest, AnEndedTokenRotatesWithTheRefreshToken) {
  ASSERT_EQ(signIn().status, 200);
  auto oldToken = token;
  auto oldRefresh = refreshToken;
  now += 2 * 60 * 60;  // past the session token's life

  // One request does both jobs: it is answered as usual, and its headers carry the new pair, which
  // the next call then uses.
  auto rotated = get(api("users/me/"));
  ASSERT_EQ(rotated.status, 200);
  EXPECT_NE(rotated.header("x-token"), oldToken);
  EXPECT_NE(rotated.header("x-refresh-token"), oldRefresh);
  EXPECT_EQ(get(api("users/me/")).status, 200) << "the new pair works";

  // A request that left with the old pair during the rotation still passes.
  token = oldToken;
  // `now` has not moved since the rotation, so the old pair is still inside its grace time.
  // Without that grace, an app with two requests under way would be signed out by its own
  // rotation.
  refreshToken = oldRefresh;
  auto inFlight = get(api("users/me/"));
  EXPECT_EQ(inFlight.status, 200);
  // Another new pair here would compete with the one that the first answer already handed out.
  EXPECT_TRUE(inFlight.header("x-token").empty()) << "no second rotation";

  now += 120;  // past the grace time
  // Put back once more, so that the old pair is what gets tested whatever the last reply left in
  // the fields.
  token = oldToken;
  refreshToken = oldRefresh;
  EXPECT_EQ(get(api("users/me/")).status, 401);

  now += 31LL * 24 * 60 * 60;
  token = rotated.header("x-token");
  refreshToken = rotated.header("x-refresh-token");
  EXPECT_EQ(get(api("users/me/")).status, 401) << "refresh token ended too";
}

TEST_F(AccountTest, AnotherCustomersIdIsRefused) {
  // This signs the test in as the new customer; the signIn() below takes over as the demo diner,
  // who then plays the outsider to `otherId`.
  auto other = signUp("other@yumbora.test");
  ASSERT_EQ(other.status, 200) << other.raw;
  auto otherId = std::to_string(other.json["id"].get<std::int64_t>());
  ASSERT_EQ(signIn().status, 200);
  auto mine = std::to_string(get(api("users/me/")).json["id"].get<std::int64_t>());

  struct Case {
    const char* what;
    std::string path;
    httplib::Params params;
  };
  // The other customer's id comes in the path for the first three and as a customer_id field in
  // the last. The answer is 403 and not 401, because the caller is known but may not act for that
  // id.
  for (const auto& c : std::vector<Case>{
           {"update", api("users/" + otherId), {{"first_name", "Mallory"}}},
           {"change password",
            api("users/" + otherId + "/change-password"),
            {{"password", "hijacked"}, {"current_password", "x"}}},
           {"send codes", api("users/" + otherId + "/send-otp-both"), {{"verify_type", "email"}}},
           {"nearby with customer_id", api("restaurants/nearby/"), {{"postcode", "YB1 2AB"}, {"customer_id", otherId}}},
       }) {
    auto reply = postForm(c.path, c.params);
    EXPECT_EQ(reply.status, 403) << c.what << ": " << reply.raw;
    EXPECT_FALSE(reply.message().empty()) << c.what;
  }
  EXPECT_EQ(get(api("restaurants/3"), {{"customer_id", otherId}}).status, 403);
  // The same request with the caller's own id passes, so the 403 above is about whose id it is and
  // not about sending customer_id.
  EXPECT_EQ(get(api("restaurants/3"), {{"customer_id", mine}}).status, 200);
  EXPECT_EQ(postForm(api("users/" + mine), httplib::Params{{"first_name", "Demo"}}).status, 200);

  token.clear();
  refreshToken.clear();
  // Two proofs in one: "secret-pass" still signs in, so "hijacked" was not stored, and the name is
  // not "Mallory".
  EXPECT_EQ(signIn("other@yumbora.test", "secret-pass").json["first_name"], "Nia") << "the other account is untouched";
}

TEST_F(AccountTest, SignUpValidatesAndRefusesTakenAddresses) {
  struct Case {
    std::string username, password;
    int status;
  };
  // The order matters: the first row has to create the account before the second, which differs
  // only in letter case, can be refused as taken. "12345" fails on its length of five.
  for (const auto& c : std::vector<Case>{{"new@yumbora.test", "secret-pass", 200},
                                         {"NEW@yumbora.test", "secret-pass", 422},
                                         {"not-an-address", "secret-pass", 422},
                                         {"short@yumbora.test", "12345", 422}}) {
    auto reply = signUp(c.username, c.password);
    EXPECT_EQ(reply.status, c.status) << c.username;
    if (c.status == 200) {
      EXPECT_FALSE(reply.header("x-token").empty());
      // Signing up gives a session at once but does not count as proof that the address is the
      // caller's.
      EXPECT_EQ(reply.json["email_verify"], 0);
    } else {
      EXPECT_FALSE(reply.message().empty());
    }
  }
}

TEST_F(AccountTest, ForgottenPasswordIsResetOnlyWithTheCodeSent) {
  auto forgot =
      postForm(api("users/forgot-password-direct"), httplib::Params{{"email", "diner@yumbora.test"}, {"role_id", "5"}});
  ASSERT_EQ(forgot.status, 200);
  EXPECT_EQ(forgot.message(), "OTP has sent successfully.");
  EXPECT_FALSE(forgot.json.contains("phone_number")) << "a stranger learns only the account id";
  auto id = std::to_string(forgot.json["id"].get<std::int64_t>());
  auto code = lastCode(forgot.json["id"], "email");

  // Sends no current password, so a verified code is what has to open the way.
  auto reset = [&](const std::string& password) {
    return postForm(api("users/" + id + "/change-password"), httplib::Params{{"password", password}, {"role_id", "5"}});
  };
  EXPECT_EQ(reset("new-password").status, 403) << "no code verified yet";
  // This uses up one of the three tries that a code allows, so the right code still works
  // afterwards.
  auto wrong =
      postForm(api("users/" + id + "/verify-otp-both"),
               httplib::Params{{"verify_type", "email"}, {"email_otp", code == "000000" ? "111111" : "000000"}});
  EXPECT_EQ(wrong.status, 422);
  auto verified =
      postForm(api("users/" + id + "/verify-otp-both"), httplib::Params{{"verify_type", "email"}, {"email_otp", code}});
  ASSERT_EQ(verified.status, 200) << verified.raw;
  EXPECT_EQ(reset("new-password").status, 200);
  // The first reset spends the proof. If it stayed good, whoever held it could change the password
  // again.
  EXPECT_EQ(reset("another-one").status, 403) << "one verified code, one reset";

  EXPECT_EQ(signIn("diner@yumbora.test", "demo-diner-1").status, 422);
  EXPECT_EQ(signIn("diner@yumbora.test", "new-password").status, 200);
}

TEST_F(AccountTest, SignedInPasswordChangeNeedsTheCurrentPassword) {
  ASSERT_EQ(signIn().status, 200);
  auto id = std::to_string(get(api("users/me/")).json["id"].get<std::int64_t>());
  auto change = [&](const std::string& current) {
    return postForm(api("users/" + id + "/change-password"),
                    httplib::Params{{"current_password", current}, {"password", "changed-pass"}, {"role_id", "5"}});
  };
  // 422 and not 403: the session is the owner's, and it is the password given that is wrong.
  EXPECT_EQ(change("wrong").status, 422);
  auto changed = change("demo-diner-1");
  ASSERT_EQ(changed.status, 200);
  // The reply brings a new token, and the request below goes on with it.
  EXPECT_FALSE(changed.header("x-token").empty()) << "the caller keeps a session";
  EXPECT_EQ(get(api("users/me/")).status, 200);
}

TEST_F(AccountTest, DataSurvivesARestartAndNoSecretIsStoredInTheClear) {
  auto created = signUp("keeper@yumbora.test", "keeper-password-42");
  ASSERT_EQ(created.status, 200);
  auto sessionToken = token;
  // The session token has to be recognised from the stored data alone, since the new run has
  // nothing in memory from the old one.
  restartService();
  EXPECT_EQ(get(api("users/me/")).json["username"], "keeper@yumbora.test") << "session kept";
  // Cleared so that the sign-in below rests on the stored password and not on the session that was
  // kept.
  token.clear();
  refreshToken.clear();
  EXPECT_EQ(signIn("keeper@yumbora.test", "keeper-password-42").status, 200);
  EXPECT_EQ(get(api("restaurants/1")).status, 200) << "seed kept, not seeded twice";
  service.reset();

  std::string bytes;
  for (const auto& entry : std::filesystem::directory_iterator(data.path())) {
    std::ifstream file(entry.path(), std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    bytes += content.str();
  }
  // Covers a password from sign-up, one from the seed and a live session token, so each way a
  // secret gets into the data is looked at.
  for (const std::string& secret : {std::string("keeper-password-42"), std::string("demo-diner-1"), sessionToken})
    EXPECT_EQ(bytes.find(secret), std::string::npos) << "stored in the clear: " << secret;
  // Shows that the password hashes really were among the bytes read; without it, the checks above
  // would also pass on empty or unreadable files.
  EXPECT_NE(bytes.find("pbkdf2-sha256$"), std::string::npos);

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((data.path() / "service.sqlite").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM records WHERE kind = 'restaurant'", -1, &statement, nullptr);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_GE(sqlite3_column_int(statement, 0), 12);
  // The statement goes before the connection: sqlite3_close() refuses with SQLITE_BUSY while a
  // prepared statement is still open.
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

}  // namespace account_tests
}  // namespace standin::testing
