/*
 * Drives the account calls over HTTP: photo upload and removal, text fields, feedback and deletion
 * of the account. The fixture starts the service and adds a multipart upload and a DELETE with a
 * form body; both send the current session and pass the reply to keepTokens. Tests change sessions
 * by clearing or swapping token and refreshToken, so what those hold when a request goes out
 * decides who asks. Effects are mostly read back through users/me/ and the photo's own address,
 * not just from the reply.
 */
#include "ServiceFixture.h"
#include "service/AnswerCipher.h"
#include "service/ProfileEndpoints.h"

namespace standin::testing {
namespace profile_endpoints_tests {

const std::string kPng =
    *base64Decode("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==");
const std::string kJpeg = *base64Decode(
    "/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAFA3PEY8MlBGQUZaVVBfeMiCeG5uePWvuZHI////////////////////////////////////////"
    "////////////2wBDAVVaWnhpeOuCguv/////////////////////////////////////////////////////////////////////////wAARCAAD"
    "AAQDASIAAhEBAxEB/8QAHwAAAQUBAQEBAQEAAAAAAAAAAAECAwQFBgcICQoL/8QAtRAAAgEDAwIEAwUFBAQAAAF9AQIDAAQRBRIhMUEGE1FhByJx"
    "FDKBkaEII0KxwRVS0fAkM2JyggkKFhcYGRolJicoKSo0NTY3ODk6Q0RFRkdISUpTVFVWV1hZWmNkZWZnaGlqc3R1dnd4eXqDhIWGh4iJipKTlJWW"
    "l5iZmqKjpKWmp6ipqrKztLW2t7i5usLDxMXGx8jJytLT1NXW19jZ2uHi4+Tl5ufo6erx8vP09fb3+Pn6/8QAHwEAAwEBAQEBAQEBAQAAAAAAAAEC"
    "AwQFBgcICQoL/8QAtREAAgECBAQDBAcFBAQAAQJ3AAECAxEEBSExBhJBUQdhcRMiMoEIFEKRobHBCSMzUvAVYnLRChYkNOEl8RcYGRomJygpKjU2"
    "Nzg5OkNERUZHSElKU1RVVldYWVpjZGVmZ2hpanN0dXZ3eHl6goOEhYaHiImKkpOUlZaXmJmaoqOkpaanqKmqsrO0tba3uLm6wsPExcbHyMnK0tPU"
    "1dbX2Nna4uPk5ebn6Onq8vP09fb3+Pn6/9oADAMBAAIRAxEAPwCKiiiszsP/2Q==");

struct ProfileEndpointsTest : ServiceTest {
  void SetUp() override { startService(); }

  Reply upload(const std::string& id, const std::string& bytes, const std::string& filename = "image1.jpeg",
               const std::string& type = "image/jpeg") {
    // role_id has no file name or content type, which makes it a plain form field; image goes as a
    // file under whatever name and type the caller claims for the bytes.
    httplib::MultipartFormDataItems items{{"role_id", "5", "", ""}, {"image", bytes, filename, type}};
    auto reply = toReply(client->Post(api("users/" + id), sessionHeaders(), items));
    keepTokens(reply);
    return reply;
  }
  Reply removeAccount(const std::string& id) {
    auto reply =
        toReply(client->Delete(api("users/" + id), sessionHeaders(), "role_id=5", "application/x-www-form-urlencoded"));
    keepTokens(reply);
    return reply;
  }
  // The photo as anyone fetches it from its address.
  httplib::Result fetch(const std::string& link) { return client->Get(link.substr(service->baseUrl().size())); }
};

TEST_F(ProfileEndpointsTest, APhotoIsKeptOnlyWhenItIsAPictureOfAllowedSize) {
  std::string pngWithoutSize = kPng;
  // A PNG opens with an 8-byte signature, then the header chunk's 4-byte length and 4-byte type,
  // so its width is in bytes 16 to 19; zeroing them leaves a picture 0 pixels wide.
  pngWithoutSize.replace(16, 4, std::string(4, '\0'));
  // The accepted pictures come first, so each refusal is compared with a stored photo and not with
  // an empty address. The picture over the cap swaps its last two bytes for kMaxProfilePhotoBytes
  // zeros and the JPEG end marker FF D9, so it is longer than the cap by kJpeg's size and still
  // ends as a JPEG does.
  struct Case {
    const char* name;
    std::string bytes;
    const char* filename;
    int status;
  } cases[] = {
      {"a PNG", kPng, "image1.png", 200},
      {"a JPEG", kJpeg, "image1.jpeg", 200},
      {"a JPEG under a PNG name", kJpeg, "image1.png", 200},
      {"text named as a picture", "<svg onload=alert(1)>", "image1.png", 422},
      {"a PNG of no size", pngWithoutSize, "image1.png", 422},
      {"a JPEG cut short", kJpeg.substr(0, kJpeg.size() / 2), "image1.jpeg", 422},
      {"a picture over the cap",
       kJpeg.substr(0, kJpeg.size() - 2) + std::string(kMaxProfilePhotoBytes, '\0') + "\xFF\xD9", "image1.jpeg", 422},
  };
  ASSERT_EQ(signIn().status, 200);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto before = get(api("users/me/")).json.value("image_url", "");
    auto reply = upload("1", c.bytes, c.filename);
    EXPECT_EQ(reply.status, c.status) << reply.raw;
    auto after = get(api("users/me/")).json.value("image_url", "");
    if (c.status != 200) {
      EXPECT_EQ(after, before) << "a refused photo leaves the one kept";
      continue;
    }
    EXPECT_EQ(reply.json.value("image_url", ""), after);
    ASSERT_TRUE(after.starts_with(service->baseUrl() + std::string(kProfilePhotoMount) + "/")) << after;
    EXPECT_EQ(after.find(c.filename), std::string::npos) << "the service names the file: " << after;
    auto served = fetch(after);
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 200);
    EXPECT_EQ(served->body, c.bytes);
    EXPECT_EQ(served->get_header_value("X-Content-Type-Options"), "nosniff") << "read only as the type it is sent as";
    // before is empty if the account has no photo yet; the second and third cases each replace one
    // and so check that the old address is gone.
    if (!before.empty()) EXPECT_EQ(fetch(before)->status, 404) << "the photo replaced is gone";
  }
}

