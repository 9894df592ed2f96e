// The module that holds FFmpeg: voice notes written as AAC in MPEG-4, sound files decoded and probed.
#include "config/InputCaps.h"
#include "config/VoiceNoteInput.h"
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
#include <chrono>
#include <cstring>
#include <memory>

namespace platform::media::ffmpeg_sound {
namespace {

std::string ffmpegText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// Always gives false, so a bool function can return the call itself, while the decoder follows it
// with a comma and nullopt. A code of 0 adds no FFmpeg text.
bool fail(std::string* error, const std::string& what, int code = 0) {
  if (error) *error = code ? what + ": " + ffmpegText(code) : what;
  return false;
}

// Owns the output context through every early return. The file is closed first, because the
// context holds the pointer to it.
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
  // A null frame tells the encoder that no more input follows, so it gives up the packets it was
  // holding back.
  int status = avcodec_send_frame(codec, frame);
  if (status < 0) return status;
  while ((status = avcodec_receive_packet(codec, packet)) >= 0) {
    // The encoder counts in its own time base, but the muxer may have picked another for the
    // stream when the header was written.
    av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
    packet->stream_index = stream->index;
    // The muxer takes over the packet's data and leaves the packet blank, ready for the next turn
    // of the loop.
    status = av_interleaved_write_frame(format, packet);
    if (status < 0) return status;
  }
  // EAGAIN means the encoder wants another frame and EOF that it is emptied; both are a normal end
  // of this loop.
  return status == AVERROR(EAGAIN) || status == AVERROR_EOF ? 0 : status;
}

using yumbora::config::VoiceNoteCaps;
using yumbora::config::VoiceNoteInput;
constexpr const char* kTooLong = "the sound is longer than a voice note";
constexpr const char* kTooSlow = "the sound took longer to read than a voice note may";

// The container's length in seconds; 0 when it does not say.
double soundSeconds(const AVFormatContext* context) {
  if (context->duration == AV_NOPTS_VALUE || context->duration <= 0) return 0;
  return static_cast<double>(context->duration) / AV_TIME_BASE;
}

// An unknown length arrives as 0 and passes the seconds check, which leaves the sample limit in
// decodeOpened() to hold such a sound.
bool withinSoundLimits(int sampleRate, int channels, double seconds, const VoiceNoteCaps& caps, std::string* error) {
  if (sampleRate < caps.lowestSampleRate || sampleRate > caps.highestSampleRate)
    return fail(error, "the sound's sample rate is out of range");
  if (channels < 1 || channels > caps.mostChannels) return fail(error, "the sound has too many channels");
  if (seconds > double(caps.longestSeconds)) return fail(error, kTooLong);
  return true;
}

// Turns an opened note into mono floats at `sampleRate`. Packets go to the decoder, its frames to
// the resampler, and the result is appended to one vector. At the end the decoder is flushed
// before the resampler, since the decoder's last frames still have to pass through it. The format
// context is borrowed from `input` and is not freed here.
std::optional<PCMSound> decodeOpened(const VoiceNoteInput& input, int sampleRate, const VoiceNoteCaps& caps,
                                     std::string* error) {
  AVFormatContext* format = input.format();
  int status = avformat_find_stream_info(format, nullptr);
  if (status < 0) return fail(error, input.deadlinePassed() ? kTooSlow : "no stream information", status), std::nullopt;
  const AVCodec* decoder = nullptr;
  int streamIndex = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
  if (streamIndex < 0 || !decoder) return fail(error, "no sound in the file", streamIndex), std::nullopt;
  CodecContext codec{avcodec_alloc_context3(decoder)};
  if (!codec.context) return fail(error, "no decoder"), std::nullopt;
  avcodec_parameters_to_context(codec.context, format->streams[streamIndex]->codecpar);
  // What the header claims is checked before anything is allocated for it: a rate of one sample a second
  // resampled to the player's rate would take gigabytes.
  if (!withinSoundLimits(codec.context->sample_rate, codec.context->ch_layout.nb_channels, soundSeconds(format), caps,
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
  const auto mostSamples = static_cast<std::size_t>(caps.longestSeconds + 1) * static_cast<std::size_t>(sampleRate);
  bool tooLong = false;
  Packet packet;
  Frame frame;
  // Appends one frame, or with null whatever the resampler still holds. `room` is an upper bound,
  // so the vector grows by it and then shrinks to what was made: at 5000 samples with room for 600
  // and 512 made, it goes to 5600 and back to 5512. False means a failed conversion, or the limit
  // when `tooLong` is set.
  auto convert = [&](const AVFrame* from) -> bool {
    int room = swr_get_out_samples(resampler.context, from ? from->nb_samples : 0);
    if (room <= 0) return true;
    auto at = sound.samples.size();
    // The subtraction cannot wrap, because every growth has passed this same check and `at` stays
    // within `mostSamples`.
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
  // Takes every frame the decoder has ready. This must follow each packet sent, or the decoder
  // could refuse the next one with its output still waiting.
  auto drain = [&]() -> bool {
    int received;
    while ((received = avcodec_receive_frame(codec.context, frame.frame)) >= 0) {
      bool converted = convert(frame.frame);
      av_frame_unref(frame.frame);
      if (!converted) return false;
    }
    return received == AVERROR(EAGAIN) || received == AVERROR_EOF;
  };
  while ((status = av_read_frame(format, packet.packet)) >= 0) {
    if (input.deadlinePassed()) return fail(error, kTooSlow), std::nullopt;
    if (packet.packet->stream_index == streamIndex) {
      int sent = avcodec_send_packet(codec.context, packet.packet);
      av_packet_unref(packet.packet);
      // Invalid data in one packet is tolerated and decoding goes on with the next; other errors
      // end it.
      if (sent < 0 && sent != AVERROR_INVALIDDATA) return fail(error, "the sound would not decode", sent), std::nullopt;
      if (!drain()) return fail(error, tooLong ? kTooLong : "the sound would not convert"), std::nullopt;
    } else {
      av_packet_unref(packet.packet);
    }
  }
  // The loop ends on any failed read, so the deadline is asked about again before what was read
  // counts as the whole sound.
  if (input.deadlinePassed()) return fail(error, kTooSlow), std::nullopt;
  // A null packet starts the flush; drain() then runs until the decoder reports its end.
  avcodec_send_packet(codec.context, nullptr);
  if (!drain()) return fail(error, tooLong ? kTooLong : "the sound would not convert"), std::nullopt;
  // Repeats until a pass adds nothing, as the resampler may keep a tail of samples back to filter
  // across frames.
  while (true) {
    auto before = sound.samples.size();
    if (!convert(nullptr)) break;
    if (sound.samples.size() == before) break;
  }
  if (tooLong) return fail(error, kTooLong), std::nullopt;
  if (sound.samples.empty()) return fail(error, "the file holds no sound"), std::nullopt;
  // The encoder fills its last frame; the container knows where the sound ends.
  if (format->duration != AV_NOPTS_VALUE && format->duration > 0) {
    // Microseconds become samples: a duration of 1000000 at 24000 a second is 24000 samples, so 24
    // AAC frames of 1024 (24576) lose the last 576. A stated length beyond what was decoded adds
    // nothing.
    auto known = static_cast<std::size_t>(static_cast<double>(format->duration) / AV_TIME_BASE * sampleRate);
    if (known > 0 && known < sound.samples.size()) sound.samples.resize(known);
  }
  return sound;
}

// Encodes mono floats and muxes them as they come. The order is fixed by FFmpeg: the encoder opens
// before its parameters are copied to the stream, the header precedes the packets, and the trailer
// comes last. A failure after the file opens can leave it incomplete on disk;
// AudioRecorder::stop() removes it.
bool writeAACInMPEG4(const std::filesystem::path& path, const PCMSound& sound, int bitRate, std::string* error) {
  if (sound.sampleRate <= 0) return fail(error, "no sample rate");
  const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_AAC);
  if (!encoder) return fail(error, "no AAC encoder");
  FormatOutput output;
  int status = avformat_alloc_output_context2(&output.context, nullptr, "ipod", path.c_str());
  if (status < 0 || !output.context) return fail(error, "no MPEG-4 muxer", status);
  CodecContext codec{avcodec_alloc_context3(encoder)};
  if (!codec.context) return fail(error, "no encoder context");
  // The encoder takes planar floats. With one channel the plane has the same layout as
  // `sound.samples`, so a plain memcpy fills it.
  codec.context->sample_fmt = AV_SAMPLE_FMT_FLTP;
  codec.context->sample_rate = sound.sampleRate;
  av_channel_layout_default(&codec.context->ch_layout, 1);
  codec.context->bit_rate = bitRate;
  codec.context->time_base = AVRational{1, sound.sampleRate};
  // MPEG-4 keeps the codec's setup in the file header rather than in the packets. The flag has to
  // be set before avcodec_open2 to have effect.
  if (output.context->oformat->flags & AVFMT_GLOBALHEADER) codec.context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if ((status = avcodec_open2(codec.context, encoder, nullptr)) < 0)
    return fail(error, "the AAC encoder would not open", status);
  AVStream* stream = avformat_new_stream(output.context, nullptr);
  if (!stream) return fail(error, "no stream");
  // Copied only after opening, when the encoder has filled in the setup data the header needs.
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
    // The last frame may be short: 30000 samples in frames of 1024 give 29 full ones and one of
    // 304.
    const int count = static_cast<int>(std::min<std::int64_t>(frameSize, total - position));
    frame.frame->nb_samples = count;
    // Each turn gets a fresh buffer, since the encoder may still hold a reference to the one
    // before.
    if ((status = av_frame_get_buffer(frame.frame, 0)) < 0) return fail(error, "no frame", status);
    std::memcpy(frame.frame->data[0], sound.samples.data() + position, static_cast<std::size_t>(count) * sizeof(float));
    // With a time base of one over the sample rate, the timestamp is simply the index of the
    // frame's first sample.
    frame.frame->pts = position;
    position += count;
    status = encodeAndWrite(codec.context, output.context, stream, frame.frame, packet.packet);
    av_frame_unref(frame.frame);
    // Unreferencing resets the frame's fields as well as its buffer, and the next
    // av_frame_get_buffer needs format, layout and sample count to size its memory.
    frame.frame->format = codec.context->sample_fmt;
    frame.frame->sample_rate = codec.context->sample_rate;
    av_channel_layout_copy(&frame.frame->ch_layout, &codec.context->ch_layout);
    if (status < 0) return fail(error, "the sound would not encode", status);
  }
  // The encoder runs behind its input; without this flush the end of the sound would be missing.
  if ((status = encodeAndWrite(codec.context, output.context, stream, nullptr, packet.packet)) < 0)
    return fail(error, "the sound would not end", status);
  // The trailer writes the index of the samples, without which players cannot read the file.
  if ((status = av_write_trailer(output.context)) < 0) return fail(error, "no trailer", status);
  return true;
}

// Opens the bytes under the caps' decode deadline. The reason for a failure is passed on only when
// the caller gave somewhere to put it; probeSound() gives null.
std::unique_ptr<VoiceNoteInput> openNote(std::span<const std::uint8_t> bytes, const VoiceNoteCaps& caps,
                                         std::string* error) {
  std::string why;
  auto input =
      VoiceNoteInput::open(bytes, {.deadline = std::chrono::milliseconds(caps.decodeDeadlineMilliseconds)}, &why, caps);
  if (!input && error) *error = why;
  return input;
}

std::optional<PCMSound> decodeSound(std::span<const std::uint8_t> bytes, int sampleRate, const VoiceNoteCaps& caps,
                                    std::string* error) {
  if (bytes.empty()) return fail(error, "no bytes"), std::nullopt;
  auto input = openNote(bytes, caps, error);
  if (!input) return std::nullopt;
  return decodeOpened(*input, sampleRate, caps, error);
}

// Reads what the container and stream parameters state, without producing samples. Any failure
// gives nothing and no reason, and an unknown duration leaves the probe's default.
std::optional<SoundProbe> probeSound(std::span<const std::uint8_t> bytes, const VoiceNoteCaps& caps) {
  auto input = openNote(bytes, caps, nullptr);
  if (!input) return std::nullopt;
  AVFormatContext* format = input->format();
  if (avformat_find_stream_info(format, nullptr) < 0) return std::nullopt;
  // No decoder is asked for, so a stream can be described even where FFmpeg has no decoder for it.
  int index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (index < 0) return std::nullopt;
  const auto* parameters = format->streams[index]->codecpar;
  SoundProbe probe;
  probe.formatName = format->iformat->name;
  probe.codecName = avcodec_get_name(parameters->codec_id);
  probe.sampleRate = parameters->sample_rate;
  probe.channels = parameters->ch_layout.nb_channels;
  if (format->duration != AV_NOPTS_VALUE) probe.duration = static_cast<double>(format->duration) / AV_TIME_BASE;
  return probe;
}

}  // namespace
}  // namespace platform::media::ffmpeg_sound

// C linkage keeps the symbol's name unmangled, so it matches the string in
// YUMBORA_SOUND_CODEC_ENTRY. The allocation cap is set before the caller gets a function to call.
extern "C" __attribute__((visibility("default"))) const platform::media::SoundCodecEntries*
yumbora_sound_codec_entries() {
  using namespace platform::media::ffmpeg_sound;
  // No one allocation FFmpeg makes for a note may pass the ceiling (the stand-in, sharing this process's FFmpeg
  // when it is embedded, sets the same).
  yumbora::config::capFFmpegAllocations();
  // Filled by position, so the order must follow the fields of SoundCodecEntries. Being static,
  // the table outlives the call that returns its address.
  static const platform::media::SoundCodecEntries entries{writeAACInMPEG4, decodeSound, probeSound};
  return &entries;
}
