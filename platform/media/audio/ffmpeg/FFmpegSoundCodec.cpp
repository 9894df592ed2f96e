// The module that holds FFmpeg: voice notes written as AAC in MPEG-4, sound files decoded and probed.
#include "platform/media/audio/SoundCodecModule.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>
#include <memory>

namespace platform::media::ffmpeg_sound {
namespace {

std::string ffmpegText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

bool fail(std::string* error, const std::string& what, int code = 0) {
  if (error) *error = code ? what + ": " + ffmpegText(code) : what;
  return false;
}

struct FormatOutput {
  AVFormatContext* context = nullptr;
  ~FormatOutput() {
    if (!context) return;
    if (context->pb) avio_closep(&context->pb);
    avformat_free_context(context);
  }
};
struct CodecContext {
  AVCodecContext* context = nullptr;
  ~CodecContext() { avcodec_free_context(&context); }
};
struct Frame {
  AVFrame* frame = av_frame_alloc();
  ~Frame() { av_frame_free(&frame); }
};
struct Packet {
  AVPacket* packet = av_packet_alloc();
  ~Packet() { av_packet_free(&packet); }
};
struct Resampler {
  SwrContext* context = nullptr;
  ~Resampler() { swr_free(&context); }
};

// Sends one frame (none: the end) and writes every packet the encoder has ready.
int encodeAndWrite(AVCodecContext* codec, AVFormatContext* format, AVStream* stream, AVFrame* frame, AVPacket* packet) {
  int status = avcodec_send_frame(codec, frame);
  if (status < 0) return status;
  while ((status = avcodec_receive_packet(codec, packet)) >= 0) {
    av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
    packet->stream_index = stream->index;
    status = av_interleaved_write_frame(format, packet);
    if (status < 0) return status;
  }
  return status == AVERROR(EAGAIN) || status == AVERROR_EOF ? 0 : status;
}

// Reading from bytes in memory.
struct MemorySource {
  std::span<const std::uint8_t> bytes;
  std::int64_t position = 0;