// A profile's texts are as long as a diner's name or number gets, so no one name weighs down every page that
// shows it; a text over its length changes nothing.
TEST_F(ProfileEndpointsTest, ProfileTextsHaveTheirLengths) {
  ASSERT_EQ(signIn().status, 200);
  struct Case {
    const char* field;
    std::size_t bytes;
    int status;
  } cases[] = {
      {"first_name", 100, 200}, {"first_name", 101, 422},  {"first_name", 4096, 422},
      {"last_name", 100, 200},  {"last_name", 101, 422},   {"device_id", 512, 200},
      {"device_id", 513, 422},  {"phone_number", 32, 200}, {"phone_number", 33, 422},
  };
  for (const auto& c : cases) {
    const auto before = get(api("users/me/")).json;
    const std::string value(c.bytes, '7');
    auto reply = postForm(api("users/1"), httplib::Params{{c.field, value}, {"role_id", "5"}});
    EXPECT_EQ(reply.status, c.status) << c.field << " of " << c.bytes;
    auto after = get(api("users/me/")).json;
    // An accepted text is looked up in its own field; after a refusal the whole record is
    // compared, so a change to another field would show too. Each case starts from the record the
    // one before it left.
    if (c.status == 200)
      EXPECT_EQ(after.value(c.field, ""), value) << c.field;
    else
      EXPECT_EQ(after, before) << c.field << " of " << c.bytes << ": nothing changed";
  }
}

TEST_F(ProfileEndpointsTest, TheClientsFileNameNeverReachesThePath) {
  ASSERT_EQ(signIn().status, 200);
  // The bytes are a PNG, the name climbs two directories and ends in .sqlite, and upload sends
  // image/jpeg as the type. The address must end in .png all the same, so the ending follows the
  // bytes and neither claim.
  auto reply = upload("1", kPng, "../../service.sqlite");
  ASSERT_EQ(reply.status, 200) << reply.raw;
  auto link = reply.json.value("image_url", "");
  EXPECT_EQ(link.find(".."), std::string::npos) << link;
  EXPECT_TRUE(link.ends_with(".png")) << link;
}

TEST_F(ProfileEndpointsTest, ThePhotoIsTheCallersOwnToChangeOrRemove) {
  struct Case {
    const char* name;
    bool signedIn;
    std::string path;
    int status;
  } cases[] = {
      {"no session uploads", false, "users/1", 401},
      {"no session removes", false, "users/1/remove-image", 401},
      {"another account's photo", true, "users/2", 403},
      {"another account's removal", true, "users/2/remove-image", 403},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing both tokens makes each case independent of the one before: a case without a session
    // would otherwise send whatever an earlier sign-in left.
    token.clear();
    refreshToken.clear();
    if (c.signedIn) ASSERT_EQ(signIn().status, 200);
    Reply reply;
    if (c.path.ends_with("remove-image"))
      reply = postForm(api(c.path), httplib::Params{{"role_id", "5"}});
    else
      reply = upload(c.path.substr(6), kPng);
    EXPECT_EQ(reply.status, c.status) << reply.raw;
  }
}

