/*
 * Drives the chat endpoints over HTTP as a signed-in diner, covering restaurant threads, the
 * support conversation, uploaded files and test-mode replies with their pushes. The fixture starts
 * a service and signs in first, and its helpers then post multipart messages or read a thread back
 * as JSON. Most tests compare what was sent with what a later read, file request or push poll
 * returns. The table-driven ones run their rows against one running service, so a message accepted
 * in one row is still in the thread for the next. Counts and cursors are therefore taken relative
 * to what is already there.
 */
#include <httplib.h>

#include <fstream>
#include <iterator>

#include "ServiceFixture.h"
#include "service/AnswerCipher.h"
#include "service/ChatEndpoints.h"
#include "service/NeighbourServices.h"

namespace standin::testing {
namespace chat_service_tests {

// A whole picture of one pixel: a picture's first bytes alone are not a picture.
const std::string kPng =
    *base64Decode("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==");
// A whole voice note as the app records it: a sound's first bytes alone are not a sound.
const std::string kM4a = [] {
  // This runs during static initialisation, before any fixture exists. A file that can't be opened
  // gives an empty string here and no error, so the fault would first show in the voice-note
  // cases. Binary mode matters because the bytes are later compared with what the service serves.
  std::ifstream file(Service::defaultSeedDir() / "chat" / "seed-voice-note.m4a", std::ios::binary);
  // istreambuf_iterator copies raw characters, where istream_iterator would skip whitespace bytes
  // and damage the sound.
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}();

struct ChatServiceTest : ServiceTest {
  void SetUp() override {
    startService();
    // A fatal failure in SetUp keeps the test body from running, so the tests may take the
    // signed-in session for granted.
    ASSERT_EQ(signIn().status, 200);
  }

  // The name and type are what the client claims about the bytes. They are kept apart from the
  // bytes so that a case can make them disagree, such as sound sent as image/jpeg.
  struct Attachment {
    std::string bytes;
    std::string filename;
    std::string type;
  };

  // Sends a message the way a form with a file does: plain fields become parts with no filename or
  // content type, and the optional file travels as the part named "attach". Leaving the file out
  // still gives a multipart body, so text and file messages take the same route.
  Reply post(const std::string& path, const httplib::Params& fields, const std::optional<Attachment>& file = {}) {
    httplib::MultipartFormDataItems items;
    for (const auto& [name, value] : fields) items.push_back({name, value, "", ""});
    if (file) items.push_back({"attach", file->bytes, file->filename, file->type});
    auto reply = toReply(client->Post(path, sessionHeaders(), items));
    keepTokens(reply);
    return reply;
  }
  // Reads customer 1's thread with one restaurant, unpaged, so the size of the answer can be used
  // as the thread's message count. An empty lastId leaves "last_id" out altogether and brings the
  // whole thread. Reading is not neutral: it also clears the thread's unread count.
  Reply messages(const std::string& restaurant, const std::string& lastId = {}) {
    httplib::Params query{{"customer_id", "1"}, {"restaurant_id", restaurant}, {"nopaginate", "1"}};
    if (!lastId.empty()) query.emplace("last_id", lastId);
    return get(api("order-help/"), query);
  }
  // Same path as messages(); "restaurant_group" in place of a restaurant's id turns the answer
  // into one row per thread.
  Reply threads() {
    return get(api("order-help/"), {{"customer_id", "1"}, {"restaurant_group", "1"}, {"nopaginate", "1"}});
  }

