/*
 * Talks to a running service over HTTP, often as somebody who does not own the account, and checks
 * which resets, sign-ins, codes and tokens it refuses. The request helpers send what `token` and
 * `refreshToken` hold and take new values from replies, so a test changes who is calling by
 * clearing or swapping those two fields. Waits are made by adding seconds to `now`, and one-time
 * codes are read back with lastCode(). The loops that look for a limit stop at the first 429, so
 * they prove that a limit exists below their bound, not its exact size.
 */
#include <sqlite3.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "ServiceFixture.h"

namespace standin::testing {
namespace account_safety_tests {

// How the account rules hold against someone who is not the account's owner.
class AccountSafetyTest : public ServiceTest {
protected:
  void SetUp() override { startService(); }

  // Gives a code sure to be wrong: "482913" yields "000000", and "000000" itself yields "111111",
  // so a deliberate wrong guess can't match by chance.
  static std::string otherThan(const std::string& code) { return code == "000000" ? "111111" : "000000"; }

  // Drops the test's own copy of the pair and sends nothing, so the session lives on in the
  // service and a saved token can be put back later.
  void forgetSession() {
    token.clear();
    refreshToken.clear();
  }

  Reply forgot(const std::string& email) {
    return postForm(api("users/forgot-password-direct"), httplib::Params{{"email", email}, {"role_id", "5"}});
  }
  // On success the reply's x-token lands in `token`, and reset() sends it as proof. The order is
  // therefore forgot(), verifyEmail(), reset(), with no forgetSession() between the last two
  // unless the token was saved.
  Reply verifyEmail(const std::string& id, const std::string& code) {
    return postForm(api("users/" + id + "/verify-otp-both"),
                    httplib::Params{{"verify_type", "email"}, {"email_otp", code}, {"role_id", "5"}});
  }
  // Sends no current_password, so the answer depends on the proof that verifyEmail() left in
  // `token`.
  Reply reset(const std::string& id, const std::string& password) {
    return postForm(api("users/" + id + "/change-password"), httplib::Params{{"password", password}, {"role_id", "5"}});
  }

