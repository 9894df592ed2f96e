// The FFmpeg probe of an uploaded sound: FFmpeg's own probe names the container, and the first frame of its
// sound must decode.
#include "service/SoundProbeModule.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>

namespace standin {

namespace {

constexpr int kLowestSampleRate = 8'000;
constexpr int kHighestSampleRate = 48'000;
constexpr int kMostChannels = 2;
constexpr std::int64_t kLongestSeconds = 10 * 60;
// Packets read looking for the first frame: a real note has one in its first few.
constexpr int kMostPacketsBeforeAFrame = 64;

struct MemoryReader {
  std::string_view bytes;
  std::int64_t position = 0;

  static int read(void* opaque, std::uint8_t* buffer, int size) {
    auto* reader = static_cast<MemoryReader*>(opaque);
    const auto left = static_cast<std::int64_t>(reader->bytes.size()) - reader->position;
    if (left <= 0) return AVERROR_EOF;
    const auto count = static_cast<int>(std::min<std::int64_t>(left, size));
    std::memcpy(buffer, reader->bytes.data() + reader->position, static_cast<std::size_t>(count));
    reader->position += count;
    return count;
  }
  static std::int64_t seek(void* opaque, std::int64_t offset, int whence) {
    auto* reader = static_cast<MemoryReader*>(opaque);
    const auto size = static_cast<std::int64_t>(reader->bytes.size());
    if (whence & AVSEEK_SIZE) return size;
    std::int64_t target = offset;
    if ((whence & ~AVSEEK_FORCE) == SEEK_CUR) target += reader->position;
    if ((whence & ~AVSEEK_FORCE) == SEEK_END) target += size;
    if (target < 0 || target > size) return -1;
    reader->position = target;
    return target;
  }
};

struct Opened {
  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  ~Opened() {
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    if (io) {
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
  }
};

bool firstFrameDecodes(Opened& opened, int stream) {
  for (int read = 0; read < kMostPacketsBeforeAFrame; ++read) {
    if (av_read_frame(opened.format, opened.packet) < 0) return false;
    const bool ours = opened.packet->stream_index == stream;
    const int sent = ours ? avcodec_send_packet(opened.codec, opened.packet) : 0;
    av_packet_unref(opened.packet);
    if (sent < 0) return false;
    if (!ours) continue;
    const int received = avcodec_receive_frame(opened.codec, opened.frame);
    if (received >= 0) return opened.frame->nb_samples > 0;
    if (received != AVERROR(EAGAIN)) return false;
  }
  return false;
}

// AAC in MPEG-4 or MP3 that a phone could have recorded (8 to 48 kHz, one or two channels, ten minutes at
// most) and whose first frame decodes; nothing for anything else.
std::optional<ProbedSound> probed(std::string_view bytes) {
  MemoryReader reader{bytes};
  Opened opened;
  constexpr int kBufferSize = 4096;
  auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
  if (!buffer || !opened.packet || !opened.frame) return av_free(buffer), std::nullopt;
  opened.io = avio_alloc_context(buffer, kBufferSize, 0, &reader, &MemoryReader::read, nullptr, &MemoryReader::seek);
  if (!opened.io) return av_free(buffer), std::nullopt;
  opened.format = avformat_alloc_context();
  if (!opened.format) return std::nullopt;
  opened.format->pb = opened.io;
  opened.format->flags |= AVFMT_FLAG_CUSTOM_IO;
  if (avformat_open_input(&opened.format, nullptr, nullptr, nullptr) < 0) return std::nullopt;
  const std::string_view format = opened.format->iformat->name;
  const bool mpeg4 = format.find("mp4") != std::string_view::npos, mp3 = format == "mp3";
  if (!mpeg4 && !mp3) return std::nullopt;
  if (avformat_find_stream_info(opened.format, nullptr) < 0) return std::nullopt;
  const AVCodec* decoder = nullptr;
  const int stream = av_find_best_stream(opened.format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
  if (stream < 0 || !decoder) return std::nullopt;
  const AVCodecParameters* parameters = opened.format->streams[stream]->codecpar;
  if (parameters->codec_id != (mpeg4 ? AV_CODEC_ID_AAC : AV_CODEC_ID_MP3)) return std::nullopt;
  if (parameters->sample_rate < kLowestSampleRate || parameters->sample_rate > kHighestSampleRate ||
      parameters->ch_layout.nb_channels < 1 || parameters->ch_layout.nb_channels > kMostChannels)
    return std::nullopt;
  if (opened.format->duration != AV_NOPTS_VALUE && opened.format->duration > kLongestSeconds * AV_TIME_BASE)
    return std::nullopt;
  opened.codec = avcodec_alloc_context3(decoder);
  if (!opened.codec || avcodec_parameters_to_context(opened.codec, parameters) < 0 ||
      avcodec_open2(opened.codec, decoder, nullptr) < 0)
    return std::nullopt;
  if (!firstFrameDecodes(opened, stream)) return std::nullopt;
  return mpeg4 ? ProbedSound::aacInMPEG4 : ProbedSound::mp3;
}

}  // namespace
}  // namespace standin

extern "C" __attribute__((visibility("default"))) standin::ProbedSound standin_probe_sound(const char* bytes,
                                                                                           std::size_t size) {
  static std::once_flag quiet;
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
  if (!bytes || size == 0) return standin::ProbedSound::none;
  return standin::probed({bytes, size}).value_or(standin::ProbedSound::none);
}
