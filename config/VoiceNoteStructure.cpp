/*
 * Decides from the raw bytes whether a sound is an MPEG-4, MP3 or WAV file whose own claims stay
 * within the voice note caps, without decoding it. checkVoiceNoteStructure() picks a checker by
 * the leading bytes: Mpeg4Walk descends the box tree and totals each track's tables, checkMp3()
 * steps from frame to frame, and checkWav() from chunk to chunk. An empty Refusal means accepted;
 * the first one that holds a text ends the check and becomes the caller's reason. Claims spread
 * over several boxes are judged only once the track or the file has been read, since the boxes may
 * come in different orders.
 */
#include "config/VoiceNoteStructure.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace yumbora::config {

namespace {

using Bytes = std::span<const std::uint8_t>;
using Refusal = std::optional<std::string>;

// Checks no bounds, so `at + width` must lie inside `bytes`, and `width` must be at most 8 for the
// value to fit. The bytes 00 00 01 02 give 258.
std::uint64_t bigEndian(Bytes bytes, std::size_t at, int width) {
  std::uint64_t value = 0;
  for (int i = 0; i < width; ++i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

// An `at` past the end gives false instead of a wrapped subtraction, so a caller may probe an
// offset it has not checked, such as the place of a Xing header in a very short MP3.
bool startsWith(Bytes bytes, std::size_t at, std::string_view text) {
  return bytes.size() >= at && bytes.size() - at >= text.size() &&
         std::memcmp(bytes.data() + at, text.data(), text.size()) == 0;
}

// ---- MPEG-4 ------------------------------------------------------------------------------------------------------

struct Box {
  // Points into the file's own bytes, so a Box is good only as long as they are.
  std::string_view type;
  std::size_t body;  // the first byte after the header
  std::size_t end;
};

// The box at `at`, whose header and body lie inside [at, end); nothing when they do not.
std::optional<Box> boxAt(Bytes file, std::size_t at, std::size_t end) {
  if (end - at < 8) return std::nullopt;
  std::uint64_t size = bigEndian(file, at, 4);
  std::size_t header = 8;
  // A size of 1 means the real size follows the type in eight more bytes, making the header 16
  // long. A size of 0 stretches the box to the end of its parent, at whatever level it stands.
  if (size == 1) {
    if (end - at < 16) return std::nullopt;
    size = bigEndian(file, at + 8, 8);
    header = 16;
  } else if (size == 0) {
    size = end - at;
  }
  // A size smaller than the header would stop walk() from moving on. A box claiming 4 bytes is
  // refused here, so each step of the walk advances by at least 8.
  if (size < header || size > end - at) return std::nullopt;
  return Box{
      {reinterpret_cast<const char*>(file.data() + at + 4), 4}, at + header, at + static_cast<std::size_t>(size)};
}

bool isOneOf(std::string_view type, std::initializer_list<std::string_view> types) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

// What one track's tables claim, summed as they are read; judged once the track ends.
struct TrackTables {
  std::uint64_t timescale = 0;
  std::uint64_t samples = 0;  // in the sample size table
  // Both come from the time table: the samples it counts, and their durations added up in units of
  // `timescale`.
  std::uint64_t timedSamples = 0, ticks = 0;
  std::uint64_t chunks = 0;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> chunkRuns;  // first chunk, samples a chunk
};

// One walk serves one file, as its counters only grow. The level handed down decides which boxes
// may appear, and `track_` collects the tables of the track being read. The caps are held by
// reference and must outlive the walk.
class Mpeg4Walk {
public:
  Mpeg4Walk(Bytes file, const VoiceNoteCaps& caps) : file_(file), caps_(caps) {}

  // Edit durations are judged only after the whole walk, because they count in the movie's time
  // scale and the movie header may come after the tracks.
  Refusal run() {
    if (auto refusal = walk(0, file_.size(), 0, Level::file)) return refusal;
    if (movies_ != 1) return "the file holds no single movie box";
    if (movieTimescale_ == 0) return "the movie has no time scale";
    for (auto duration : editDurations_)
      if (duration > longest(movieTimescale_)) return "an edit lasts longer than a voice note";
    return std::nullopt;
  }

private:
  enum class Level { file, movie, track, edits, media, mediaInformation, dataInformation, sampleTable };

  // The cap plus one second of slack, in ticks: with the default 600 seconds and a time scale of
  // 1,000, it is 601,000.
  std::uint64_t longest(std::uint64_t timescale) const {
    return (static_cast<std::uint64_t>(caps_.longestSeconds) + 1) * timescale;
  }
  std::uint64_t mostPackets() const { return static_cast<std::uint64_t>(caps_.mostPackets()); }

  // The boxes each level may hold: what a recorder writes. Anything else (fragments, a compressed movie,
  // encryption, another kind of track's tables) is no voice note.
  static bool allowed(Level level, std::string_view type) {
    switch (level) {
      case Level::file:
        return isOneOf(type, {"ftyp", "moov", "mdat", "free", "skip", "wide", "uuid", "pdin", "udta", "meta"});
      case Level::movie:
        return isOneOf(type, {"mvhd", "trak", "udta", "meta", "iods", "free", "skip"});
      case Level::track:
        return isOneOf(type, {"tkhd", "edts", "mdia", "udta", "meta", "tref", "free", "skip"});
      case Level::edits:
        return type == "elst";
      case Level::media:
        return isOneOf(type, {"mdhd", "hdlr", "minf", "udta", "free", "skip"});
      case Level::mediaInformation:
        return isOneOf(type, {"smhd", "dinf", "stbl", "hdlr", "free", "skip"});
      case Level::dataInformation:
        return type == "dref";
      case Level::sampleTable:
        return isOneOf(type, {"stsd", "stts", "ctts", "stsc", "stsz", "stz2", "stco", "co64", "stss", "sgpd", "sbgp",
                              "sdtp", "cslg", "free", "skip"});
    }
    return false;
  }

  // Reads the sibling boxes in [from, to) and recurses through visit(). The box count runs over
  // the whole file, while the depth follows the nesting: the file is 0, the movie 1, a track 2,
  // and its sample table 5.
  Refusal walk(std::size_t from, std::size_t to, int depth, Level level) {
    if (depth > caps_.deepestBoxes) return "the boxes nest too deep";
    bool first = true;
    while (from < to) {
      if (++boxes_ > caps_.mostBoxes) return "the file holds too many boxes";
      auto box = boxAt(file_, from, to);
      if (!box) return "a box runs past its parent";
      if (level == Level::file && first && box->type != "ftyp") return "the file does not begin with its type";
      first = false;
      if (!allowed(level, box->type)) return "a box a voice note does not hold: " + std::string(box->type);
      if (auto refusal = visit(*box, depth, level)) return refusal;
      from = box->end;
    }
    return std::nullopt;
  }

  // Containers recurse with the level their children are held to, and tables are read in place.
  // Other permitted boxes, such as mdat or udta, are stepped over with their contents unread,
  // boxAt() having already held their size to the parent.
  Refusal visit(const Box& box, int depth, Level level) {
    const auto& type = box.type;
    if (type == "moov") {
      ++movies_;
      return walk(box.body, box.end, depth + 1, Level::movie);
    }
    if (type == "trak") return track(box, depth);
    if (type == "edts") return walk(box.body, box.end, depth + 1, Level::edits);
    if (type == "mdia") return walk(box.body, box.end, depth + 1, Level::media);
    if (type == "minf") return walk(box.body, box.end, depth + 1, Level::mediaInformation);
    if (type == "dinf") return walk(box.body, box.end, depth + 1, Level::dataInformation);
    if (type == "stbl") return walk(box.body, box.end, depth + 1, Level::sampleTable);
    if (type == "mvhd") return header(box, &movieTimescale_);
    if (level == Level::media && type == "mdhd") return header(box, &track_.timescale);
    if (type == "elst") return editList(box);
    if (type == "dref") return table(box, 4, 12, caps_.mostBoxes).second;
    if (level == Level::sampleTable) return sampleTable(box);
    return std::nullopt;
  }

  Refusal track(const Box& box, int depth) {
    if (++tracks_ > caps_.mostTracks) return "the movie holds too many tracks";
    // allowed() admits a trak only directly inside a movie, so tracks cannot nest and one
    // TrackTables, cleared here, serves them in turn.
    track_ = {};
    if (auto refusal = walk(box.body, box.end, depth + 1, Level::track)) return refusal;
    if (track_.timescale == 0) return "a track has no time scale";
    if (track_.ticks > longest(track_.timescale)) return "a track's samples last longer than a voice note";
    // A run of chunks lasts until the next run's first chunk, and the last run until the final
    // chunk. With 4 chunks and the runs (1, 10) and (3, 5), that is (3 - 1) * 10 + (5 - 3) * 5 =
    // 30 samples. The sum waits for the track's end because the chunk runs and the chunk offsets
    // stand in separate boxes.
    std::uint64_t chunked = 0;
    for (std::size_t i = 0; i < track_.chunkRuns.size(); ++i) {
      const auto [firstChunk, perChunk] = track_.chunkRuns[i];
      const auto next = i + 1 < track_.chunkRuns.size() ? track_.chunkRuns[i + 1].first : track_.chunks + 1;
      // A run may begin beyond the chunks that exist. The clamp, with the comparison below, makes
      // it add nothing where the unsigned subtraction would wrap.
      const auto runEnd = std::min(next, track_.chunks + 1);
      if (runEnd > firstChunk) chunked += (runEnd - firstChunk) * perChunk;
      if (chunked > mostPackets()) return "a track's chunks hold more samples than a voice note";
    }
    // The three tables describe the same samples, so if they disagree the largest claim counts.
    // The total runs across tracks: together they share one note's allowance.
    allSamples_ += std::max({track_.samples, track_.timedSamples, chunked});
    if (allSamples_ > mostPackets()) return "the tracks hold more samples than a voice note";
    return std::nullopt;
  }

  // A movie or media header: its time scale, and a duration no longer than a note's.
  Refusal header(const Box& box, std::uint64_t* timescale) {
    const std::size_t size = box.end - box.body;
    if (size < 4) return "a header is cut short";
    const bool wide = file_[box.body] == 1;
    // Version 1 stores two 8-byte times before the time scale, version 0 two 4-byte ones: 4 + 8 +
    // 8 = 20 against 4 + 4 + 4 = 12. With the time scale and the duration after it, the header
    // needs 32 or 20 bytes.
    const std::size_t at = box.body + (wide ? 20 : 12);
    if (size < (wide ? 32u : 20u)) return "a header is cut short";
    *timescale = bigEndian(file_, at, 4);
    const auto duration = bigEndian(file_, at + 4, wide ? 8 : 4);
    if (*timescale == 0) return "a header has no time scale";
    if (duration > longest(*timescale)) return "a header claims longer than a voice note";
    return std::nullopt;
  }

  // A full box's table: its entry count (after `countAt` bytes of the body) and entries of `entryBytes` each
  // lying inside the box, at most `most` of them. The count, or why not.
  std::pair<std::uint64_t, Refusal> table(const Box& box, std::size_t countAt, std::size_t entryBytes,
                                          std::uint64_t most) const {
    const std::size_t size = box.end - box.body;
    if (size < countAt + 4) return {0, "a table is cut short"};
    const auto count = bigEndian(file_, box.body + countAt, 4);
    if (count > most) return {count, "a table holds more entries than a voice note: " + std::string(box.type)};
    // The count is below 2^32 and an entry takes at most 20 bytes, so the product cannot overflow,
    // and the size check above keeps the subtraction from wrapping. Callers may then read every
    // counted entry without further bounds checks.
    if (count * entryBytes > size - countAt - 4) return {count, "a table claims more than its box holds"};
    return {count, std::nullopt};
  }

  Refusal editList(const Box& box) {
    const std::size_t entryBytes = file_[box.body] == 1 ? 20 : 12;
    const auto [count, refusal] = table(box, 4, entryBytes, caps_.mostEditListEntries);
    if (refusal) return refusal;
    // An entry's duration is its first field. It is only stored here, for run() to judge.
    for (std::uint64_t i = 0; i < count; ++i)
      editDurations_.push_back(bigEndian(file_, box.body + 8 + i * entryBytes, entryBytes == 20 ? 8 : 4));
    return std::nullopt;
  }

  Refusal sampleTable(const Box& box) {
    const auto& type = box.type;
    const std::size_t entries = box.body + 8;
    // A sample description is itself a box, so 8 bytes, a bare box header, is the least each entry
    // can take.
    if (type == "stsd") return table(box, 4, 8, caps_.mostTracks).second;
    if (type == "stts") {
      const auto [count, refusal] = table(box, 4, 8, mostPackets());
      // The samples are counted first, so the ticks (judged against the track's time scale once it ends)
      // stay far from overflowing.
      for (std::uint64_t i = 0; !refusal && i < count; ++i) {
        const auto samples = bigEndian(file_, entries + i * 8, 4), delta = bigEndian(file_, entries + i * 8 + 4, 4);
        if ((track_.timedSamples += samples) > mostPackets())
          return "the time table claims more samples than a voice note";
        // With the default caps the sum stays below 60,000 * 2^32, far inside 64 bits.
        track_.ticks += samples * delta;
      }
      return refusal;
    }
    // Only the sample counts matter here; the composition offsets beside them are not read.
    if (type == "ctts") {
      const auto [count, refusal] = table(box, 4, 8, mostPackets());
      std::uint64_t samples = 0;
      for (std::uint64_t i = 0; !refusal && i < count; ++i)
        if ((samples += bigEndian(file_, entries + i * 8, 4)) > mostPackets())
          return "the composition table claims more samples than a voice note";
      return refusal;
    }
    if (type == "stsc") {
      const auto [count, refusal] = table(box, 4, 12, mostPackets());
      for (std::uint64_t i = 0; !refusal && i < count; ++i) {
        const auto firstChunk = bigEndian(file_, entries + i * 12, 4),
                   perChunk = bigEndian(file_, entries + i * 12 + 4, 4);
        // First chunks start from 1 and must rise strictly, since track() subtracts neighbouring
        // ones to get a run's length. Two runs both starting at chunk 3 are refused.
        if (firstChunk == 0 || (!track_.chunkRuns.empty() && firstChunk <= track_.chunkRuns.back().first))
          return "the chunk table is out of order";
        // Bounding this factor, like the chunk count, keeps the products in track() from
        // overflowing.
        if (perChunk > mostPackets()) return "a chunk claims more samples than a voice note";
        track_.chunkRuns.emplace_back(firstChunk, perChunk);
      }
      return refusal;
    }
    if (type == "stsz") {
      const std::size_t size = box.end - box.body;
      if (size < 12) return "the sample size table is cut short";
      const auto sampleSize = bigEndian(file_, box.body + 4, 4);
      const auto count = bigEndian(file_, box.body + 8, 4);
      if (count > mostPackets()) return "the sample size table claims more samples than a voice note";
      track_.samples = count;
      // A nonzero size is shared by all samples and no list is needed. Zero means a 4-byte size
      // for each sample follows, and those are added up instead. Either way the samples together
      // may not exceed the file's length.
      if (sampleSize != 0) {
        if (count * sampleSize > file_.size()) return "the samples claim more bytes than the file holds";
        return std::nullopt;
      }
      if (count * 4 > size - 12) return "a table claims more than its box holds";
      std::uint64_t bytes = 0;
      for (std::uint64_t i = 0; i < count; ++i)
        if ((bytes += bigEndian(file_, box.body + 12 + i * 4, 4)) > file_.size())
          return "the samples claim more bytes than the file holds";
      return std::nullopt;
    }
    if (type == "stz2") {
      const std::size_t size = box.end - box.body;
      if (size < 12) return "the sample size table is cut short";
      const auto fieldBits = file_[box.body + 7];
      const auto count = bigEndian(file_, box.body + 8, 4);
      if (fieldBits != 4 && fieldBits != 8 && fieldBits != 16) return "the sample size table has no field size";
      if (count > mostPackets()) return "the sample size table claims more samples than a voice note";
      // The sizes are packed, so the bytes needed are rounded up: five 4-bit sizes take (5 * 4 +
      // 7) / 8 = 3 bytes.
      if ((count * fieldBits + 7) / 8 > size - 12) return "a table claims more than its box holds";
      track_.samples = count;
      return std::nullopt;
    }
    if (type == "stco" || type == "co64") {
      const std::size_t width = type == "stco" ? 4 : 8;
      const auto [count, refusal] = table(box, 4, width, mostPackets());
      // Chunk offsets count from the start of the file, not of the box that holds the sound, so
      // they are compared with the file's size.
      for (std::uint64_t i = 0; !refusal && i < count; ++i)
        if (bigEndian(file_, entries + i * width, static_cast<int>(width)) >= file_.size())
          return "a chunk lies past the end of the file";
      track_.chunks = count;
      return refusal;
    }
    if (type == "stss") return table(box, 4, 4, mostPackets()).second;
    if (type == "sbgp") {
      // Version 1 has a 4-byte grouping parameter before the count, which moves it from byte 8 to
      // byte 12.
      const bool parameter = box.end - box.body >= 1 && file_[box.body] == 1;
      return table(box, parameter ? 12 : 8, 8, mostPackets()).second;
    }
    if (type == "sgpd") {
      const std::size_t size = box.end - box.body;
      if (size < 1) return "the sample group table is cut short";
      const int version = file_[box.body];
      // After version 0 another 4-byte field stands before the count. The descriptions vary in
      // length, so one byte each serves as a lower bound.
      return table(box, version == 0 ? 8 : 12, 1, mostPackets()).second;
    }
    return std::nullopt;
  }

  Bytes file_;
  const VoiceNoteCaps& caps_;
  std::size_t boxes_ = 0, tracks_ = 0, movies_ = 0;
  std::uint64_t movieTimescale_ = 0, allSamples_ = 0;
  std::vector<std::uint64_t> editDurations_;
  TrackTables track_;
};

// ---- MP3 -------------------------------------------------------------------------------------------------------

struct Mp3Frame {
  unsigned version;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
  std::uint64_t rate;
  std::uint64_t samples;  // a frame's samples
  std::size_t bytes;      // the whole frame, header included
  bool mono;
};

// The MPEG layer III frame whose header is at `at`; nothing for anything else.
std::optional<Mp3Frame> mp3Frame(Bytes file, std::size_t at) {
  // `at` must not lie past the end, or this unsigned subtraction would wrap.
  if (file.size() - at < 4) return std::nullopt;
  const auto header = static_cast<std::uint32_t>(bigEndian(file, at, 4));
  const unsigned version = header >> 19 & 3, layer = header >> 17 & 3, bitRateIndex = header >> 12 & 15,
                 rateIndex = header >> 10 & 3, padding = header >> 9 & 1;
  // A header opens with eleven set bits, and the layer bits hold 1 for layer III. The other values
  // refused are reserved ones, and bit rate index 0, which names no rate from which a frame's
  // length could be worked out.
  if ((header >> 21) != 0x7ff || version == 1 || layer != 1 || bitRateIndex == 0 || bitRateIndex == 15 ||
      rateIndex == 3)
    return std::nullopt;
  static constexpr int kRates[3] = {44'100, 48'000, 32'000};
  static constexpr int kMpeg1Kilobits[15] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  static constexpr int kMpeg2Kilobits[15] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
  const bool mpeg1 = version == 3;
  Mp3Frame frame;
  frame.version = version;
  // MPEG-2 halves the MPEG-1 rates and MPEG-2.5 quarters them: 44,100 becomes 22,050 or 11,025.
  frame.rate = static_cast<std::uint64_t>(kRates[rateIndex]) >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
  frame.samples = mpeg1 ? 1152 : 576;
  const std::uint64_t kilobits = (mpeg1 ? kMpeg1Kilobits : kMpeg2Kilobits)[bitRateIndex];
  // The factor is a frame's samples divided by 8 bits, times 1,000 for kilobits. At 128 kbit/s and
  // 44,100 Hz in MPEG-1, 144,000 * 128 / 44,100 rounds down to 417 bytes, or 418 with the padding
  // byte.
  frame.bytes = static_cast<std::size_t>((mpeg1 ? 144'000 : 72'000) * kilobits / frame.rate + padding);
  frame.mono = (header >> 6 & 3) == 3;
  return frame;
}

Refusal checkMp3(Bytes file, const VoiceNoteCaps& caps) {
  std::size_t at = 0;
  for (std::size_t tags = 0; startsWith(file, at, "ID3"); ++tags) {
    if (tags == caps.mostId3Tags) return "the file holds too many ID3 tags";
    if (file.size() - at < 10) return "an ID3 tag is cut short";
    // The size is held in four bytes of seven bits each, so a set top bit is malformed. The bytes
    // 00 00 02 01 give 2 * 128 + 1 = 257.
    std::uint64_t size = 0;
    for (int i = 0; i < 4; ++i) {
      const auto byte = file[at + 6 + static_cast<std::size_t>(i)];
      if (byte & 0x80) return "an ID3 tag's size is malformed";
      size = size << 7 | byte;
    }
    // The size leaves out the 10-byte header and the 10-byte footer that flag 0x10 announces, so a
    // tag of size 257 takes 267 or 277 bytes.
    const std::uint64_t whole = 10 + size + ((file[at + 5] & 0x10) ? 10 : 0);
    if (whole > file.size() - at) return "an ID3 tag runs past the end of the file";
    at += static_cast<std::size_t>(whole);
  }
  // The frames follow the tags, one after the other to the end (or to an ID3v1 tag there): MPEG layer III
  // headers of one version and rate. FFmpeg searches garbage a byte at a time for the next frame, so a file of
  // anything else between frames cost it a hundred times a real note's time.
  const auto first = mp3Frame(file, at);
  if (!first) return "no MPEG audio frame follows the tags";
  const std::size_t firstAt = at;
  std::uint64_t frames = 0;
  // The shortest frame the tables allow is 24 bytes, so the loop always advances. Only the last
  // frame can carry `at` past the end, which the check after the loop catches.
  while (at < file.size()) {
    if (startsWith(file, at, "TAG") && file.size() - at == 128) break;
    const auto frame = mp3Frame(file, at);
    if (!frame || frame->version != first->version || frame->rate != first->rate)
      return "the frames do not follow one another to the end";
    if (++frames > static_cast<std::uint64_t>(caps.mostPackets()))
      return "the file holds more frames than a voice note";
    at += frame->bytes;
  }
  if (at > file.size()) return "the last frame is cut short";
  const std::uint64_t longest = (static_cast<std::uint64_t>(caps.longestSeconds) + 1) * first->rate;
  // Judges what an index claims, not what was counted above. At 44,100 Hz and 1,152 samples a
  // frame the limit is 601 * 44,100 = 26,504,100 samples, so 23,007 frames pass and 23,008 do not.
  // A field the index leaves out stays 0 and passes.
  auto withinCaps = [&](std::uint64_t claimedFrames, std::uint64_t bytes) -> Refusal {
    if (claimedFrames * first->samples > longest) return "the frame count claims longer than a voice note";
    if (bytes > file.size()) return "the byte count claims more than the file holds";
    return std::nullopt;
  };
  // The index a VBR file carries in its first frame: a Xing or Info header in the side information's place, or a
  // VBRI header.
  const bool mpeg1 = first->version == 3;
  // The side information's length depends on version and channels, so the header is sought 36
  // bytes into an MPEG-1 stereo frame but 21 into a mono one.
  const std::size_t xing = firstAt + 4 + (mpeg1 ? (first->mono ? 17 : 32) : (first->mono ? 9 : 17));
  if ((startsWith(file, xing, "Xing") || startsWith(file, xing, "Info")) && file.size() - xing >= 8) {
    const auto flags = bigEndian(file, xing + 4, 4);
    std::size_t field = xing + 8;
    std::uint64_t claimedFrames = 0, bytes = 0;
    // Each field is present only if its flag is set, so the byte count moves up by four when there
    // is no frame count.
    if (flags & 1) {
      if (file.size() - field < 4) return "the Xing header is cut short";
      claimedFrames = bigEndian(file, field, 4);
      field += 4;
    }
    if (flags & 2) {
      if (file.size() - field < 4) return "the Xing header is cut short";
      bytes = bigEndian(file, field, 4);
    }
    return withinCaps(claimedFrames, bytes);
  }
  // Unlike the Xing header, this one sits 32 bytes after the frame header whatever the version and
  // channels.
  const std::size_t vbri = firstAt + 4 + 32;
  if (startsWith(file, vbri, "VBRI")) {
    if (file.size() - vbri < 26) return "the VBRI header is cut short";
    const auto entries = bigEndian(file, vbri + 18, 2), entryBytes = bigEndian(file, vbri + 22, 2);
    if (entries * entryBytes > file.size() - vbri - 26) return "the VBRI index claims more than the file holds";
    return withinCaps(bigEndian(file, vbri + 14, 4), bigEndian(file, vbri + 10, 4));
  }
  return std::nullopt;
}

// ---- WAV -------------------------------------------------------------------------------------------------------

Refusal checkWav(Bytes file, const VoiceNoteCaps& caps) {
  // The caller has matched RIFF and WAVE, so at least 12 bytes exist and the first chunk starts
  // right after them.
  std::size_t at = 12, chunks = 0;
  while (file.size() - at >= 8) {
    if (++chunks > caps.mostBoxes) return "the file holds too many chunks";
    const std::uint64_t size =
        file[at + 4] | file[at + 5] << 8 | file[at + 6] << 16 | std::uint64_t(file[at + 7]) << 24;
    // A recorder that streamed its sound may not know its length: the sound runs to the end of the file, and
    // what it costs is what the file holds.
    if (size > file.size() - at - 8) {
      if (startsWith(file, at, "data")) return std::nullopt;
      return "a chunk runs past the end of the file";
    }
    // Chunks are padded to an even length: one of 5 bytes advances by 8 + 6 = 14. The file may end
    // without the last padding byte, and the clamp then keeps the loop's subtraction from
    // wrapping.
    at += 8 + static_cast<std::size_t>(size + (size & 1));
    at = std::min(at, file.size());
  }
  return std::nullopt;
}

}  // namespace

// The MPEG-4 mark is sought at byte 4 because a box's size precedes its type. Bytes matching no
// signature are refused, an empty span among them. `why` may be null and is left untouched on
// success.
std::optional<SoundContainer> checkVoiceNoteStructure(std::span<const std::uint8_t> bytes, std::string* why,
                                                      const VoiceNoteCaps& caps) {
  std::optional<SoundContainer> container;
  Refusal refusal;
  if (startsWith(bytes, 4, "ftyp")) {
    container = SoundContainer::mpeg4;
    refusal = Mpeg4Walk(bytes, caps).run();
  } else if (startsWith(bytes, 0, "RIFF") && startsWith(bytes, 8, "WAVE")) {
    container = SoundContainer::wav;
    refusal = checkWav(bytes, caps);
  } else if (startsWith(bytes, 0, "ID3") || (bytes.size() >= 2 && bytes[0] == 0xff && (bytes[1] & 0xe0) == 0xe0)) {
    container = SoundContainer::mp3;
    refusal = checkMp3(bytes, caps);
  } else {
    refusal = "the bytes are no MPEG-4, MP3 or WAV file";
  }
  if (!refusal) return container;
  if (why) *why = std::move(*refusal);
  return std::nullopt;
}

// VoiceNoteInput::open() uses this name both to look the demuxer up and as the whitelist. FFmpeg's
// MPEG-4 demuxer goes by a list of names, of which `mov` is one, and matching one is enough.
const char* demuxerName(SoundContainer container) {
  switch (container) {
    case SoundContainer::mpeg4:
      return "mov";
    case SoundContainer::mp3:
      return "mp3";
    case SoundContainer::wav:
      return "wav";
  }
  return "";
}

}  // namespace yumbora::config
