#pragma once

// Where recorded sound comes from: the machine's capture device through SDL2 where there is one, else a
// sound file played into the recorder as if spoken, so a recording holds real sound either way.

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/media/audio/AudioCodec.h"

namespace platform::media {

class Microphone {
public:
  virtual ~Microphone() = default;
  // Starts listening at `sampleRate`, one channel. False when it cannot.
  virtual bool start(int sampleRate) = 0;
  // Stops and gives what was heard in the last `seconds` held (at most that).
  virtual std::vector<float> stop(double seconds) = 0;

  // The capture device where there is one (and YUMBORA_MICROPHONE is not "fixture"), else the fixture; chosen
  // when the first recording starts.
  static std::shared_ptr<Microphone> makeDefault();
};

// The microphone `choose` makes, asked for once, when the first recording starts: a screen that only may
// record probes no device and loads no sound library.
class FirstStartMicrophone : public Microphone {
public:
  explicit FirstStartMicrophone(std::function<std::shared_ptr<Microphone>()> choose) : choose_(std::move(choose)) {}
  bool start(int sampleRate) override;
  std::vector<float> stop(double seconds) override;

private:
  std::function<std::shared_ptr<Microphone>()> choose_;
  std::shared_ptr<Microphone> chosen_;
};

// A sound file heard on a loop: `seconds` held give that many seconds of it, from where the last one ended.
class FixtureMicrophone : public Microphone {
public:
  explicit FixtureMicrophone(std::filesystem::path file);
  // The spoken sample of this build (resources/sounds/microphone.wav).
  static std::filesystem::path defaultFile();

  bool start(int sampleRate) override;
  std::vector<float> stop(double seconds) override;

private:
  std::filesystem::path file_;
  PCMSound sound_;
  std::size_t position_ = 0;
};

// SDL2 capture; samples collect on SDL's audio thread.
class CaptureMicrophone : public Microphone {
public:
  ~CaptureMicrophone() override;
  // Whether the machine has a capture device SDL can open.
  static bool available();

  bool start(int sampleRate) override;
  std::vector<float> stop(double seconds) override;

private:
  static void collect(void* self, unsigned char* stream, int length);
  std::uint32_t device_ = 0;
  int sampleRate_ = 0;
  std::mutex mutex_;
  std::vector<float> heard_;
};

}  // namespace platform::media
