// The one check of uploaded sounds: a voice note the app records passes it, and bytes that only begin like a
// sound, claim more than they hold, or name an address to fetch do not, and cost little to refuse.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "ServiceFixture.h"
#include "service/ChatUploads.h"
#include "service/Service.h"
#include "service/SoundCheck.h"
#include "tests/support/Bait.h"
#include "tests/support/CallCost.h"
#include "tests/support/Mpeg4Boxes.h"

namespace standin::testing {
namespace sound_check_tests {

std::string seedVoiceNote() {
  std::ifstream file(Service::defaultSeedDir() / "chat" / "seed-voice-note.m4a", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// An ID3v2 tag of `size` bytes of padding, as an MP3 file begins.
std::string id3Tag(std::uint32_t size) {
  std::string tag("ID3\x04\x00\x00", 6);
  for (int shift = 21; shift >= 0; shift -= 7) tag += static_cast<char>(size >> shift & 0x7f);
  return tag + std::string(size, '\0');
}

std::string garbage(std::size_t size) {
  std::string bytes(size, '\0');
  std::uint32_t state = 12345;
  for (auto& byte : bytes) byte = static_cast<char>((state = state * 1103515245 + 12345) >> 16);
  return bytes;
}

TEST(SoundCheck, OnlyAWholeVoiceNotePassesAsSound) {
  const std::string note = seedVoiceNote();
  ASSERT_GT(note.size(), 1000u);
  struct Case {
    const char* name;
    std::string bytes;
    const char* extension;  // nullptr: refused
  } cases[] = {
      {"the seed's voice note", note, ".m4a"},
      {"an ID3 tag before garbage", id3Tag(64) + garbage(8192), nullptr},
      {"an ID3 tag before MP3 frame marks", id3Tag(64) + std::string(4096, '\xff'), nullptr},
      {"MP3 frame marks alone", "\xff\xfb\x90\x00" + garbage(4096), nullptr},
      {"an MPEG-4 header alone",
       std::string("\0\0\0\x1c"
                   "ftypM4A \0\0\0\0",
                   16),
       nullptr},
      {"an MPEG-4 header before garbage", note.substr(0, 32) + garbage(8192), nullptr},
      {"a WAV file", std::string("RIFF\x24\0\0\0WAVEfmt ", 16) + garbage(64), nullptr},
      {"text", "<svg onload=alert(1)>", nullptr},
      {"nothing", "", nullptr},
  };
  for (const auto& c : cases) {
    auto checked = checkedSound(c.bytes);
    auto type = chatFileType(c.bytes);
    if (!c.extension) {
      EXPECT_FALSE(checked) << c.name;
      EXPECT_FALSE(type) << c.name;
      continue;
    }
    ASSERT_TRUE(checked) << c.name;
    EXPECT_STREQ(checked->extension, c.extension) << c.name;
    ASSERT_TRUE(type) << c.name;
    EXPECT_EQ(type->kind, ChatAttachmentKind::Audio) << c.name;
  }
}

namespace mpeg4 = yumbora::testing::mpeg4;

// Notes made from the seed's whose tables claim far more than the file holds: FFmpeg allocated what they claim
// before it read a frame (an index entry for every sample, every edit replayed over the index).
TEST(SoundCheck, ANoteWhoseTablesClaimMoreThanItHoldsIsRefusedInBounds) {
  const std::string note = seedVoiceNote();
  struct Case {
    std::string name;
    std::string bytes;
    bool passes;
  };
  std::vector<Case> cases{{"the seed's voice note", note, true}};
  for (auto& hostile : mpeg4::notesClaimingMoreThanTheyHold(note, 74'000))
    cases.push_back({hostile.name, std::move(hostile.bytes), false});
  for (const auto& c : cases) {
    ASSERT_FALSE(c.bytes.empty()) << c.name;
    ASSERT_LE(c.bytes.size(), kMaxChatAttachmentBytes) << c.name << ": an upload the service takes";
    std::optional<CheckedSound> checked;
    const auto cost = yumbora::testing::measureCall([&] { checked = checkedSound(c.bytes); });
    EXPECT_EQ(checked.has_value(), c.passes) << c.name;
    EXPECT_LT(cost.peakGrowthBytes, 64 << 20) << c.name << ": " << cost.text();
    std::cout << "[ cost ] " << c.name << " (" << c.bytes.size() / 1024 << " KB): " << cost.text() << std::endl;
  }
}

// A chat upload, picture or voice note, whose bytes are a manifest naming an address or a file of this machine:
// the check opens neither, and while it runs no other client's answer waits on it.
struct ManifestUploadTest : ServiceTest {
  Reply upload(const std::string& path, httplib::Params fields, const std::string& bytes) {
    httplib::MultipartFormDataItems items;
    for (const auto& [name, value] : fields) items.push_back({name, value, "", ""});
    items.push_back({"attach", bytes, "note.m4a", "audio/mp4"});
    auto reply = toReply(client->Post(path, sessionHeaders(), items));
    keepTokens(reply);
    return reply;
  }
};

TEST_F(ManifestUploadTest, AManifestUploadFetchesNothingAndKeepsNoOtherClientWaiting) {
  startService();
  ASSERT_EQ(signIn().status, 200);
  yumbora::testing::CountingListener listener(std::chrono::seconds(1));
  ASSERT_NE(listener.port(), 0);
  yumbora::testing::WatchedFile bait(data.path() / "bait.mp4");
  const auto manifests = yumbora::testing::manifestsNaming(listener, bait);

  struct Route {
    const char* path;
    httplib::Params fields;
  };
  const std::vector<Route> routes{{"chat/", {{"message", ""}}}, {"order-help/", {{"restaurant_id", "13"}}}};
  auto uploadEach = [&](const Route& route) {
    for (const auto& [name, manifest] : manifests)
      for (const char* kind : {"1", "2"}) {
        auto fields = route.fields;
        fields.emplace("is_attach", kind);
        auto reply = upload(api(route.path), fields, manifest);
        EXPECT_EQ(reply.status, 422) << route.path << " " << name << " as kind " << kind << ": " << reply.raw;
      }
  };
  // The order-help route reads the diner's orders to find the restaurant's, under the data lock, whatever the
  // message holds: another client is timed against the support chat's uploads, which read nothing of the sort.
  uploadEach(routes[1]);

  // A busy machine can hold up any one answer for a moment, so the worst answer is taken in up to three rounds,
  // and the best round counts; an upload that held the data lock on a connection held every answer for a second.
  auto bestWorst = std::chrono::steady_clock::duration::max();
  for (int round = 0; round < 3 && bestWorst >= std::chrono::milliseconds(50); ++round) {
    std::atomic<bool> done{false};
    std::atomic<int> answered{0}, failed{0};
    std::chrono::steady_clock::duration worst{};
    std::thread other([&] {
      httplib::Client reader("127.0.0.1", service->port());
      reader.set_read_timeout(30, 0);
      while (!done) {
        const auto start = std::chrono::steady_clock::now();
        auto result = reader.Get(api("site-settings/"));
        worst = std::max(worst, std::chrono::steady_clock::now() - start);
        ++(result && result->status == 200 ? answered : failed);
      }
    });
    while (answered == 0 && failed == 0) std::this_thread::yield();
    uploadEach(routes[0]);
    done = true;
    other.join();
    EXPECT_EQ(failed, 0) << "every other read answered";
    bestWorst = std::min(bestWorst, worst);
  }
  EXPECT_EQ(listener.connections(), 0) << "the service connected to the address the manifest named";
  EXPECT_EQ(bait.opens(), 0) << "the service opened the file the manifest named";
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(bestWorst).count(), 50)
      << "another client's worst answer while the uploads ran";
  std::cout << "[ cost ] another client's worst answer: "
            << std::chrono::duration_cast<std::chrono::microseconds>(bestWorst).count() << " us" << std::endl;
}

}  // namespace sound_check_tests
}  // namespace standin::testing
