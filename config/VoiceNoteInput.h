#pragma once

// A voice note as FFmpeg reads it, for the app's sound codec and the stand-in's sound check alike: its structure
// checked against the caps first, then opened from memory by the one demuxer that structure names (never FFmpeg's
// probe over every format), with no protocol and no second file open to any demuxer (a manifest naming an
// address fetches nothing), at most the caps' tracks, a wall-clock deadline FFmpeg is told through its interrupt
// callback, and a ceiling on any one allocation FFmpeg makes.

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "config/InputCaps.h"
#include "config/VoiceNoteStructure.h"

struct AVFormatContext;
struct AVIOContext;

namespace yumbora::config {

class VoiceNoteInput {
public:
  struct Options {
    std::chrono::milliseconds deadline;
    // Edit lists left unread: a check that only needs the first frame has no use for them.
    bool ignoreEditList = false;
  };

  // Nothing (and `why`) when the structure is refused, FFmpeg's demuxer refuses the bytes, or the deadline
  // passes while it opens them. The bytes must outlive the input.
  static std::unique_ptr<VoiceNoteInput> open(std::span<const std::uint8_t> bytes, const Options& options,
                                              std::string* why = nullptr, const VoiceNoteCaps& caps = kVoiceNoteCaps);
  ~VoiceNoteInput();
  VoiceNoteInput(const VoiceNoteInput&) = delete;
  VoiceNoteInput& operator=(const VoiceNoteInput&) = delete;

  AVFormatContext* format() const { return format_; }
  SoundContainer container() const { return container_; }
  // Checked by a caller's own loop over the packets; FFmpeg and the reader check it themselves.
  bool deadlinePassed() const;

private:
  VoiceNoteInput(std::span<const std::uint8_t> bytes, SoundContainer container,
                 std::chrono::steady_clock::time_point deadline);
  static int read(void* opaque, std::uint8_t* buffer, int size);
  static std::int64_t seek(void* opaque, std::int64_t offset, int whence);
  static int interrupt(void* opaque);

  std::span<const std::uint8_t> bytes_;
  SoundContainer container_;
  std::chrono::steady_clock::time_point deadline_;
  std::int64_t position_ = 0;
  AVIOContext* io_ = nullptr;
  AVFormatContext* format_ = nullptr;
};

// FFmpeg's ceiling on one allocation, from the caps; set once for the process (the stand-in embedded in the app
// shares the app's FFmpeg, and both set the same).
void capFFmpegAllocations(const VoiceNoteCaps& caps = kVoiceNoteCaps);

}  // namespace yumbora::config
