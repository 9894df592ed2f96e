#pragma once

// MPEG-4 boxes written and rewritten by tests, so a hostile voice note is made from a real one by the test
// itself: a sample size table or an edit list replaced, every box around it resized. Only for files with 32-bit
// box sizes whose movie box follows the media data (as the app's recorder and the seed write them), so no chunk
// offset moves.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yumbora::testing::mpeg4 {

inline std::string bigEndian32(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
}

inline std::uint32_t readBigEndian32(std::string_view bytes, std::size_t at) {
  return std::uint32_t(static_cast<unsigned char>(bytes[at])) << 24 |
         std::uint32_t(static_cast<unsigned char>(bytes[at + 1])) << 16 |
         std::uint32_t(static_cast<unsigned char>(bytes[at + 2])) << 8 | static_cast<unsigned char>(bytes[at + 3]);
}

inline std::string box(std::string_view type, std::string_view body) {
  return bigEndian32(static_cast<std::uint32_t>(8 + body.size())) + std::string(type) + std::string(body);
}

// A full box of version 0: four bytes of version and flags before the body.
inline std::string fullBox(std::string_view type, std::string_view body) {
  return box(type, std::string(4, '\0') + std::string(body));
}

// Where each box of `path` (types from the top) starts; nothing when one is missing.
inline std::optional<std::vector<std::size_t>> boxPath(std::string_view file, const std::vector<std::string>& path) {
  std::vector<std::size_t> starts;
  std::size_t from = 0, to = file.size();
  for (const auto& type : path) {
    bool found = false;
    while (to - from >= 8) {
      const auto size = readBigEndian32(file, from);
      if (size < 8 || size > to - from) return std::nullopt;
      if (file.substr(from + 4, 4) == type) {
        starts.push_back(from);
        to = from + size;
        from += 8;
        found = true;
        break;
      }
      from += size;
    }
    if (!found) return std::nullopt;
  }
  return starts;
}

// `file` with the box at `path` replaced by `replacement` (a whole box), or with `replacement` put after it when
// `after` is set; each box around it resized. Empty when the path is missing.
inline std::string withBox(std::string file, const std::vector<std::string>& path, std::string_view replacement,
                           bool after = false) {
  const auto starts = boxPath(file, path);
  if (!starts) return {};
  const auto last = starts->back();
  const auto size = readBigEndian32(file, last);
  const auto grown = static_cast<std::int64_t>(replacement.size()) - (after ? 0 : static_cast<std::int64_t>(size));
  file.replace(after ? last + size : last, after ? 0 : size, replacement);
  for (std::size_t i = 0; i + 1 < starts->size(); ++i) {
    const auto at = (*starts)[i];
    file.replace(at, 4, bigEndian32(static_cast<std::uint32_t>(readBigEndian32(file, at) + grown)));
  }
  return file;
}

// `file` with `bytes` written over the box at `path`, `offset` bytes from the box's start; empty when it is missing.
inline std::string withBoxBytes(std::string file, const std::vector<std::string>& path, std::size_t offset,
                                std::string_view bytes) {
  const auto starts = boxPath(file, path);
  if (!starts) return {};
  file.replace(starts->back() + offset, bytes.size(), bytes);
  return file;
}

// The whole box at `path`; empty when it is missing.
inline std::string boxAt(std::string_view file, const std::vector<std::string>& path) {
  const auto starts = boxPath(file, path);
  if (!starts) return {};
  return std::string(file.substr(starts->back(), readBigEndian32(file, starts->back())));
}

inline const std::vector<std::string> kSampleTable{"moov", "trak", "mdia", "minf", "stbl"};

inline std::vector<std::string> inSampleTable(const std::string& type) {
  auto path = kSampleTable;
  path.push_back(type);
  return path;
}

// A sample size table of one size for `count` samples.
inline std::string constantSampleSizes(std::uint32_t size, std::uint32_t count) {
  return fullBox("stsz", bigEndian32(size) + bigEndian32(count));
}

// An edit list of `entries` edits of one tick each, every one showing the media from its start.
inline std::string editList(std::uint32_t entries) {
  std::string body = bigEndian32(entries);
  body.reserve(4 + std::size_t(entries) * 12);
  for (std::uint32_t i = 0; i < entries; ++i) body += bigEndian32(1) + bigEndian32(0) + bigEndian32(0x00010000);
  return fullBox("elst", body);
}

inline const std::vector<std::string> kEditList{"moov", "trak", "edts", "elst"};

struct HostileNote {
  std::string name;
  std::string bytes;
};

// Notes made from the real `note` whose tables claim far more than the file holds, as FFmpeg allocated for what they
// claimed before it read a frame: 85 million one-byte samples, an edit list of `edits` entries, 100 million chunks.
inline std::vector<HostileNote> notesClaimingMoreThanTheyHold(const std::string& note, std::uint32_t edits) {
  return {
      {"85 million one-byte samples", withBox(note, inSampleTable("stsz"), constantSampleSizes(1, 85'000'000))},
      {"a " + std::to_string(edits / 1000) + ",000-entry edit list", withBox(note, kEditList, editList(edits))},
      {"100 million chunk offsets", withBox(note, inSampleTable("stco"), fullBox("stco", bigEndian32(100'000'000)))},
  };
}

}  // namespace yumbora::testing::mpeg4
