// The structure of a sound file against the voice note caps, before FFmpeg reads any of it: what a recorder
// writes passes, and every table, index or box that claims more than the file holds or a note needs is refused.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config/VoiceNoteStructure.h"
#include "tests/support/Mpeg4Boxes.h"
#include "tests/support/TestData.h"

namespace yumbora::config {
namespace voice_note_structure_test {

namespace mpeg4 = testing::mpeg4;
using mpeg4::bigEndian32;

std::string seedVoiceNote() {
  // A file that cannot be opened reads as an empty string, which the size assertion in the test
  // catches.
  std::ifstream file(testing::testDataFolder() / "../service/seed/chat/seed-voice-note.m4a", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// An ID3v2 tag of `size` bytes of padding, its size as the tag writes it (seven bits a byte).
std::string id3Tag(std::uint32_t size, std::uint32_t claimed) {
  // The length is given because the literal holds zero bytes, at which a plain C string would end.
  // `claimed` is apart from `size` so that a tag can lie about its length.
  std::string tag("ID3\x04\x00\x00", 6);
  // Highest seven bits first: a claim of 64 is written 00 00 00 40, and 1 << 20 is written 00 40
  // 00 00.
  for (int shift = 21; shift >= 0; shift -= 7) tag += static_cast<char>(claimed >> shift & 0x7f);
  return tag + std::string(size, '\0');
}

// One MPEG-1 layer III frame (128 kbit/s, 44.1 kHz, stereo, 417 bytes); `index` goes where a Xing or VBRI header
// sits in a first frame.
std::string mp3Frame(const std::string& index = {}, std::size_t at = 32) {
  std::string frame("\xff\xfb\x90\x00", 4);
  // With the default `at` the index starts at byte 36: four bytes of header, then the 32 bytes of
  // side information of a stereo frame.
  frame += std::string(at, '\0') + index;
  // 144 * 128000 / 44100 is 417.9, cut to 417 for a frame without padding. The next frame header
  // has to follow at just that distance.
  frame.resize(417, '\0');
  return frame;
}

std::string xing(std::uint32_t frames, std::uint32_t bytes) {
  // The flags value 3 says that both the frame count and the byte count follow, in that order.
  return "Xing" + bigEndian32(3) + bigEndian32(frames) + bigEndian32(bytes);
}

std::string vbri(std::uint32_t frames, std::uint32_t bytes, std::uint16_t entries, std::uint16_t entryBytes) {
  auto two = [](std::uint16_t value) { return std::string{char(value >> 8), char(value)}; };
  // Here the byte count comes before the frame count, the reverse of Xing. Only the header is
  // written: the table it announces, entries * entryBytes long, falls on the zeros that fill the
  // frame. 20 entries of 2 bytes need 40 bytes and fit, while 0xffff entries of 4 need 262,140,
  // far more than the 8,757 bytes of 21 frames.
  return "VBRI" + two(1) + two(0) + two(75) + bigEndian32(bytes) + bigEndian32(frames) + two(entries) + two(1) +
         two(entryBytes) + two(1);
}

std::string wav(const std::string& chunks) {
  // The RIFF size stays zero, and the WAV cases that pass show that the check does not refuse a
  // file for it.
  std::string bytes = "RIFF" + std::string(4, '\0') + "WAVE" + chunks;
  return bytes;
}

std::string littleEndian32(std::uint32_t value) {
  // WAV sizes are stored lowest byte first, unlike the MPEG-4 and MP3 index fields above.
  return {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
}

TEST(VoiceNoteStructure, WhatARecorderWritesPassesAndEveryClaimPastTheFileOrTheCapIsRefused) {
  const std::string note = seedVoiceNote();
  // Also makes sure that the case which cuts off the last 100 bytes has something to cut.
  ASSERT_GT(note.size(), 1000u);
  const std::string track = mpeg4::boxAt(note, {"moov", "trak"});
  ASSERT_FALSE(track.empty());
  // The seed has one track, so three extra copies reach the four that pass and a fourth copy makes
  // the five that are refused.
  auto withTracks = [&](int extra) {
    std::string file = note;
    for (int i = 0; i < extra; ++i) file = mpeg4::withBox(file, {"moov", "trak"}, track, true);
    return file;
  };
  // The seed's movie and media time scales.
  const auto movieScale = mpeg4::readBigEndian32(mpeg4::boxAt(note, {"moov", "mvhd"}), 20);
  // Offset 20 skips the box header (8), version and flags (4) and two times (4 each); the duration
  // follows at 24, where a case below overwrites it. Durations count in ticks of these scales, so
  // at 1000 ticks a second eleven minutes would be 660,000.
  const auto mediaScale = mpeg4::readBigEndian32(mpeg4::boxAt(note, {"moov", "trak", "mdia", "mdhd"}), 20);
  std::string frames;
  // Twenty frames, to which the cases add a first one: hence the 21 frames and 21 * 417 bytes in
  // the index headers that tell the truth.
  for (int i = 0; i < 20; ++i) frames += mp3Frame();
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<SoundContainer> passes;
  };
  // Files that pass come first, then the refused ones, most of them a good file with one claim
  // changed. Some pairs fix a limit from both sides: 16 edits and 17, four tracks and five. A WAV
  // data chunk may run past the end of the file, but another chunk may not. A refused table need
  // not be large itself: the one claiming 100 million chunk offsets holds only the count.
  const std::vector<Case> cases{
      {"the seed's voice note", note, SoundContainer::mpeg4},
      {"four tracks", withTracks(3), SoundContainer::mpeg4},
      {"sixteen edits", mpeg4::withBox(note, mpeg4::kEditList, mpeg4::editList(16)), SoundContainer::mpeg4},
      {"an MP3 after two ID3 tags", id3Tag(64, 64) + id3Tag(8, 8) + mp3Frame() + frames, SoundContainer::mp3},
      {"an MP3 whose Xing header counts its frames", mp3Frame(xing(21, 21 * 417)) + frames, SoundContainer::mp3},
      {"an MP3 whose VBRI index fits", mp3Frame(vbri(21, 21 * 417, 20, 2)) + frames, SoundContainer::mp3},
      {"an MP3 that ends in an ID3v1 tag", mp3Frame() + frames + "TAG" + std::string(125, ' '), SoundContainer::mp3},
      {"a WAV file", wav("fmt " + littleEndian32(16) + std::string(16, '\0') + "data" + littleEndian32(8) + "12345678"),
       SoundContainer::wav},
      {"a WAV file whose sound runs past its end", wav("data" + littleEndian32(0x7ffffff0) + "1234"), SoundContainer::wav},

      {"85 million one-byte samples",
       mpeg4::withBox(note, mpeg4::inSampleTable("stsz"), mpeg4::constantSampleSizes(1, 85'000'000)), std::nullopt},
      {"samples larger than the file",
       mpeg4::withBox(note, mpeg4::inSampleTable("stsz"), mpeg4::constantSampleSizes(1 << 20, 16)), std::nullopt},
      {"a sample size table longer than its box",
       mpeg4::withBox(note, mpeg4::inSampleTable("stsz"), mpeg4::fullBox("stsz", bigEndian32(0) + bigEndian32(1000))),
       std::nullopt},
      {"seventeen edits", mpeg4::withBox(note, mpeg4::kEditList, mpeg4::editList(17)), std::nullopt},
      {"166,000 edits", mpeg4::withBox(note, mpeg4::kEditList, mpeg4::editList(166'000)), std::nullopt},
      {"an edit of eleven minutes",
       mpeg4::withBox(note, mpeg4::kEditList,
                      mpeg4::fullBox("elst", bigEndian32(1) + bigEndian32(11 * 60 * movieScale) + bigEndian32(0) +
                                                 bigEndian32(0x00010000))),
       std::nullopt},
      {"a media header of eleven minutes",
       mpeg4::withBoxBytes(note, {"moov", "trak", "mdia", "mdhd"}, 24, bigEndian32(11 * 60 * mediaScale)), std::nullopt},
      {"100 million chunk offsets",
       mpeg4::withBox(note, mpeg4::inSampleTable("stco"), mpeg4::fullBox("stco", bigEndian32(100'000'000))),
       std::nullopt},
      {"a chunk past the end of the file",
       mpeg4::withBox(note, mpeg4::inSampleTable("stco"), mpeg4::fullBox("stco", bigEndian32(1) + bigEndian32(1 << 30))),
       std::nullopt},
      {"a time table of four billion samples",
       mpeg4::withBox(note, mpeg4::inSampleTable("stts"),
                      mpeg4::fullBox("stts", bigEndian32(1) + bigEndian32(0xffffffff) + bigEndian32(1))),
       std::nullopt},
      {"a chunk of four billion samples",
       mpeg4::withBox(note, mpeg4::inSampleTable("stsc"),
                      mpeg4::fullBox("stsc", bigEndian32(1) + bigEndian32(1) + bigEndian32(0xffffffff) + bigEndian32(1))),
       std::nullopt},
      {"five tracks", withTracks(4), std::nullopt},
      {"a movie fragment", note + mpeg4::box("moof", mpeg4::box("mfhd", std::string(8, '\0'))), std::nullopt},
      {"a compressed movie", mpeg4::withBox(note, {"moov", "mvhd"}, mpeg4::box("cmov", std::string(16, '\0')), true),
       std::nullopt},
      {"a box past the end of its parent", note.substr(0, note.size() - 100), std::nullopt},
      {"two movies", note + mpeg4::boxAt(note, {"moov"}), std::nullopt},
      {"an ID3 tag larger than the file", id3Tag(64, 1 << 20) + mp3Frame(), std::nullopt},
      {"nine ID3 tags", [] {
         // Each tag holds exactly the 8 bytes it claims, so no size is false here; two such tags
         // before an MP3 pass above.
         std::string tags;
         for (int i = 0; i < 9; ++i) tags += id3Tag(8, 8);
         return tags + mp3Frame();
       }(),
       std::nullopt},
      {"garbage after an ID3 tag", id3Tag(64, 64) + std::string(417, 'x'), std::nullopt},
      {"an MP3 frame before an MPEG-4 file", mp3Frame() + note, std::nullopt},
      {"MP3 frames of two rates", mp3Frame() + frames + std::string("\xff\xfb\x94\x00", 4) + std::string(413, '\0'),
       std::nullopt},
      {"an MP3 whose last frame is cut short", mp3Frame() + frames.substr(0, frames.size() - 1), std::nullopt},
      {"an MP3 whose Xing header claims twelve days", mp3Frame(xing(0xffffffff, 417)) + frames, std::nullopt},
      {"an MP3 whose Xing header claims more bytes than the file", mp3Frame(xing(21, 1 << 30)) + frames, std::nullopt},
      {"an MP3 whose VBRI index is longer than the file", mp3Frame(vbri(21, 417, 0xffff, 4)) + frames, std::nullopt},
      {"a WAV chunk past the end of the file",
       wav("LIST" + littleEndian32(0x7ffffff0) + "1234" + "data" + littleEndian32(4) + "1234"), std::nullopt},
      {"a DASH manifest", "<?xml version=\"1.0\"?><MPD><BaseURL>http://127.0.0.1:9/x.mp4</BaseURL></MPD>",
       std::nullopt},
      {"nothing", "", std::nullopt},
  };
  for (const auto& c : cases) {
    // An empty file is refused too, so a refusal case whose bytes came out empty would pass
    // without testing its claim. Only the case named "nothing" may be empty.
    ASSERT_TRUE(c.name == std::string("nothing") || !c.bytes.empty()) << c.name << ": the test's file was not built";
    std::string why;
    // The span only borrows the bytes; they stay in `cases` for the whole loop.
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size());
    const auto container = checkVoiceNoteStructure(bytes, &why);
    EXPECT_EQ(container, c.passes) << c.name << ": " << why;
    // The reason is part of the contract: it is filled in when a file is refused and left empty
    // when it passes.
    EXPECT_EQ(why.empty(), c.passes.has_value()) << c.name;
  }
}

}  // namespace voice_note_structure_test
}  // namespace yumbora::config