TEST_F(ProfileEndpointsTest, RemovingThePhotoClearsItsAddressAndTheFile) {
  ASSERT_EQ(signIn().status, 200);
  auto link = upload("1", kJpeg).json.value("image_url", "");
  ASSERT_FALSE(link.empty());
  auto removed = postForm(api("users/1/remove-image"), httplib::Params{{"role_id", "5"}});
  ASSERT_EQ(removed.status, 200) << removed.raw;
  // The default "?" differs from the expected empty text, so a reply that lacks image_url fails
  // here instead of passing as cleared.
  EXPECT_EQ(removed.json.value("image_url", "?"), "");
  EXPECT_EQ(get(api("users/me/")).json.value("image_url", "?"), "");
  EXPECT_EQ(fetch(link)->status, 404);
  EXPECT_EQ(postForm(api("users/1/remove-image"), httplib::Params{{"role_id", "5"}}).status, 200)
      << "removing no photo is no failure";
}

TEST_F(ProfileEndpointsTest, DeletingTheAccountEndsEverySessionOfIt) {
  ASSERT_EQ(signIn("unverified@yumbora.test", "demo-diner-2").status, 200);
  // Two sign-ins to one account stand for two devices. The first pair of tokens is set aside and
  // the members cleared, so the second sign-in goes out without the first session and both pairs
  // can be tried after the deletion.
  auto firstToken = token, firstRefresh = refreshToken;
  token.clear();
  refreshToken.clear();
  ASSERT_EQ(signIn("unverified@yumbora.test", "demo-diner-2").status, 200);
  EXPECT_EQ(removeAccount("1").status, 403) << "only the caller's own account";
  // The refused deletion must leave the caller signed in. This also shows that the session works
  // just before the real deletion, so the 401 after it comes from that.
  ASSERT_EQ(get(api("users/me/")).status, 200);

  auto deleted = removeAccount("2");
  ASSERT_EQ(deleted.status, 200) << deleted.raw;
  EXPECT_EQ(deleted.json.value("id", 0), 2) << "the answer is the account's record";
  EXPECT_TRUE(deleted.header("x-token").empty()) << "no new tokens after the deletion";
  EXPECT_EQ(get(api("users/me/")).status, 401);
  token = firstToken;
  refreshToken = firstRefresh;
  EXPECT_EQ(get(api("users/me/")).status, 401) << "the other device is signed out too";
  token.clear();
  refreshToken.clear();
  EXPECT_EQ(signIn("unverified@yumbora.test", "demo-diner-2").status, 422);
  EXPECT_EQ(signIn().status, 200) << "other accounts stay";
}

// Spaces and tabs alone count as blank, but line breaks do not: " \t" gets 422 and "\n\n" gets
// 200. customer_id may be left out, yet when sent it has to be the caller's own, so "2" from
// account 1 gets 403.
TEST_F(ProfileEndpointsTest, FeedbackNeedsASubjectAndADescription) {
  struct Case {
    const char* name;
    httplib::Params params;
    int status;
  } cases[] = {
      {"a blank description", {{"subject", "Payment"}, {"message", " \t"}, {"customer_id", "1"}}, 422},
      {"a description of line breaks", {{"subject", "Payment"}, {"message", "\n\n"}}, 200},
      {"a blank subject", {{"subject", "  "}, {"message", "It broke"}}, 422},
      {"sent as typed", {{"subject", " Payment "}, {"message", " It broke "}, {"customer_id", "1"}}, 200},
      {"without a customer id", {{"subject", "Other"}, {"message", "Hello"}}, 200},
      {"someone else's id", {{"subject", "Other"}, {"message", "Hello"}, {"customer_id", "2"}}, 403},
  };
  ASSERT_EQ(signIn().status, 200);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto reply = postForm(api("app-feedback/"), c.params);
    EXPECT_EQ(reply.status, c.status) << reply.raw;
    if (c.status == 200) EXPECT_TRUE(reply.json.is_object());
  }
}

TEST_F(ProfileEndpointsTest, TheSeedHasADinerWhoseContactsAreUnverified) {
  auto reply = signIn("unverified@yumbora.test", "demo-diner-2");
  ASSERT_EQ(reply.status, 200) << reply.raw;
  EXPECT_EQ(reply.json.value("email_verify", -1), 0);
  EXPECT_EQ(reply.json.value("phone_verify", -1), 0);
}

}  // namespace profile_endpoints_tests
}  // namespace standin::testing