  static int read(void* opaque, std::uint8_t* buffer, int size) {
    auto* source = static_cast<MemorySource*>(opaque);
    auto left = static_cast<std::int64_t>(source->bytes.size()) - source->position;
    if (left <= 0) return AVERROR_EOF;
    auto count = static_cast<int>(std::min<std::int64_t>(left, size));
    std::memcpy(buffer, source->bytes.data() + source->position, static_cast<std::size_t>(count));
    source->position += count;
    return count;
  }
  static std::int64_t seek(void* opaque, std::int64_t offset, int whence) {
    auto* source = static_cast<MemorySource*>(opaque);
    auto size = static_cast<std::int64_t>(source->bytes.size());
    if (whence & AVSEEK_SIZE) return size;
    std::int64_t target = offset;
    switch (whence & ~AVSEEK_FORCE) {
      case SEEK_SET:
        break;
      case SEEK_CUR:
        target = source->position + offset;
        break;
      case SEEK_END:
        target = size + offset;
        break;
      default:
        return -1;
    }
    if (target < 0 || target > size) return -1;
    source->position = target;
    return target;
  }
};

struct FormatInput {
  AVFormatContext* context = nullptr;
  AVIOContext* io = nullptr;
  ~FormatInput() {
    avformat_close_input(&context);
    if (io) {
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
  }
};

// The sounds the app plays are voice notes: what a phone records, not what a header may claim.
constexpr int kLowestSoundSampleRate = 8'000;
constexpr int kHighestSoundSampleRate = 48'000;
constexpr int kMostSoundChannels = 2;
constexpr double kLongestSoundSeconds = 10 * 60;
constexpr const char* kTooLong = "the sound is longer than a voice note";

// The container's length in seconds; 0 when it does not say.
double soundSeconds(const AVFormatContext* context) {
  if (context->duration == AV_NOPTS_VALUE || context->duration <= 0) return 0;
  return static_cast<double>(context->duration) / AV_TIME_BASE;
}

bool withinSoundLimits(int sampleRate, int channels, double seconds, std::string* error) {
  if (sampleRate < kLowestSoundSampleRate || sampleRate > kHighestSoundSampleRate)
    return fail(error, "the sound's sample rate is out of range");
  if (channels < 1 || channels > kMostSoundChannels) return fail(error, "the sound has too many channels");
  if (seconds > kLongestSoundSeconds) return fail(error, kTooLong);
  return true;
}

std::optional<PCMSound> decodeOpened(FormatInput& input, int sampleRate, std::string* error) {
  int status = avformat_find_stream_info(input.context, nullptr);
  if (status < 0) return fail(error, "no stream information", status), std::nullopt;
  const AVCodec* decoder = nullptr;
  int streamIndex = av_find_best_stream(input.context, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
  if (streamIndex < 0 || !decoder) return fail(error, "no sound in the file", streamIndex), std::nullopt;
  CodecContext codec{avcodec_alloc_context3(decoder)};
  if (!codec.context) return fail(error, "no decoder"), std::nullopt;
  avcodec_parameters_to_context(codec.context, input.context->streams[streamIndex]->codecpar);
  // What the header claims is checked before anything is allocated for it: a rate of one sample a second
  // resampled to the player's rate would take gigabytes.
  if (!withinSoundLimits(codec.context->sample_rate, codec.context->ch_layout.nb_channels, soundSeconds(input.context),
                         error))
    return std::nullopt;
  if ((status = avcodec_open2(codec.context, decoder, nullptr)) < 0)
    return fail(error, "the decoder would not open", status), std::nullopt;

  Resampler resampler;
  AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
  status = swr_alloc_set_opts2(&resampler.context, &mono, AV_SAMPLE_FMT_FLT, sampleRate, &codec.context->ch_layout,
                               codec.context->sample_fmt, codec.context->sample_rate, 0, nullptr);
  if (status < 0 || (status = swr_init(resampler.context)) < 0)
    return fail(error, "no resampler", status), std::nullopt;

  PCMSound sound;
  sound.sampleRate = sampleRate;
  // A header may understate the length: the samples made are held to the longest sound too.
  const auto mostSamples = static_cast<std::size_t>(kLongestSoundSeconds + 1) * static_cast<std::size_t>(sampleRate);
  bool tooLong = false;
  Packet packet;
  Frame frame;
  auto convert = [&](const AVFrame* from) -> bool {
    int room = swr_get_out_samples(resampler.context, from ? from->nb_samples : 0);
    if (room <= 0) return true;
    auto at = sound.samples.size();
    if (static_cast<std::size_t>(room) > mostSamples - at) {
      tooLong = true;
      return false;
    }
    sound.samples.resize(at + static_cast<std::size_t>(room));
    auto* out = reinterpret_cast<std::uint8_t*>(sound.samples.data() + at);
    int made = swr_convert(resampler.context, &out, room,
                           from ? const_cast<const std::uint8_t**>(from->extended_data) : nullptr,
                           from ? from->nb_samples : 0);
    if (made < 0) return false;
    sound.samples.resize(at + static_cast<std::size_t>(made));
    return true;
  };
  auto drain = [&]() -> bool {
    int received;
    while ((received = avcodec_receive_frame(codec.context, frame.frame)) >= 0) {
      bool converted = convert(frame.frame);
      av_frame_unref(frame.frame);
      if (!converted) return false;
    }
    return received == AVERROR(EAGAIN) || received == AVERROR_EOF;
  };
  while ((status = av_read_frame(input.context, packet.packet)) >= 0) {
    if (packet.packet->stream_index == streamIndex) {
      int sent = avcodec_send_packet(codec.context, packet.packet);
      av_packet_unref(packet.packet);
      if (sent < 0 && sent != AVERROR_INVALIDDATA) return fail(error, "the sound would not decode", sent), std::nullopt;
      if (!drain()) return fail(error, tooLong ? kTooLong : "the sound would not convert"), std::nullopt;
    } else {
      av_packet_unref(packet.packet);
    }
  }
  avcodec_send_packet(codec.context, nullptr);
  if (!drain()) return fail(error, tooLong ? kTooLong : "the sound would not convert"), std::nullopt;
  while (true) {
    auto before = sound.samples.size();
    if (!convert(nullptr)) break;
    if (sound.samples.size() == before) break;
  }
  if (tooLong) return fail(error, kTooLong), std::nullopt;
  if (sound.samples.empty()) return fail(error, "the file holds no sound"), std::nullopt;
  // The encoder fills its last frame; the container knows where the sound ends.
  if (input.context->duration != AV_NOPTS_VALUE && input.context->duration > 0) {
    auto known = static_cast<std::size_t>(static_cast<double>(input.context->duration) / AV_TIME_BASE * sampleRate);
    if (known > 0 && known < sound.samples.size()) sound.samples.resize(known);
  }
  return sound;
}

bool writeAACInMPEG4(const std::filesystem::path& path, const PCMSound& sound, int bitRate, std::string* error) {
  if (sound.sampleRate <= 0) return fail(error, "no sample rate");
  const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_AAC);
  if (!encoder) return fail(error, "no AAC encoder");
  FormatOutput output;
  int status = avformat_alloc_output_context2(&output.context, nullptr, "ipod", path.c_str());
  if (status < 0 || !output.context) return fail(error, "no MPEG-4 muxer", status);
  CodecContext codec{avcodec_alloc_context3(encoder)};
  if (!codec.context) return fail(error, "no encoder context");
  codec.context->sample_fmt = AV_SAMPLE_FMT_FLTP;
  codec.context->sample_rate = sound.sampleRate;
  av_channel_layout_default(&codec.context->ch_layout, 1);
  codec.context->bit_rate = bitRate;
  codec.context->time_base = AVRational{1, sound.sampleRate};
  if (output.context->oformat->flags & AVFMT_GLOBALHEADER) codec.context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if ((status = avcodec_open2(codec.context, encoder, nullptr)) < 0)
    return fail(error, "the AAC encoder would not open", status);
  AVStream* stream = avformat_new_stream(output.context, nullptr);
  if (!stream) return fail(error, "no stream");
  avcodec_parameters_from_context(stream->codecpar, codec.context);
  stream->time_base = codec.context->time_base;
  if ((status = avio_open(&output.context->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0)
    return fail(error, "the file would not open", status);
  if ((status = avformat_write_header(output.context, nullptr)) < 0) return fail(error, "no header", status);

  Frame frame;
  Packet packet;
  const int frameSize = codec.context->frame_size > 0 ? codec.context->frame_size : 1024;
  frame.frame->format = codec.context->sample_fmt;
  frame.frame->sample_rate = codec.context->sample_rate;
  av_channel_layout_copy(&frame.frame->ch_layout, &codec.context->ch_layout);
  std::int64_t position = 0;
  const auto total = static_cast<std::int64_t>(sound.samples.size());
  while (position < total) {
    const int count = static_cast<int>(std::min<std::int64_t>(frameSize, total - position));
    frame.frame->nb_samples = count;
    if ((status = av_frame_get_buffer(frame.frame, 0)) < 0) return fail(error, "no frame", status);
    std::memcpy(frame.frame->data[0], sound.samples.data() + position, static_cast<std::size_t>(count) * sizeof(float));
    frame.frame->pts = position;
    position += count;
    status = encodeAndWrite(codec.context, output.context, stream, frame.frame, packet.packet);
    av_frame_unref(frame.frame);
    frame.frame->format = codec.context->sample_fmt;
    frame.frame->sample_rate = codec.context->sample_rate;
    av_channel_layout_copy(&frame.frame->ch_layout, &codec.context->ch_layout);
    if (status < 0) return fail(error, "the sound would not encode", status);
  }
  if ((status = encodeAndWrite(codec.context, output.context, stream, nullptr, packet.packet)) < 0)
    return fail(error, "the sound would not end", status);
  if ((status = av_write_trailer(output.context)) < 0) return fail(error, "no trailer", status);
  return true;
}

std::optional<PCMSound> decodeSound(std::span<const std::uint8_t> bytes, int sampleRate, std::string* error) {
  if (bytes.empty()) return fail(error, "no bytes"), std::nullopt;
  MemorySource source{bytes};
  constexpr int kBufferSize = 4096;
  auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
  FormatInput input;
  input.io = avio_alloc_context(buffer, kBufferSize, 0, &source, &MemorySource::read, nullptr, &MemorySource::seek);
  if (!input.io) {
    av_free(buffer);
    return fail(error, "no reader"), std::nullopt;
  }
  input.context = avformat_alloc_context();
  input.context->pb = input.io;
  input.context->flags |= AVFMT_FLAG_CUSTOM_IO;
  int status = avformat_open_input(&input.context, nullptr, nullptr, nullptr);
  if (status < 0) return fail(error, "not a sound file", status), std::nullopt;
  return decodeOpened(input, sampleRate, error);
}

std::optional<SoundProbe> probeSoundFile(const std::filesystem::path& path) {
  AVFormatContext* context = nullptr;
  if (avformat_open_input(&context, path.c_str(), nullptr, nullptr) < 0) return std::nullopt;
  std::unique_ptr<AVFormatContext*, void (*)(AVFormatContext**)> closing(&context, avformat_close_input);
  if (avformat_find_stream_info(context, nullptr) < 0) return std::nullopt;
  int index = av_find_best_stream(context, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (index < 0) return std::nullopt;
  const auto* parameters = context->streams[index]->codecpar;
  SoundProbe probe;
  probe.formatName = context->iformat->name;
  probe.codecName = avcodec_get_name(parameters->codec_id);
  probe.sampleRate = parameters->sample_rate;
  probe.channels = parameters->ch_layout.nb_channels;
  if (context->duration != AV_NOPTS_VALUE) probe.duration = static_cast<double>(context->duration) / AV_TIME_BASE;
  return probe;
}

}  // namespace
}  // namespace platform::media::ffmpeg_sound

extern "C" __attribute__((visibility("default"))) const platform::media::SoundCodecEntries*
yumbora_sound_codec_entries() {
  using namespace platform::media::ffmpeg_sound;
  static const platform::media::SoundCodecEntries entries{writeAACInMPEG4, decodeSound, probeSoundFile};
  return &entries;
}