  // A row without an id becomes 0 instead of throwing, so a malformed row shows up as a failed
  // comparison in the calling test.
  static std::vector<std::int64_t> ids(const Json& list) {
    std::vector<std::int64_t> found;
    for (const auto& row : list) found.push_back(row.value("id", std::int64_t{0}));
    return found;
  }
};

// One message a send table posts, and what the service answers it.
struct SentMessageCase {
  const char* name;
  httplib::Params fields;
  std::optional<ChatServiceTest::Attachment> file;
  // The two fields after the status describe an accepted message, so rows that expect a refusal
  // leave them at 0. orderId is compared only by the support chat's test.
  int status;
  std::int64_t isAttach = 0;
  std::int64_t orderId = 0;
};

TEST_F(ChatServiceTest, TheThreadListCountsUnreadRepliesUntilTheThreadIsRead) {
  auto list = threads();
  ASSERT_EQ(list.status, 200) << list.raw;
  ASSERT_EQ(list.json.size(), 3u);
  std::map<std::string, std::int64_t> unread;
  for (const auto& thread : list.json) {
    unread[thread["restaurant_id"].get<std::string>()] = thread["unread_count_restaurant"].get<std::int64_t>();
    EXPECT_FALSE(thread["restaurant"].value("restaurant_name", "").empty());
  }
  // Comparing whole maps also catches a missing or an extra thread, not just a wrong count. The
  // map loses the order of the answer, which is why the order is checked separately on the first
  // row.
  EXPECT_EQ(unread, (std::map<std::string, std::int64_t>{{"13", 2}, {"10", 0}, {"4", 1}}));
  EXPECT_EQ(list.json[0]["restaurant_id"], "13") << "newest thread first";
  EXPECT_EQ(list.json[0]["order_id"], 5046);

  // This read is the step under test: it takes restaurant 13's count from 2 to 0. The line after
  // it relies on that thread still being first in the list.
  ASSERT_EQ(messages("13").status, 200);
  EXPECT_EQ(threads().json[0]["unread_count_restaurant"], 0);
}

TEST_F(ChatServiceTest, MessagesAfterTheLastIdAreAnsweredOldestFirst) {
  auto all = messages("13");
  ASSERT_EQ(all.status, 200) << all.raw;
  ASSERT_EQ(all.json.size(), 4u);
  auto allIds = ids(all.json);
  EXPECT_TRUE(std::is_sorted(allIds.begin(), allIds.end()));
  // The seeded thread has a picture at index 1 and a voice note at index 3, which pins the two
  // attachment kinds: 1 for an image and 2 for sound.
  EXPECT_EQ(all.json[1]["is_attach"], 1);
  EXPECT_TRUE(all.json[1]["image_url"].get<std::string>().ends_with("/chat-uploads/seed-dish-photo.png"));
  EXPECT_EQ(all.json[3]["is_attach"], 2);
  EXPECT_EQ(all.json[2]["created"], "2026-12-16T19:24:00.000000Z");

  // "last_id" is exclusive. With four ids a, b, c, d, passing b answers c and d, and passing d
  // answers an empty list, not an error.
  auto after = messages("13", std::to_string(allIds[1]));
  EXPECT_EQ(ids(after.json), (std::vector<std::int64_t>{allIds[2], allIds[3]}));
  EXPECT_TRUE(messages("13", std::to_string(allIds[3])).json.empty());

  auto picture = client->Get("/chat-uploads/seed-dish-photo.png");
  // The result is empty when the request itself fails, so it has to be checked before it is
  // dereferenced.
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->status, 200);
  EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");
  EXPECT_EQ(picture->get_header_value("X-Content-Type-Options"), "nosniff");
}

// A long chat asked for as the app asks (unpaged) comes whole in one answer; asked without "nopaginate" it comes a
// page at a time.
TEST_F(ChatServiceTest, ALongChatComesWholeWhenAskedUnpaged) {
  // Derived from the page size so that the thread outgrows one page whatever that constant is set
  // to.
  constexpr std::size_t kReplies = kMessagesPerAnswer + 50;
  for (std::size_t i = 0; i < kReplies; ++i) {
    auto reply = toReply(client->Post(
        "/test-mode/chat/reply",
        httplib::Params{
            {"customer_id", "1"}, {"restaurant_id", "13"}, {"push", "0"}, {"message", "Reply " + std::to_string(i)}}));
    // Fatal, because the expected sizes below are wrong as soon as one reply is not stored.
    ASSERT_EQ(reply.status, 200) << reply.raw;
  }
  const std::size_t whole = kReplies + 4;  // after the seed's four
  struct Case {
    const char* name;
    httplib::Params query;
    std::size_t expected;
  };
  // The last row sends "nopaginate" with the value 0 and still expects a single page, so it is the
  // value that counts and not the mere presence of the field.
  const Case cases[] = {
      {"unpaged", {{"customer_id", "1"}, {"restaurant_id", "13"}, {"nopaginate", "1"}}, whole},
      {"paged", {{"customer_id", "1"}, {"restaurant_id", "13"}}, kMessagesPerAnswer},
      {"unpaged asked otherwise",
       {{"customer_id", "1"}, {"restaurant_id", "13"}, {"nopaginate", "0"}},
       kMessagesPerAnswer},
  };
  for (const auto& c : cases) {
    auto answer = get(api("order-help/"), c.query);
    ASSERT_EQ(answer.status, 200) << c.name << ": " << answer.raw;
    EXPECT_EQ(answer.json.size(), c.expected) << c.name;
    auto found = ids(answer.json);
    EXPECT_TRUE(std::is_sorted(found.begin(), found.end())) << c.name;
  }
  auto newest = messages("13");
  ASSERT_FALSE(newest.json.empty());
  // Replies are numbered from 0, so the last of them carries kReplies - 1. Finding it at the end
  // shows that the unpaged answer reaches the newest message.
  EXPECT_EQ(newest.json.back()["message"], "Reply " + std::to_string(kReplies - 1));
}

TEST_F(ChatServiceTest, SendingToARestaurantIsCheckedAgainstTheDinersOwnOrdersAndFiles) {
  // The rows differ in small steps from an accepted message. Order 5046 is accepted for restaurant
  // 13 while 5045 is not found there, and the long text is one byte over the cap. The oversized
  // picture is a whole picture with padding behind it, so it begins as a valid one and goes over
  // by its length. Unknown or foreign orders expect 404, another customer's id 403, and bad
  // content 422.
  const std::vector<SentMessageCase> cases{
      {"text about an order",
       {{"restaurant_id", "13"}, {"order_id", "5046"}, {"message", "Hello"}, {"is_attach", "0"}},
       {},
       200},
      {"a client's admin flag is ignored",
       {{"restaurant_id", "13"}, {"message", "I am staff"}, {"admin", "1"}},
       {},
       200},
      {"a photo",
       {{"restaurant_id", "13"}, {"message", ""}, {"is_attach", "1"}},
       Attachment{kPng, "image1.png", "image/png"},
       200,
       1},
      {"a photo named .jpeg",
       {{"restaurant_id", "13"}, {"is_attach", "1"}},
       Attachment{kPng, "image1.jpeg", "image/jpeg"},
       200,
       1},
      {"a voice note",
       {{"restaurant_id", "13"}, {"is_attach", "2"}},
       Attachment{kM4a, "audio1.m4a", "audio/mp4"},
       200,
       2},
      {"a restaurant never ordered from", {{"restaurant_id", "44"}, {"message", "Hi"}}, {}, 404},
      {"an order of another restaurant", {{"restaurant_id", "13"}, {"order_id", "5045"}, {"message", "Hi"}}, {}, 404},
      {"an order that is not the diner's",
       {{"restaurant_id", "13"}, {"order_id", "999999"}, {"message", "Hi"}},
       {},
       404},
      {"an order number instead of its id",
       {{"restaurant_id", "13"}, {"order_id", "YB310322"}, {"message", "Hi"}},
       {},
       404},
      {"someone else's customer id", {{"customer_id", "2"}, {"restaurant_id", "13"}, {"message", "Hi"}}, {}, 403},
      {"an empty text", {{"restaurant_id", "13"}, {"message", ""}}, {}, 422},
      {"a text too long", {{"restaurant_id", "13"}, {"message", std::string(kMaxChatMessageBytes + 1, 'a')}}, {}, 422},
      {"a file with a text kind",
       {{"restaurant_id", "13"}, {"message", "x"}, {"is_attach", "0"}},
       Attachment{kPng, "a.png", "image/png"},
       422},
      {"an image kind without a file", {{"restaurant_id", "13"}, {"is_attach", "1"}}, {}, 422},
      {"sound sent as an image",
       {{"restaurant_id", "13"}, {"is_attach", "1"}},
       Attachment{kM4a, "a.jpeg", "image/jpeg"},
       422},
      {"a script sent as a picture",
       {{"restaurant_id", "13"}, {"is_attach", "1"}},
       Attachment{"<script>alert(1)</script>", "a.png", "image/png"},
       422},
      {"a picture's first bytes alone",
       {{"restaurant_id", "13"}, {"is_attach", "1"}},
       Attachment{kPng.substr(0, 16), "a.png", "image/png"},
       422},
      {"a picture over the cap",
       {{"restaurant_id", "13"}, {"is_attach", "1"}},
       Attachment{kPng + std::string(kMaxChatAttachmentBytes, 'x'), "a.png", "image/png"},
       422},
      {"an unknown kind", {{"restaurant_id", "13"}, {"message", "x"}, {"is_attach", "7"}}, {}, 422},
  };
  for (const auto& c : cases) {
    auto reply = post(api("order-help/"), c.fields, c.file);
    // Not fatal, so one wrong row doesn't hide the results of the rows after it.
    EXPECT_EQ(reply.status, c.status) << c.name << ": " << reply.raw;
    // The checks below read fields of a stored message, which a refusal is not expected to carry.
    // A row that was refused by mistake has already failed on its status.
    if (reply.status != 200) continue;
    EXPECT_EQ(reply.json["admin"], 0) << c.name;
    EXPECT_GT(reply.json["id"].get<std::int64_t>(), 0) << c.name;
    EXPECT_EQ(reply.json["is_attach"], c.isAttach) << c.name;
    if (c.isAttach == 0) continue;
    auto address = reply.json["image_url"].get<std::string>();
    EXPECT_EQ(address.find(c.file->filename), std::string::npos) << c.name << ": the service chooses the name";
    // The address is cut down to its path because the client is already bound to a host. If the
    // folder were missing from the address, find() would give npos and substr() would throw.
    auto served = client->Get(address.substr(address.find("/chat-uploads/")));
    ASSERT_TRUE(served) << c.name;
    EXPECT_EQ(served->body, c.file->bytes) << c.name;
    // The expected type follows the kind and not the claimed type: the row named image1.jpeg was
    // sent as image/jpeg, yet its PNG bytes must come back as image/png.
    EXPECT_EQ(served->get_header_value("Content-Type"), c.isAttach == 1 ? "image/png" : "audio/mp4") << c.name;
  }
}

TEST_F(ChatServiceTest, UploadAddressesOutsideTheServicesNamesAreNotServed) {
  // Each path fails for its own reason: an encoded slash leading out of the folder, a name that is
  // not an upload's, a seeded name with another extension, and a well-formed name with no file
  // behind it. They share one answer, 404.
  for (const char* path : {"/chat-uploads/..%2Fservice.sqlite", "/chat-uploads/service.secret",
                           "/chat-uploads/seed-dish-photo.exe", "/chat-uploads/missing.png"}) {
    auto served = client->Get(path);
    ASSERT_TRUE(served) << path;
    EXPECT_EQ(served->status, 404) << path;
  }
}

TEST_F(ChatServiceTest, TheSupportChatHasItsBoardsAndTakesMessagesAboutTheDinersOrders) {
  auto conversation = get(api("chat/"), {{"user_id", "1"}, {"nopaginate", "1"}});
  ASSERT_EQ(conversation.status, 200) << conversation.raw;
  ASSERT_EQ(conversation.json.size(), 3u);
  // Remembered before anything is sent, so the read at the end of the test returns just what this
  // test added.
  auto last = std::to_string(conversation.json[2]["id"].get<std::int64_t>());

  auto general = postForm(api("chat/chat-general-question/"), httplib::Params{{"id", "1"}});
  ASSERT_EQ(general.status, 200) << general.raw;
  // Fatal, since the checks that follow index into the first element.
  ASSERT_TRUE(general.json.is_array() && !general.json.empty());
  EXPECT_FALSE(general.json[0]["questions"].empty());
  // The app shows a heading-less board's first entry as its heading, so the choices follow it.
  EXPECT_EQ(general.json[0]["questions"][0]["type"], "heading");
  EXPECT_EQ(general.json[0]["questions"][1]["type"], "order_help");
  auto orderBoard = get(api("chat/chat-order-question"));
  ASSERT_EQ(orderBoard.status, 200);
  EXPECT_FALSE(orderBoard.json[0]["questions"][0]["sub_question"].empty());

  // The order is linked through "order_id"; the number in the text is only text to be shown. This
  // is the one post of the three that should be accepted.
  EXPECT_EQ(post(api("chat/"), {{"user_id", "1"}, {"message", "Order #YB310308"}, {"order_id", "5044"}, {"admin", "0"}})
                .status,
            200);
  EXPECT_EQ(post(api("chat/"), {{"user_id", "1"}, {"message", "x"}, {"order_id", "999999"}}).status, 404);
  EXPECT_EQ(post(api("chat/"), {{"user_id", "2"}, {"message", "x"}}).status, 403);
  auto newer = get(api("chat/"), {{"user_id", "1"}, {"last_id", last}});
  // Exactly one new row shows two things: the accepted message was stored once, and the two
  // refused ones left nothing behind.
  ASSERT_EQ(newer.json.size(), 1u);
  EXPECT_EQ(newer.json[0]["message"], "Order #YB310308");
  EXPECT_EQ(newer.json[0]["order_id"], 5044);
}

// The support chat takes what the order-help chat takes: the author is the caller whatever "admin" says, a file
// only with its kind and of that kind, the order by its id among the caller's own.
TEST_F(ChatServiceTest, SupportMessagesAreCheckedAsTheRestaurantsAre) {
  const std::vector<SentMessageCase> cases{
      {"a client's admin flag is ignored", {{"message", "I am support"}, {"admin", "1"}}, {}, 200},
      {"about an order", {{"message", "Order #YB310315"}, {"order_id", "5045"}}, {}, 200, 0, 5045},
      {"a photo named .jpeg", {{"is_attach", "1"}}, Attachment{kPng, "image1.jpeg", "image/jpeg"}, 200, 1},
      {"a voice note", {{"is_attach", "2"}}, Attachment{kM4a, "audio1.m4a", "audio/mp4"}, 200, 2},
      {"an order number instead of its id", {{"message", "x"}, {"order_id", "YB310315"}}, {}, 404},
      {"a file with a text kind", {{"message", "x"}}, Attachment{kPng, "a.png", "image/png"}, 422},
      {"sound sent as an image", {{"is_attach", "1"}}, Attachment{kM4a, "a.jpeg", "image/jpeg"}, 422},
      {"a text too long", {{"message", std::string(kMaxChatMessageBytes + 1, 'a')}}, {}, 422},
  };
  for (const auto& c : cases) {
    // The table is const and its rows leave out the caller's id, so it is added to a copy of each
    // row's fields.
    auto fields = c.fields;
    fields.emplace("user_id", "1");
    auto reply = post(api("chat/"), fields, c.file);
    EXPECT_EQ(reply.status, c.status) << c.name << ": " << reply.raw;
    if (reply.status != 200) continue;
    EXPECT_EQ(reply.json["admin"], 0) << c.name;
    EXPECT_EQ(reply.json["is_attach"], c.isAttach) << c.name;
    // A message sent without an order is expected to answer 0 here, the default in the table, and
    // not to omit the field. The row about order 5045 must give that id back.
    EXPECT_EQ(reply.json["order_id"], c.orderId) << c.name;
    if (c.isAttach != 0)
      EXPECT_EQ(reply.json["image_url"].get<std::string>().find(c.file->filename), std::string::npos);
  }
}

// "completed" asks for orders whose placing went through (the order lists send it for the active ones too).
TEST_F(ChatServiceTest, TheOrderBoardAsksForSixPlacedOrders) {
  auto orders = get(api("orders/"), {{"customer_id", "1"}, {"per_page", "6"}, {"completed", "1"}});
  ASSERT_EQ(orders.status, 200) << orders.raw;
  ASSERT_EQ(orders.json["data"].size(), 6u);
  // An order that has no "abandoned" field counts as placed; only an explicit true fails.
  for (const auto& order : orders.json["data"]) EXPECT_FALSE(order.value("abandoned", false)) << order["id"];
}

TEST_F(ChatServiceTest, ATestModeReplyIsStoredAndPushedToTheDinersDevice) {
  // Registered before the sign-in below, because signIn() takes the device as an argument and the
  // pushes are later polled for that same device.
  auto device = service->neighbours().pushes.registerDevice("chat-test-install");
  struct Case {
    const char* name;
    httplib::Params fields;
    // The two rows differ in whether "restaurant_id" is present. With it the reply belongs to a
    // restaurant's thread, without it to the support chat, and the push type must say which.
    const char* pushType;
  };
  const std::vector<Case> cases{
      {"a restaurant",
       {{"customer_id", "1"}, {"restaurant_id", "13"}, {"message", "Your refund is on its way"}},
       "restaurantchat"},
      {"support", {{"customer_id", "1"}, {"message", "An agent has joined"}}, "quillmerechat"},
  };
  // The device is the one the diner signed in on.
  auto signedIn = signIn("diner@yumbora.test", "demo-diner-1", device);
  ASSERT_EQ(signedIn.status, 200);
  std::int64_t seen = 0;
  for (const auto& c : cases) {
    auto reply = toReply(client->Post("/test-mode/chat/reply", c.fields));
    ASSERT_EQ(reply.status, 200) << c.name << ": " << reply.raw;
    EXPECT_EQ(reply.json["admin"], 1) << c.name;
    EXPECT_EQ(reply.json["pushed"], true) << c.name;
    // With a wait of zero the push must already be queued by the time the reply has been answered.
    auto pushes = service->neighbours().pushes.poll(device, seen, std::chrono::milliseconds(0));
    ASSERT_TRUE(pushes && !pushes->empty()) << c.name;
    // Moves the cursor past this push. Without it, a missing push in the second case would be
    // hidden by the first case's push being returned again.
    seen = pushes->back().id;
    // The payload's "data" is itself JSON held in a string, so it needs a second parse before its
    // type can be read.
    auto data = Json::parse(pushes->back().payload["data"].get<std::string>());
    EXPECT_EQ(data["type"], c.pushType) << c.name;
  }
  auto restaurant = messages("13");
  // The support reply was sent after this one, so finding the refund text still last shows that it
  // did not land in the restaurant's thread.
  EXPECT_EQ(restaurant.json.back()["message"], "Your refund is on its way");
  EXPECT_EQ(restaurant.json.back()["admin"], 1);
}

// A test-mode reply may carry the seed's picture or voice note, and may come without its push (so only a poll
// brings it); anything else to attach is refused and stores nothing.
TEST_F(ChatServiceTest, ATestModeReplyCanAttachTheSeedsFilesAndGoWithoutItsPush) {
  auto device = service->neighbours().pushes.registerDevice("chat-test-quiet");
  ASSERT_EQ(signIn("diner@yumbora.test", "demo-diner-1", device).status, 200);
  struct Case {
    const char* name;
    httplib::Params extra;
    int status;
    int isAttach;
    const char* extension;
    bool pushed;
  };
  const std::vector<Case> cases{
      {"a picture", {{"attach", "image"}}, 200, 1, ".png", true},
      {"a voice note without its push", {{"attach", "voice"}, {"push", "0"}}, 200, 2, ".m4a", false},
      {"a text without its push", {{"push", "0"}}, 200, 0, "", false},
      {"a file by its path", {{"attach", "../chat.json"}}, 400, 0, "", false},
  };
  std::int64_t seen = 0;
  for (const auto& c : cases) {
    httplib::Params fields{{"customer_id", "1"}, {"restaurant_id", "13"}, {"message", c.name}};
    // The base fields and the extra ones share no names. These parameters form a multimap, so a
    // repeated name would be sent twice, not replaced.
    fields.insert(c.extra.begin(), c.extra.end());
    // Counted afresh for each row, since the accepted rows before it have made the thread longer.
    const auto before = messages("13").json.size();
    auto reply = toReply(client->Post("/test-mode/chat/reply", fields));
    ASSERT_EQ(reply.status, c.status) << c.name << ": " << reply.raw;
    auto pushes = service->neighbours().pushes.poll(device, seen, std::chrono::milliseconds(0));
    // Having no result and having an empty list both count as no push. The cursor moves only when
    // something arrived, so the quiet rows after the picture are not confused by the picture's
    // push.
    const bool pushed = pushes && !pushes->empty();
    EXPECT_EQ(pushed, c.pushed) << c.name;
    if (pushed) seen = pushes->back().id;
    if (c.status != 200) {
      // The refused row must leave the thread as long as it was, and the check above has already
      // shown that it sent no push either.
      EXPECT_EQ(messages("13").json.size(), before) << c.name << ": nothing stored";
      continue;
    }
    EXPECT_EQ(reply.json["pushed"], c.pushed) << c.name;
    EXPECT_EQ(reply.json["is_attach"], c.isAttach) << c.name;
    auto address = reply.json["image_url"].get<std::string>();
    if (c.isAttach == 0) {
      // A text reply still has the "image_url" field, holding an empty string.
      EXPECT_EQ(address, "") << c.name;
      continue;
    }
    // Fatal, because the next step searches this address for its path.
    ASSERT_TRUE(address.ends_with(c.extension)) << c.name << ": " << address;
    auto file = client->Get(address.substr(address.find("/chat-uploads/")));
    ASSERT_TRUE(file) << c.name;
    EXPECT_EQ(file->status, 200) << c.name;
    EXPECT_FALSE(file->body.empty()) << c.name;
  }
}

}  // namespace chat_service_tests
}  // namespace standin::testing