  const std::string dinerId = "1";
};

TEST_F(AccountSafetyTest, OnlyTheHolderOfTheVerifiedCodeMayResetThePassword) {
  ASSERT_EQ(forgot("diner@yumbora.test").status, 200);
  auto verified = verifyEmail(dinerId, lastCode(1, "email"));
  ASSERT_EQ(verified.status, 200) << verified.raw;
  EXPECT_EQ(verified.header("x-token").size(), 64u) << "the reset token comes in the token headers";
  // Saved because the steps below overwrite `token`, while the proof has to come back later
  // unchanged.
  auto ownersProof = token;

  forgetSession();  // a stranger, who has not seen the code
  EXPECT_EQ(reset(dinerId, "strangers-pass").status, 403);
  // As long as a real token, 64 characters, so the refusal is about an unknown value and not about
  // its length.
  token = std::string(64, 'a');
  EXPECT_EQ(reset(dinerId, "strangers-pass").status, 403) << "a made-up token";
  EXPECT_EQ(signIn().status, 200) << "the password is unchanged";

  // The sign-in just above left a real session in `token`; it goes first so that the proof alone
  // is put to the test.
  forgetSession();
  token = ownersProof;
  EXPECT_EQ(reset("2", "owners-new-pass").status, 403) << "the proof is for one account only";
  // Set again so that this try carries the proof whatever the refused reply left in `token`. The
  // 200 below also shows that a refusal for account 2 does not use the proof up.
  token = ownersProof;
  EXPECT_EQ(reset(dinerId, "owners-new-pass").status, 200);
  forgetSession();
  EXPECT_EQ(signIn("diner@yumbora.test", "owners-new-pass").status, 200);
}

TEST_F(AccountSafetyTest, TheResetTokenIsShortLived) {
  ASSERT_EQ(forgot("diner@yumbora.test").status, 200);
  ASSERT_EQ(verifyEmail(dinerId, lastCode(1, "email")).status, 200);
  // 660 seconds. The test fixes only that the proof has ended by then, not how long it lives.
  now += 11 * 60;
  EXPECT_EQ(reset(dinerId, "late-password").status, 403);
}

TEST_F(AccountSafetyTest, WrongCodesEndTheCodeAndThenMakeTheAccountWait) {
  ASSERT_EQ(forgot("diner@yumbora.test").status, 200);
  auto code = lastCode(1, "email");
  // Three wrong tries get 422 each, and then the right code gets 422 as well, because the code
  // itself has ended.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(verifyEmail(dinerId, otherThan(code)).status, 422);
  EXPECT_EQ(verifyEmail(dinerId, code).status, 422) << "three wrong tries end the code";

  // Guessing on across fresh codes meets the account's limit.
  Reply refused;
  // Up to four fresh codes with three guesses each, so at most 12 more tries after the four above.
  // forgot() has to answer 200 each time, which means the limit on code requests must leave room
  // for these five requests or the test stops before it reaches the limit on guesses.
  for (int i = 0; i < 4 && refused.status != 429; ++i) {
    ASSERT_EQ(forgot("diner@yumbora.test").status, 200);
    for (int k = 0; k < 3 && refused.status != 429; ++k)
      refused = verifyEmail(dinerId, otherThan(lastCode(1, "email")));
  }
  ASSERT_EQ(refused.status, 429);
  EXPECT_NE(refused.message().find("try again in"), std::string::npos) << refused.message();
  EXPECT_EQ(verifyEmail(dinerId, lastCode(1, "email")).status, 429) << "even the right code waits";
  // 3660 seconds, after which the account may try again. A new code is requested because the last
  // one may have run out of tries or time; if that request failed, the check below would show it.
  now += 61 * 60;
  forgot("diner@yumbora.test");
  EXPECT_EQ(verifyEmail(dinerId, lastCode(1, "email")).status, 200) << "after the wait";
}

TEST_F(AccountSafetyTest, CodeRequestsAreLimitedAndAResendKeepsTheOwnersCode) {
  ASSERT_EQ(forgot("diner@yumbora.test").status, 200);
  auto ownersCode = lastCode(1, "email");
  // If a second request replaced the code, anyone who knows the address could keep making the
  // owner's code useless.
  ASSERT_EQ(forgot("DINER@yumbora.test").status, 200) << "a stranger asks again";
  EXPECT_EQ(verifyEmail(dinerId, ownersCode).status, 200) << "the owner's code still works";

  Reply last;
  for (int i = 0; i < 10 && last.status != 429; ++i) last = forgot("diner@yumbora.test");
  EXPECT_EQ(last.status, 429);
  EXPECT_FALSE(last.message().empty());
  // 960 seconds later the count of requests no longer blocks the address.
  now += 16 * 60;
  EXPECT_EQ(forgot("diner@yumbora.test").status, 200);
}

TEST_F(AccountSafetyTest, OneClientCannotAskForCodesOrGuessThemAcrossManyAccounts) {
  Reply last;
  // Each request names another address, so no address is asked for twice and the 429 has to come
  // from a count kept for the client.
  for (int i = 0; i < 60 && last.status != 429; ++i) last = forgot("someone" + std::to_string(i) + "@yumbora.test");
  EXPECT_EQ(last.status, 429) << "code requests";

  // `last` still holds the 429 from the first loop; without this reset the second loop would not
  // run at all and its check would pass on the old answer.
  last = {};
  // One guess for each id from 100000000 up, so no single account collects enough wrong tries to
  // meet its own limit.
  for (int i = 0; i < 80 && last.status != 429; ++i) last = verifyEmail(std::to_string(100'000'000 + i), "123456");
  EXPECT_EQ(last.status, 429) << "wrong codes";
}

TEST_F(AccountSafetyTest, ForgottenPasswordAnswersTheSameForUnknownAddresses) {
  auto known = forgot("diner@yumbora.test");
  auto unknown = forgot("nobody@yumbora.test");
  ASSERT_EQ(unknown.status, 200) << unknown.raw;
  EXPECT_EQ(unknown.message(), known.message());
  // Field names are compared and not values, since the ids rightly differ. An extra or absent
  // field would tell a stranger whether the address has an account.
  std::vector<std::string> knownKeys, unknownKeys;
  for (const auto& [key, value] : known.json.items()) knownKeys.push_back(key);
  for (const auto& [key, value] : unknown.json.items()) unknownKeys.push_back(key);
  EXPECT_EQ(unknownKeys, knownKeys);
  auto standIn = unknown.json["id"].get<std::int64_t>();
  // An id that changed between requests would give an unknown address away, because a real account
  // keeps its id.
  EXPECT_EQ(forgot("nobody@yumbora.test").json["id"], standIn) << "the same id every time";
  EXPECT_EQ(verifyEmail(std::to_string(standIn), "123456").status, 422) << "answered as a wrong code";
  EXPECT_FALSE(service->outbox().last(standIn, "email")) << "nothing is sent anywhere";

  auto created =
      postForm(api("users/signup/"),
               httplib::Params{{"username", "fresh@yumbora.test"}, {"password", "secret-pass"}, {"role_id", "5"}});
  ASSERT_EQ(created.status, 200);
  // Ids counted up from the seed's would show outsiders how many accounts have been made.
  EXPECT_GE(created.json["id"].get<std::int64_t>(), 100'000'000) << "new ids are not counted up from the seed's";
}

TEST_F(AccountSafetyTest, WrongPasswordsAreLimitedPerNameAndPerClient) {
  // Five wrong passwords are each answered 422; the sixth try, with the right one, meets the lock
  // and gets 429.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(signIn("diner@yumbora.test", "wrong-" + std::to_string(i)).status, 422);
  auto locked = signIn();
  EXPECT_EQ(locked.status, 429) << "the right password waits too";
  EXPECT_FALSE(locked.message().empty());
  EXPECT_EQ(signIn("nobody@yumbora.test", "x").status, 422) << "other names go on";
  now += 16 * 60;
  EXPECT_EQ(signIn().status, 200);

  forgetSession();
  Reply last;
  // Each name is tried once, far from the five tries that lock a name, so this 429 belongs to the
  // client. The check after the loop shows that it also holds back the demo diner's right
  // password.
  for (int i = 0; i < 30 && last.status != 429; ++i)
    last = signIn("guess" + std::to_string(i) + "@yumbora.test", "password");
  EXPECT_EQ(last.status, 429) << "one client guessing across many names";
  EXPECT_EQ(signIn().status, 429);
  now += 16 * 60;
  EXPECT_EQ(signIn().status, 200);
}

TEST_F(AccountSafetyTest, ANulInTheNameMatchesNoAccount) {
  // The body is written by hand so that %00 arrives as a zero byte after a complete, real address.
  // Code that treated the name as a C string would stop there and find the demo diner, and the
  // password is the right one, so only the name can cause the refusal.
  auto reply = toReply(client->Post(api("users/login/"), sessionHeaders(),
                                    "username=diner%40yumbora.test%00x&password=demo-diner-1&role_id=5",
                                    "application/x-www-form-urlencoded"));
  EXPECT_EQ(reply.status, 422);
  EXPECT_TRUE(reply.header("x-token").empty());
}

TEST_F(AccountSafetyTest, VerifyingBothWithOneWrongCodeUsesNeitherUp) {
  ASSERT_EQ(signIn().status, 200);
  ASSERT_EQ(postForm(api("users/1/send-otp-both"), httplib::Params{{"verify_type", "both"}}).status, 200);
  auto email = lastCode(1, "email");
  auto phone = lastCode(1, "phone");
  // The e-mail code is the same right one in both calls and only the phone code changes. Had the
  // first, failed call used the e-mail code up, the second could not answer 200.
  auto verify = [&](const std::string& phoneCode) {
    return postForm(api("users/1/verify-otp-both"),
                    httplib::Params{{"verify_type", "both"}, {"email_otp", email}, {"otp", phoneCode}});
  };
  EXPECT_EQ(verify(otherThan(phone)).status, 422);
  EXPECT_EQ(verify(phone).status, 200) << "the right e-mail code was kept";
}

TEST_F(AccountSafetyTest, SocialSignInReachesOnlyThatProvidersExactId) {
  // Clears the session first, so the account that comes back is chosen by provider and id, not by
  // who was signed in. The username is the same in each call, which shows that a shared address
  // does not join two accounts.
  auto social = [&](const std::string& type, const std::string& id) {
    forgetSession();
    return postForm(api("users/signup/"),
                    httplib::Params{{"social_type", type}, {"social_id", id}, {"username", "s@yumbora.test"}});
  };
  auto first = social("gmail", "Subject-7");
  ASSERT_EQ(first.status, 200) << first.raw;
  auto account = first.json["id"];
  EXPECT_EQ(social("gmail", "Subject-7").json["id"], account) << "the same provider and id sign in again";
  EXPECT_NE(social("gmail", "subject-7").json["id"], account) << "ids compare exactly";
  EXPECT_NE(social("apple", "Subject-7").json["id"], account) << "another provider's id is another account";

  // A password account whose name looks like a social key is never reached.
  ASSERT_EQ(
      postForm(api("users/signup/"), httplib::Params{{"username", "gmail:victim@x.test"}, {"password", "secret-pass"}})
          .status,
      200);
  auto reached = social("gmail", "victim@x.test");
  EXPECT_NE(reached.json["username"], "gmail:victim@x.test");
  EXPECT_EQ(social("gmail", "").status, 422);
}

// Builds its own service because the token check has to be in the options before the service is
// made. `data` is declared before `service`, so the folder outlives the service that uses it.
TEST(SocialTokenCheck, AProviderTokenMustProveTheId) {
  TempFolder data;
  ServiceOptions options;
  options.dataDir = data.path();
  options.passwordIterations = 1000;
  // Answers with the id a token proves, or nullopt when it proves none. Only "signed-for-7" from
  // gmail proves "7", the social_id that signUp sends.
  options.socialTokenCheck = [](const std::string& provider, const std::string& token) -> std::optional<std::string> {
    if (provider == "gmail" && token == "signed-for-7") return "7";
    return std::nullopt;
  };
  Service service(options);
  service.start();
  httplib::Client client("127.0.0.1", service.port());
  auto signUp = [&](httplib::Params params) {
    params.emplace("social_type", "gmail");
    params.emplace("social_id", "7");
    return client.Post(std::string(yumbora::config::apiPath()) + "users/signup/", params)->status;
  };
  EXPECT_EQ(signUp({}), 422) << "no token";
  EXPECT_EQ(signUp({{"id_token", "forged"}}), 422);
  EXPECT_EQ(signUp({{"id_token", "signed-for-7"}}), 200);
}

TEST_F(AccountSafetyTest, AReusedRefreshTokenEndsItsSession) {
  ASSERT_EQ(signIn().status, 200);
  auto stolenToken = token;
  auto stolenRefresh = refreshToken;
  // 7200 seconds, past the session token's life, so the next request has to lean on the refresh
  // token and gets a new pair.
  now += 2 * 60 * 60;
  ASSERT_EQ(get(api("users/me/")).status, 200);  // the owner's app rotates the pair
  auto ownersToken = token;
  auto ownersRefresh = refreshToken;

  now += 5 * 60;  // past the rotation's grace time
  token = stolenToken;
  refreshToken = stolenRefresh;
  EXPECT_EQ(get(api("users/me/")).status, 401);
  // The owner's pair is the newest one and five minutes old. It is refused because the service
  // can't tell which holder of the old pair was the rightful one, so the reuse ends the session
  // for both.
  token = ownersToken;
  refreshToken = ownersRefresh;
  EXPECT_EQ(get(api("users/me/")).status, 401) << "the whole session ended";
}

TEST_F(AccountSafetyTest, ADinersOwnTextIsAnsweredAsWritten) {
  ASSERT_EQ(signIn().status, 200);
  // The text looks like the start of a picture link. If the marker were filled in across the whole
  // reply, the diner's name would come back as a web address.
  ASSERT_EQ(postForm(api("users/1"), httplib::Params{{"first_name", "{media}/menu/1.jpg"}}).status, 200);
  EXPECT_EQ(get(api("users/me/")).json["first_name"], "{media}/menu/1.jpg");
  auto picture = get(api("menu/1")).json["image_url"].get<std::string>();
  EXPECT_TRUE(picture.starts_with(service->baseUrl() + "/media/")) << "the service's own pictures are linked";
}

TEST_F(AccountSafetyTest, SignOutEndsTheSessionOnTheService) {
  ASSERT_EQ(signIn().status, 200);
  auto signedOut = postForm(api("users/logout"), httplib::Params{{"role_id", "5"}});
  EXPECT_EQ(signedOut.status, 200) << signedOut.raw;
  EXPECT_EQ(get(api("users/me/")).status, 401);
}

TEST_F(AccountSafetyTest, CodesAndTokensAreStoredUnderTheServicesOwnKey) {
  ASSERT_EQ(signIn().status, 200);
  ASSERT_EQ(forgot("diner@yumbora.test").status, 200);
  // Both values are taken while the service is still there to ask; the next step destroys it.
  auto code = lastCode(1, "email");
  auto sessionToken = token;
  service.reset();

  // The mask keeps just the read, write and execute bits, so the comparison means mode 0600 for
  // the two files and 0700 for the folder.
  EXPECT_EQ(std::filesystem::status(data.path() / "service.secret").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(std::filesystem::status(data.path() / "service.sqlite").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(std::filesystem::status(data.path()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);

  // The files are joined into one string, so a hash left in a database side file would be found
  // too.
  std::string bytes;
  for (const auto& entry : std::filesystem::directory_iterator(data.path())) {
    if (entry.path().filename() == "service.secret") continue;
    std::ifstream file(entry.path(), std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    bytes += content.str();
  }
  // For code 123456 the hashed text would be "1:email:123456". Six digits allow a million values,
  // few enough to hash them one by one and compare.
  for (const auto& unkeyed : {sha256Hex("1:email:" + code), sha256Hex(sessionToken)})
    EXPECT_EQ(bytes.find(unkeyed), std::string::npos) << "a plain hash can be tested by guessing";
}

}  // namespace account_safety_tests
}  // namespace standin::testing
