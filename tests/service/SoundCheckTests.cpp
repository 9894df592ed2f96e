// The one check of uploaded sounds: a voice note the app records passes it, and bytes that only begin like a
// sound do not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "service/ChatUploads.h"
#include "service/Service.h"
#include "service/SoundCheck.h"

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

}  // namespace sound_check_tests
}  // namespace standin::testing
