// The FFmpeg probe of an uploaded sound: the note's structure names its container and is held to the voice note
// caps, the one demuxer for it reads the bytes within the check's deadline, and the first frame of its sound
// must decode.
#include "config/InputCaps.h"
#include "config/VoiceNoteInput.h"
#include "service/SoundProbeModule.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <chrono>
#include <mutex>
#include <optional>
#include <span>

namespace standin {

namespace {

using yumbora::config::SoundContainer;
using yumbora::config::VoiceNoteInput;
constexpr auto& kCaps = yumbora::config::kVoiceNoteCaps;
// Packets read looking for the first frame: a real note has one in its first few.
constexpr int kMostPacketsBeforeAFrame = 64;

struct Decoding {
  AVCodecContext* codec = nullptr;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  ~Decoding() {
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
  }
};

bool firstFrameDecodes(const VoiceNoteInput& input, Decoding& decoding, int stream) {
  for (int read = 0; read < kMostPacketsBeforeAFrame && !input.deadlinePassed(); ++read) {
    if (av_read_frame(input.format(), decoding.packet) < 0) return false;
    const bool ours = decoding.packet->stream_index == stream;
    const int sent = ours ? avcodec_send_packet(decoding.codec, decoding.packet) : 0;
    av_packet_unref(decoding.packet);
    if (sent < 0) return false;
    if (!ours) continue;
    const int received = avcodec_receive_frame(decoding.codec, decoding.frame);
    if (received >= 0) return decoding.frame->nb_samples > 0;
    if (received != AVERROR(EAGAIN)) return false;
  }
  return false;
}

// AAC in MPEG-4 or MP3 that a phone could have recorded (within the voice note caps) and whose first frame
// decodes; nothing for anything else.
std::optional<ProbedSound> probed(std::span<const std::uint8_t> bytes) {
  // Only the first frame is decoded: the edit lists change nothing of it.
  auto input = VoiceNoteInput::open(
      bytes, {.deadline = std::chrono::milliseconds(kCaps.uploadCheckDeadlineMilliseconds), .ignoreEditList = true});
  if (!input || input->container() == SoundContainer::wav) return std::nullopt;
  const bool mpeg4 = input->container() == SoundContainer::mpeg4;
  AVFormatContext* format = input->format();
  if (avformat_find_stream_info(format, nullptr) < 0) return std::nullopt;
  const AVCodec* decoder = nullptr;
  const int stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
  if (stream < 0 || !decoder) return std::nullopt;
  const AVCodecParameters* parameters = format->streams[stream]->codecpar;
  if (parameters->codec_id != (mpeg4 ? AV_CODEC_ID_AAC : AV_CODEC_ID_MP3)) return std::nullopt;
  if (parameters->sample_rate < kCaps.lowestSampleRate || parameters->sample_rate > kCaps.highestSampleRate ||
      parameters->ch_layout.nb_channels < 1 || parameters->ch_layout.nb_channels > kCaps.mostChannels)
    return std::nullopt;
  if (format->duration != AV_NOPTS_VALUE && format->duration > kCaps.longestSeconds * AV_TIME_BASE) return std::nullopt;
  Decoding decoding;
  if (!decoding.packet || !decoding.frame) return std::nullopt;
  decoding.codec = avcodec_alloc_context3(decoder);
  if (!decoding.codec || avcodec_parameters_to_context(decoding.codec, parameters) < 0 ||
      avcodec_open2(decoding.codec, decoder, nullptr) < 0)
    return std::nullopt;
  if (!firstFrameDecodes(*input, decoding, stream)) return std::nullopt;
  return mpeg4 ? ProbedSound::aacInMPEG4 : ProbedSound::mp3;
}

}  // namespace
}  // namespace standin

extern "C" __attribute__((visibility("default"))) standin::ProbedSound standin_probe_sound(const char* bytes,
                                                                                           std::size_t size) {
  static std::once_flag quiet;
  std::call_once(quiet, [] {
    av_log_set_level(AV_LOG_QUIET);
    yumbora::config::capFFmpegAllocations();
  });
  if (!bytes || size == 0) return standin::ProbedSound::none;
  return standin::probed({reinterpret_cast<const std::uint8_t*>(bytes), size}).value_or(standin::ProbedSound::none);
}
