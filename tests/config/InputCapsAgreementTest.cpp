// The app, the push picture plug-in and the stand-in read one table of caps, so they agree on what they take: the
// plug-in attaches a picture exactly when the app shows it, every picture and voice note the stand-in keeps is one
// the app shows or plays, and a note whose structure is past the caps is refused by both.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "extension/PictureCheck.h"
#include "platform/media/audio/AudioCodec.h"
#include "platform/ui/render/RasterDecoder.h"
#include "service/ChatUploads.h"
#include "service/PictureCheck.h"
#include "service/SoundCheck.h"
#include "tests/extension/TestPictures.h"
#include "tests/support/CallCost.h"
#include "tests/support/Mpeg4Boxes.h"
#include "tests/support/TestData.h"

namespace yumbora::config {
namespace input_caps_agreement_test {

using lumipush::testing::animatedPngPicture;
using lumipush::testing::GifFrame;
using lumipush::testing::gifPicture;
using lumipush::testing::jpegPicture;
using lumipush::testing::pngPicture;

std::span<const std::uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::vector<GifFrame> wholeFrames(int side, int count) {
  return std::vector<GifFrame>(count, GifFrame{0, 0, side, side});
}

TEST(InputCapsAgreement, ThePlugInAttachesWhatTheAppShowsAndTheStandInKeepsOnlyThat) {
  struct Case {
    const char* name;
    std::string picture;
    bool shown;  // by the app, and so attached by the plug-in
    bool kept;   // by the stand-in, as a diner's upload
  };
  const std::vector<Case> cases{
      {"a tall still PNG", pngPicture(2049, 4096), true, true},
      {"a still PNG of every pixel a picture may have", pngPicture(4096, 4096), true, false},
      {"a PNG wider than any picture", pngPicture(8193, 1), false, false},
      {"a JPEG", jpegPicture(640, 480), true, true},
      {"two frames of an animated PNG within the animation's pixels", animatedPngPicture(2048, 2048, 2), true, true},
      {"two 4096 x 4096 frames of an animated PNG", animatedPngPicture(4096, 4096, 2), false, false},
      {"three frames past the animation's pixels", animatedPngPicture(2048, 2048, 3), false, false},
      {"an animated PNG frame outside the canvas", animatedPngPicture(64, 64, 2, GifFrame{32, 0, 64, 64}), false,
       false},
      {"eight frames of a GIF within the animation's pixels", gifPicture(1024, 1024, wholeFrames(1024, 8)), true,
       false},
      {"nine frames of a GIF past them", gifPicture(1024, 1024, wholeFrames(1024, 9)), false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.picture.empty());
    const auto bytes = bytesOf(c.picture);
    EXPECT_EQ(platform::ui::probeRaster(bytes).has_value(), c.shown) << "the app";
    std::optional<lumipush::CheckedPicture> attached;
    const auto cost = testing::measureCall([&] { attached = lumipush::checkPicture(bytes); });
    EXPECT_EQ(attached.has_value(), c.shown) << "the plug-in";
    EXPECT_EQ(standin::checkedPicture(c.picture).has_value(), c.kept) << "the stand-in";
    if (c.kept) EXPECT_TRUE(c.shown) << "a picture the stand-in keeps is one the app shows";
    std::cout << "[ cost ] the plug-in's check of " << c.name << ": " << cost.text() << std::endl;
  }
}

std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A note as the app records it: three seconds of a tone, written by the app's own encoder.
std::string recordedNote() {
  platform::media::PCMSound tone;
  tone.sampleRate = 12'000;
  for (int i = 0; i < 3 * tone.sampleRate; ++i) tone.samples.push_back(0.3f * std::sin(i * 0.2f));
  std::random_device random;
  const auto path = std::filesystem::temp_directory_path() / ("yumbora-caps-note-" + std::to_string(random()) + ".m4a");
  std::string error;
  if (!platform::media::writeAACInMPEG4(path, tone, 24'000, &error)) return {};
  auto bytes = fileBytes(path);
  std::filesystem::remove(path);
  return bytes;
}

TEST(InputCapsAgreement, EveryNoteTheStandInKeepsTheAppPlaysAndANotePastTheCapsNeitherTakes) {
  namespace mpeg4 = testing::mpeg4;
  const std::string seed = fileBytes(testing::testDataFolder() / "../service/seed/chat/seed-voice-note.m4a");
  const std::string recorded = recordedNote();
  ASSERT_FALSE(seed.empty());
  ASSERT_FALSE(recorded.empty());
  struct Case {
    std::string name;
    std::string note;
    bool played;
    bool kept;
  };
  std::vector<Case> cases{{"the seed's note", seed, true, true}, {"a note the app recorded", recorded, true, true}};
  for (auto& hostile : mpeg4::notesClaimingMoreThanTheyHold(recorded, 74'000))
    cases.push_back({hostile.name, std::move(hostile.bytes), false, false});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.note.empty());
    std::string error;
    EXPECT_EQ(platform::media::decodeSound(bytesOf(c.note), 24'000, &error).has_value(), c.played) << error;
    EXPECT_EQ(standin::checkedSound(c.note).has_value(), c.kept);
    EXPECT_EQ(standin::chatFileType(c.note).has_value(), c.kept);
    if (c.kept) EXPECT_TRUE(c.played) << "a note the stand-in keeps is one the app plays";
  }
  // What the stand-in keeps fits what the chat downloads.
  EXPECT_LE(standin::kMaxChatAttachmentBytes, kVoiceNoteCaps.maximumDownloadBytes);
}

}  // namespace input_caps_agreement_test
}  // namespace yumbora::config
