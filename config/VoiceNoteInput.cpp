/*
 * Turns a span of bytes into an open FFmpeg format context that reads them through callbacks.
 * open() checks the structure, builds the memory reader and then the format context, hanging each
 * on the one VoiceNoteInput, so that a later failure is undone by its destructor. FFmpeg calls
 * back into read(), seek() and interrupt() with that object's address, and these share its
 * position and deadline. The object must therefore outlive every use of the context format() hands
 * out.
 */
#include "config/VoiceNoteInput.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cstring>
#include <mutex>

namespace yumbora::config {

namespace {

constexpr int kReadBufferBytes = 4096;
constexpr const char* kTooSlow = "the sound took longer to read than a voice note may";

// No demuxer opens a second file or address for a note, whatever the note names.
int refuseToOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

}  // namespace

VoiceNoteInput::VoiceNoteInput(std::span<const std::uint8_t> bytes, SoundContainer container,
                               std::chrono::steady_clock::time_point deadline)
    : bytes_(bytes), container_(container), deadline_(deadline) {}

// The demuxer goes first, as it may still use the reader while closing; with custom I/O FFmpeg
// leaves the reader to its owner. The buffer is freed through the context because FFmpeg may have
// replaced the one open() allocated. Either pointer may be null after a failed open().
VoiceNoteInput::~VoiceNoteInput() {
  avformat_close_input(&format_);
  if (io_) {
    av_freep(&io_->buffer);
    avio_context_free(&io_);
  }
}

bool VoiceNoteInput::deadlinePassed() const { return std::chrono::steady_clock::now() >= deadline_; }

int VoiceNoteInput::interrupt(void* opaque) { return static_cast<const VoiceNoteInput*>(opaque)->deadlinePassed(); }

// FFmpeg asks no interrupt callback while it reads custom I/O, so the reader keeps the deadline itself.
int VoiceNoteInput::read(void* opaque, std::uint8_t* buffer, int size) {
  auto* input = static_cast<VoiceNoteInput*>(opaque);
  if (input->deadlinePassed()) return AVERROR_EXIT;
  const auto left = static_cast<std::int64_t>(input->bytes_.size()) - input->position_;
  // FFmpeg wants AVERROR_EOF at the end, not a count of 0.
  if (left <= 0) return AVERROR_EOF;
  const auto count = static_cast<int>(std::min<std::int64_t>(left, size));
  std::memcpy(buffer, input->bytes_.data() + input->position_, static_cast<std::size_t>(count));
  input->position_ += count;
  return count;
}

std::int64_t VoiceNoteInput::seek(void* opaque, std::int64_t offset, int whence) {
  auto* input = static_cast<VoiceNoteInput*>(opaque);
  const auto size = static_cast<std::int64_t>(input->bytes_.size());
  // A question about the length, which must not move the position.
  if (whence & AVSEEK_SIZE) return size;
  std::int64_t target = offset;
  switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET:
      break;
    case SEEK_CUR:
      target += input->position_;
      break;
    case SEEK_END:
      target += size;
      break;
    default:
      return -1;
  }
  // The end itself is a valid target: with 1,000 bytes, SEEK_END and -128 lands on 872, while
  // 1,000 is accepted and the next read reports the end.
  if (target < 0 || target > size) return -1;
  input->position_ = target;
  return target;
}

std::unique_ptr<VoiceNoteInput> VoiceNoteInput::open(std::span<const std::uint8_t> bytes, const Options& options,
                                                     std::string* why, const VoiceNoteCaps& caps) {
  auto refuse = [why](std::string reason) {
    if (why) *why = std::move(reason);
    return nullptr;
  };
  std::string structure;
  const auto container = checkVoiceNoteStructure(bytes, &structure, caps);
  if (!container) return refuse("not a voice note: " + structure);
  // The clock starts after the structure check and keeps running once open() returns, so it also
  // covers the caller's packet loop.
  std::unique_ptr<VoiceNoteInput> input(
      new VoiceNoteInput(bytes, *container, std::chrono::steady_clock::now() + options.deadline));
  auto* buffer = static_cast<unsigned char*>(av_malloc(kReadBufferBytes));
  if (!buffer) return refuse("no memory");
  input->io_ = avio_alloc_context(buffer, kReadBufferBytes, 0, input.get(), &read, nullptr, &seek);
  // Without a context the destructor cannot reach the buffer, so it is freed here.
  if (!input->io_) {
    av_free(buffer);
    return refuse("no memory");
  }
  input->format_ = avformat_alloc_context();
  if (!input->format_) return refuse("no memory");
  input->format_->pb = input->io_;
  input->format_->flags |= AVFMT_FLAG_CUSTOM_IO;
  input->format_->interrupt_callback = {&interrupt, input.get()};
  input->format_->io_open = refuseToOpen;
  AVDictionary* settings = nullptr;
  av_dict_set(&settings, "protocol_whitelist", "", 0);
  av_dict_set(&settings, "format_whitelist", demuxerName(*container), 0);
  av_dict_set_int(&settings, "max_streams", static_cast<std::int64_t>(caps.mostTracks), 0);
  if (options.ignoreEditList && *container == SoundContainer::mpeg4) av_dict_set(&settings, "ignore_editlist", "1", 0);
  // On failure FFmpeg frees the format context and nulls the pointer, leaving the destructor only
  // the reader.
  const int status =
      avformat_open_input(&input->format_, nullptr, av_find_input_format(demuxerName(*container)), &settings);
  av_dict_free(&settings);
  if (status < 0) {
    if (input->deadlinePassed()) return refuse(kTooSlow);
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(status, text, sizeof text);
    return refuse(std::string("not a sound file: ") + text);
  }
  return input;
}

// Only the first call's caps take effect; later calls change nothing.
void capFFmpegAllocations(const VoiceNoteCaps& caps) {
  static std::once_flag once;
  std::call_once(once, [&caps] { av_max_alloc(caps.largestAllocationBytes); });
}

}  // namespace yumbora::config
