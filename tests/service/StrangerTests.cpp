// What a stranger can do to a diner's account from elsewhere: not lock them out, not learn their ids,
// not keep a session alive after it was signed out.
#include "RawConnection.h"
#include "ServiceFixture.h"
#include "service/Endpoints.h"

namespace standin::testing {
namespace stranger_tests {

class StrangerTest : public ServiceTest {
protected:
  void SetUp() override { startService(); }

  // A form posted from 127.0.0.<address>: the status.
  int postFrom(int address, const std::string& path, const std::string& form) {
    RawConnection connection(service->port(), address);
    connection.send("POST " + path +
                    " HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                    "Content-Length: " +
                    std::to_string(form.size()) + "\r\n\r\n" + form);
    return RawConnection::status(connection.receive("\r\n\r\n"));
  }
  int wrongPasswordFrom(int address) {
    return postFrom(address, api("users/login/"), "username=diner%40yumbora.test&password=guess");
  }
  Reply ownerSignsIn(const std::string& device = "") {
    token.clear();
    refreshToken.clear();
    return postForm(
        api("users/login/"),
        httplib::Params{{"username", "diner@yumbora.test"}, {"password", "demo-diner-1"}, {"device_id", device}});
  }
};

TEST_F(StrangerTest, WrongPasswordsFromElsewhereDoNotLockTheOwnerOut) {
  for (int i = 0; i < 5; ++i) EXPECT_EQ(wrongPasswordFrom(2), 422);
  EXPECT_EQ(wrongPasswordFrom(2), 429) << "the stranger waits";
  EXPECT_EQ(ownerSignsIn().status, 200) << "the owner, elsewhere, does not";
}

TEST_F(StrangerTest, CodeRequestsFromElsewhereDoNotBlockTheOwnersReset) {
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(postFrom(2, api("users/forgot-password-direct"), "email=diner%40yumbora.test"), 200);
  EXPECT_EQ(postFrom(2, api("users/forgot-password-direct"), "email=diner%40yumbora.test"), 429);
  auto owners = postForm(api("users/forgot-password-direct"), httplib::Params{{"email", "diner@yumbora.test"}});
  EXPECT_EQ(owners.status, 200) << owners.raw;
}

// Strangers on eleven addresses ask for the owner's codes until each address waits, guess 110 codes and
// guess passwords until the account's own limit holds, and go on guessing once the owner has reset: the
// owner, signed out and on a device never seen, still resets through the code sent to their mailbox and
// signs in with the new password.
TEST_F(StrangerTest, StrangersOnManyAddressesDoNotLockTheSignedOutOwnerOut) {
  ASSERT_EQ(postForm(api("users/forgot-password-direct"), httplib::Params{{"email", "diner@yumbora.test"}}).status,
            200);
  const auto ownersCode = lastCode(1, "email");
  for (int address = 2; address < 13; ++address) {
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(postFrom(address, api("users/forgot-password-direct"), "email=diner%40yumbora.test"), 200);
    EXPECT_EQ(postFrom(address, api("users/forgot-password-direct"), "email=diner%40yumbora.test"), 429);
    for (int i = 0; i < 10; ++i)
      EXPECT_EQ(postFrom(address, api("users/1/verify-otp-both"),
                         "verify_type=email&email_otp=" + std::to_string(100000 + address * 100 + i)),
                422);
    for (int i = 0; i < 5; ++i) wrongPasswordFrom(address);
  }
  ASSERT_NE(lastCode(1, "email"), ownersCode);
  const httplib::Params ownersSignIn{{"username", "diner@yumbora.test"}, {"password", "demo-diner-1"}};
  ASSERT_EQ(postForm(api("users/login/"), ownersSignIn).status, 429) << "the account's own limit holds";

  auto verified =
      postForm(api("users/1/verify-otp-both"), httplib::Params{{"verify_type", "email"}, {"email_otp", ownersCode}});
  ASSERT_EQ(verified.status, 200) << verified.raw;
  auto reset = postForm(api("users/1/change-password"), httplib::Params{{"password", "owners-new-pass"}});
  ASSERT_EQ(reset.status, 200) << reset.raw;
  for (int address = 13; address < 24; ++address)
    for (int i = 0; i < 5; ++i) wrongPasswordFrom(address);
  auto signedIn = postForm(api("users/login/"), httplib::Params{{"username", "diner@yumbora.test"},
                                                                {"password", "owners-new-pass"},
                                                                {"device_id", "owners-new-phone"}});
  EXPECT_EQ(signedIn.status, 200) << signedIn.raw;
}

// Past the account's own limit a right password is answered as a wrong one is, whatever device id the
// client sends: an id the owner signed in with before is no secret.
TEST_F(StrangerTest, PastTheAccountsLimitNoDeviceIdTellsARightPasswordFromAWrongOne) {
  ASSERT_EQ(ownerSignsIn("owners-phone").status, 200);
  for (int address = 2; address < 13; ++address)
    for (int i = 0; i < 5; ++i) wrongPasswordFrom(address);
  struct Case {
    const char* name;
    const char* device;
    const char* password;
    int status;
  } cases[] = {
      {"a wrong password with the owner's device id", "owners-phone", "guess", 429},
      {"the right password with the owner's device id", "owners-phone", "demo-diner-1", 429},
      {"a wrong password without it", "", "guess", 429},
      {"the right password without it", "", "demo-diner-1", 429},
  };
  int address = 13;
  for (const auto& c : cases)
    EXPECT_EQ(postFrom(address++, api("users/login/"),
                       std::string("username=diner%40yumbora.test&device_id=") + c.device + "&password=" + c.password),
              c.status)
        << c.name;
}

TEST_F(StrangerTest, AStandInIdIsSentCodesAsARealOneIs) {
  auto unknown = postForm(api("users/forgot-password-direct"), httplib::Params{{"email", "nobody@yumbora.test"}});
  ASSERT_EQ(unknown.status, 200);
  auto id = std::to_string(unknown.json["id"].get<std::int64_t>());
  auto codes = postForm(api("users/" + id + "/send-otp-both"), httplib::Params{{"verify_type", "both"}});
  EXPECT_EQ(codes.status, 200) << codes.raw;
  auto real = postForm(api("users/1/send-otp-both"), httplib::Params{{"verify_type", "both"}});
  EXPECT_EQ(codes.message(), real.message());
}

TEST_F(StrangerTest, PublicReviewsNameNoAccountOrOrder) {
  auto reviews = get(api("reviews/"), {{"restaurant_id", "1"}});
  ASSERT_EQ(reviews.status, 200) << reviews.raw;
  ASSERT_FALSE(reviews.json.empty());
  for (const auto& review : reviews.json) {
    EXPECT_FALSE(review.contains("customer_id")) << review.dump();
    EXPECT_FALSE(review.contains("order_id")) << review.dump();
    if (review.contains("user")) EXPECT_FALSE(review["user"].contains("id")) << review.dump();
    EXPECT_FALSE(review.value("first_name", "").empty()) << "the name shown stays";
  }
}

TEST_F(StrangerTest, SigningOutWithTheRefreshTokenAloneEndsTheSession) {
  ASSERT_EQ(ownerSignsIn().status, 200);
  auto kept = refreshToken;
  token.clear();
  auto out = postForm(api("users/logout/"), httplib::Params{});
  EXPECT_EQ(out.status, 200) << out.raw;
  EXPECT_TRUE(out.header("x-token").empty()) << "no new pair after signing out";
  token.clear();
  refreshToken = kept;
  EXPECT_EQ(get(api("users/me/")).status, 401);
}

TEST_F(StrangerTest, APictureLinkNeverLeavesTheMediaFolder) {
  struct Case {
    const char* stored;
    bool linked;
  } cases[] = {{"{media}/people/ann.png", true}, {"{media}/../../etc/passwd", false}, {"{media}/%2e%2e/x", false}};
  const std::string base = "http://127.0.0.1:1";
  for (const auto& c : cases) {
    Json record{{"image_url", c.stored}};
    resolveMediaLinks(record, base);
    auto link = record.value("image_url", "");
    EXPECT_EQ(link.starts_with(base + "/media/"), c.linked) << c.stored << " -> " << link;
    if (!c.linked) EXPECT_EQ(link.find("etc/passwd"), std::string::npos) << link;
  }
}

// The photo's address comes only from a photo the service kept, never from what a client writes.
TEST_F(StrangerTest, AClientCannotSetThePhotoAddress) {
  ASSERT_EQ(ownerSignsIn().status, 200);
  for (const char* sent : {"{media}/people/ann.png", "https://elsewhere.test/a.png", "{media}/../../etc/passwd"}) {
    auto updated = postForm(api("users/1"), httplib::Params{{"image_url", sent}, {"first_name", "Demo"}});
    ASSERT_EQ(updated.status, 200) << updated.raw;
    EXPECT_EQ(updated.json.value("image_url", "?"), "") << sent;
  }
}

}  // namespace stranger_tests
}  // namespace standin::testing
