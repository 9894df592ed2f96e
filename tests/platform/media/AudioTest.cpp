/*
 * Takes sound along its whole path: a fixture microphone feeds a recorder, the written file is
 * probed and decoded, and a player plays it. The main loop runs on a virtual clock, so tests move
 * recording and playback on with runFor instead of waiting. Many tests use the fixture's record()
 * to get a real note, while generated WAV headers, altered notes and manifests check that the
 * decoder refuses bad input with a reason and within its limits. The last test covers output and
 * microphone being chosen only on first use.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>

#include "platform/foundation/RunLoop.h"
#include "platform/media/audio/AudioCodec.h"
#include "platform/media/audio/AudioOutput.h"
#include "platform/media/audio/AudioPlayer.h"
#include "platform/media/audio/AudioRecorder.h"
#include "platform/media/audio/AudioSession.h"
#include "platform/media/audio/Microphone.h"
#include "tests/support/Bait.h"
#include "tests/support/CallCost.h"
#include "tests/support/Mpeg4Boxes.h"

namespace platform::media {
namespace audio_test {

using namespace std::chrono_literals;
using foundation::RunLoop;

// A file that cannot be opened gives an empty vector, not an error, so callers that need bytes
// have to check for them.
std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The root mean square of the samples: a steady 0.5 gives 0.5 and silence gives 0. No samples
// count as silence, which avoids dividing by zero.
double loudness(const std::vector<float>& samples) {
  double sum = 0;
  for (float s : samples) sum += double(s) * s;
  return samples.empty() ? 0 : std::sqrt(sum / samples.size());
}

struct AudioTest : ::testing::Test {
  std::filesystem::path folder;

  void SetUp() override {
    RunLoop::main().bindToCurrentThread();
    // Recording and playing time then passes only as the test runs the loop, so a recording of 65
    // seconds need not take that long.
    RunLoop::main().useVirtualClock();
    std::random_device random;
    folder = std::filesystem::temp_directory_path() / ("yumbora-audio-" + std::to_string(random()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    // Work still queued runs under the virtual clock and before the folder goes. The loop and the
    // audio session are shared by the whole process, so both are put back for the next test.
    RunLoop::main().runUntilIdle();
    RunLoop::main().useSteadyClock();
    std::filesystem::remove_all(folder);
    AudioSession::shared().reset();
  }

  // Records for the given virtual time and returns the path of the finished file. Two recordings
  // with the same name in one test go to the same path, so pass another name to keep both.
  std::filesystem::path record(std::chrono::milliseconds hold, const std::string& name = "recording.m4a") {
    AudioRecorder recorder(folder / name, {}, std::make_shared<FixtureMicrophone>(FixtureMicrophone::defaultFile()));
    bool finished = false, succeeded = false;
    recorder.didFinishRecording = [&](AudioRecorder&, bool success) {
      finished = true;
      succeeded = success;
    };
    EXPECT_TRUE(recorder.record());
    RunLoop::main().runFor(hold);
    EXPECT_NEAR(recorder.currentTime(), std::chrono::duration<double>(hold).count(), 1e-6);
    recorder.stop();
    // Nothing turns the loop between stop() and this check, so the file must be finished and the
    // callback made before stop() returns.
    EXPECT_TRUE(finished && succeeded);
    return recorder.url();
  }
};

TEST_F(AudioTest, ARecordingFromTheMicrophoneIsAnM4AOfTheHeldLength) {
  for (auto hold : {1500ms, 4000ms, 9000ms, 65000ms}) {
    SCOPED_TRACE(hold.count());
    auto file = record(hold);
    auto probe = probeSoundFile(file);
    ASSERT_TRUE(probe);
    EXPECT_NE(probe->formatName.find("m4a"), std::string::npos) << probe->formatName;
    EXPECT_EQ(probe->codecName, "aac");
    EXPECT_EQ(probe->sampleRate, 12000);
    EXPECT_EQ(probe->channels, 1);
    const double held = std::chrono::duration<double>(hold).count();
    // AAC stores sound in blocks, 1024 samples or about 85 ms at this rate, so the length is not
    // exact. Five per cent allows 75 ms on the shortest recording and 3.25 s on the longest.
    EXPECT_NEAR(probe->duration, held, held * 0.05);
    auto bytes = readBytes(file);
    ASSERT_GE(bytes.size(), 12u);
    // An MPEG-4 file opens with a box: four bytes of size, then four of type. The size check above
    // keeps these iterators inside the buffer.
    EXPECT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 8), "ftyp");
    auto decoded = decodeSound(bytes, 12000, nullptr);
    ASSERT_TRUE(decoded);
    EXPECT_GT(loudness(decoded->samples), 0.01) << "the spoken fixture is heard, not silence";
  }
}

TEST_F(AudioTest, ACancelledRecordingLeavesNoFile) {
  AudioRecorder recorder(folder / "recording.m4a", {},
                         std::make_shared<FixtureMicrophone>(FixtureMicrophone::defaultFile()));
  ASSERT_TRUE(recorder.record());
  RunLoop::main().runFor(2s);
  // Deleting in the middle of a recording must also stop it, or the recorder would go on without a
  // file.
  recorder.deleteRecording();
  EXPECT_FALSE(recorder.isRecording());
  EXPECT_FALSE(std::filesystem::exists(recorder.url()));
  // And a recording that was written goes when deleted.
  auto file = record(2s);
  ASSERT_TRUE(std::filesystem::exists(file));
  // Deleting needs only the path, so a recorder without a microphone will do for a file that an
  // earlier recorder wrote.
  AudioRecorder again(file, {}, nullptr);
  EXPECT_TRUE(again.deleteRecording());
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(AudioTest, APlayerFromMemoryTellsTheTimeAndTheEnd) {
  auto bytes = readBytes(record(6s));
  std::string error;
  auto player = AudioPlayer::fromData(bytes, &error, std::make_shared<ClockSink>());
  ASSERT_TRUE(player) << error;
  EXPECT_NEAR(player->duration(), 6.0, 0.3);
  EXPECT_EQ(player->volume, 1.0f);
  int finished = 0;
  player->didFinishPlaying = [&](AudioPlayer&, bool) { ++finished; };

  struct Step {
    const char* name;
    std::function<void()> act;
    std::chrono::milliseconds then;
    double at;
    bool playing;
  };
  // Each step goes on from where the last one left the player. It plays to 1.5, stays there
  // through two paused seconds, goes on to 2.5, then jumps to 4.0 and plays half a second to 4.5.
  const std::vector<Step> steps{
      {"plays", [&] { player->play(); }, 1500ms, 1.5, true},
      {"pauses", [&] { player->pause(); }, 2000ms, 1.5, false},
      {"resumes", [&] { player->play(); }, 1000ms, 2.5, true},
      {"seeks", [&] { player->setCurrentTime(4.0); }, 500ms, 4.5, true},
  };
  for (const auto& step : steps) {
    step.act();
    RunLoop::main().runFor(step.then);
    EXPECT_NEAR(player->currentTime(), step.at, 1e-3) << step.name;
    EXPECT_EQ(player->isPlaying(), step.playing) << step.name;
  }
  EXPECT_EQ(finished, 0);
  // From 4.5 three more seconds run well past the end at about 6, which leaves time for a second,
  // wrong report of the end to show.
  RunLoop::main().runFor(3s);
  EXPECT_EQ(finished, 1) << "the end is told once";
  EXPECT_FALSE(player->isPlaying());
}

TEST_F(AudioTest, BytesThatAreNoSoundMakeNoPlayer) {
  // Nothing at all, plain text, and a block of zeros with no header: each must give both a null
  // player and a reason.
  for (const std::string& junk : {std::string(), std::string("not a sound at all"), std::string(4096, '\0')}) {
    std::vector<std::uint8_t> bytes(junk.begin(), junk.end());
    std::string error;
    EXPECT_FALSE(AudioPlayer::fromData(bytes, &error, std::make_shared<ClockSink>())) << junk.size();
    EXPECT_FALSE(error.empty());
  }
}

// A 16-bit PCM WAV file of `frames` frames of silence whose header names `rate` and `channels`, and says it
// holds `claimedFrames` (its real frames unless told).
std::vector<std::uint8_t> wavAtRate(std::uint32_t rate, std::uint32_t frames = 480, std::uint16_t channels = 2,
                                    std::optional<std::uint32_t> claimedFrames = std::nullopt) {
  std::vector<std::uint8_t> bytes;
  // Appends a four-letter chunk name without its terminating zero.
  auto text = [&](const char* four) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(four[i]));
  };
  // Appends the lowest size bytes of the value, least significant first, as WAV wants them: 16
  // over four bytes becomes 16, 0, 0, 0.
  auto number = [&](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  // Two bytes a sample: the default 480 stereo frames take 480 * 2 * 2 = 1920 bytes. Only the
  // claimed size goes into the header; the real one decides how many bytes follow it.
  const std::uint32_t dataSize = frames * channels * 2;
  const std::uint32_t claimedSize = claimedFrames.value_or(frames) * channels * 2;
  text("RIFF");
  // The RIFF size leaves out its own first eight bytes: 4 for WAVE, 24 for the format chunk and 8
  // for the data header make 36. The largest claim used below, 0x3ffffff0 stereo frames, still
  // fits in 32 bits.
  number(36 + claimedSize, 4);
  text("WAVE");
  text("fmt ");
  number(16, 4);
  number(1, 2);
  number(channels, 2);
  number(rate, 4);
  // Bytes per second. For the damaged rate this product wraps around, which is well defined for
  // unsigned numbers and leaves the rate field itself untouched.
  number(rate * channels * 2, 4);
  number(channels * 2, 2);
  number(16, 2);
  text("data");
  number(claimedSize, 4);
  bytes.resize(bytes.size() + dataSize, 0);
  return bytes;
}

// A note is what a phone records: a header claiming a rate, a channel count or a length out of that range is
// refused before anything is allocated for it (one sample a second resampled to the player's rate took
// gigabytes).
TEST_F(AudioTest, ASoundOutOfAVoiceNotesRangeIsRefusedBeforeItDecodes) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool decodes;
  };
  // Both ends of the range, 8,000 and 48,000, are accepted and their neighbours refused. A false
  // length alone is no reason to refuse: that case decodes to the frames really present. Eleven
  // minutes that are really there are too long.
  const std::vector<Case> cases{
      {"the lowest rate", wavAtRate(8'000), true},
      {"the highest rate", wavAtRate(48'000), true},
      {"mono", wavAtRate(22'050, 480, 1), true},
      {"one sample a second, 4,140 bytes", wavAtRate(1, 1024), false},
      {"just under the lowest rate", wavAtRate(7'999), false},
      {"just over the highest rate", wavAtRate(48'001), false},
      {"a studio rate", wavAtRate(384'000), false},
      {"a damaged rate", wavAtRate(1'969'495'872), false},
      {"three channels", wavAtRate(8'000, 480, 3), false},
      {"a header claiming more than it holds", wavAtRate(8'000, 480, 2, 0x3fff'fff0), true},
      {"eleven minutes of sound", wavAtRate(8'000, 11 * 60 * 8'000, 1), false},
  };
  for (const auto& c : cases) {
    std::string error;
    auto sound = decodeSound(c.bytes, 24'000, &error);
    EXPECT_EQ(sound.has_value(), c.decodes) << c.name << ": " << error;
    EXPECT_EQ(error.empty(), c.decodes) << c.name;
    // The sample rate sits at offset 24 of the header, lowest byte first. The top byte is widened
    // to unsigned before the shift, because shifting it as an int could run into the sign bit.
    const std::uint32_t rate = c.bytes[24] | c.bytes[25] << 8 | c.bytes[26] << 16 | std::uint32_t(c.bytes[27]) << 24;
    // The cases that decode all hold 480 frames, so 0.06 s at 8,000 and 0.01 s at 48,000. The
    // overstated header must give 0.06 s as well.
    if (sound) EXPECT_NEAR(sound->duration(), 480.0 / rate, 1e-3) << c.name << ": only what it holds is decoded";
  }
}

// The span only points into the string, so the string has to outlive it; a temporary may be passed
// only when the span is used up in the same expression.
std::span<const std::uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A note whose tables claim far more than the file holds is refused before FFmpeg reads it: FFmpeg allocated what
// they claimed (an index entry for every sample, every edit replayed over the index) before it read a frame.
TEST_F(AudioTest, ANoteWhoseTablesClaimMoreThanItHoldsIsRefusedBeforeFFmpegReadsIt) {
  namespace mpeg4 = yumbora::testing::mpeg4;
  // The altered notes are built from a real recording, and the untouched one stays in the list as
  // the case that must still decode. Without it, a decoder that refused everything would pass.
  const auto recorded = readBytes(record(2s));
  const std::string note(recorded.begin(), recorded.end());
  struct Case {
    std::string name;
    std::string bytes;
    bool decodes;
  };
  std::vector<Case> cases{{"the recorded note", note, true}};
  for (auto& hostile : mpeg4::notesClaimingMoreThanTheyHold(note, 166'000))
    cases.push_back({hostile.name, std::move(hostile.bytes), false});
  for (const auto& c : cases) {
    ASSERT_FALSE(c.bytes.empty()) << c.name;
    // A larger note would be over the download limit, so the case would say nothing about a note
    // that reaches the decoder.
    ASSERT_LE(c.bytes.size(), yumbora::config::kVoiceNoteCaps.maximumDownloadBytes)
        << c.name << ": a note the chat fetches";
    std::optional<PCMSound> sound;
    std::string error;
    // Only the decode runs inside the measured call, so building the note does not count towards
    // its cost.
    const auto cost = yumbora::testing::measureCall([&] { sound = decodeSound(bytesOf(c.bytes), 24'000, &error); });
    EXPECT_EQ(sound.has_value(), c.decodes) << c.name << ": " << error;
    // 64 << 20 is 64 MiB. The bound holds for the genuine note as well as the refused ones, so a
    // refusal that comes after a large allocation still fails.
    EXPECT_LT(cost.peakGrowthBytes, 64 << 20) << c.name << ": " << cost.text();
    std::cout << "[ cost ] " << c.name << " (" << c.bytes.size() / 1024 << " KB): " << cost.text() << std::endl;
  }
}

// A manifest played as a note names an address or a file; the decode opens neither.
TEST_F(AudioTest, AManifestPlayedAsANoteFetchesNothing) {
  yumbora::testing::CountingListener listener(100ms);
  // Port 0 would mean the listener is not listening, and the count of connections below would then
  // be zero whatever the decoder did.
  ASSERT_NE(listener.port(), 0);
  yumbora::testing::WatchedFile bait(folder / "bait.mp4");
  for (const auto& [name, manifest] : yumbora::testing::manifestsNaming(listener, bait)) {
    std::string error;
    EXPECT_FALSE(decodeSound(bytesOf(manifest), 24'000, &error)) << name;
    EXPECT_FALSE(error.empty()) << name;
  }
  // A refusal alone does not show that nothing was touched, since a decoder could open the target
  // first and fail afterwards. The counts are read after the loop, so they cover every manifest.
  EXPECT_EQ(listener.connections(), 0) << "the decode connected to the address a manifest named";
  EXPECT_EQ(bait.opens(), 0) << "the decode opened the file a manifest named";
}

// What FFmpeg spends on a note is held to the caps' deadline: past it the decode ends, refused.
TEST_F(AudioTest, ANoteFFmpegWouldReadPastTheDeadlineIsRefused) {
  const auto note = readBytes(record(3s));
  // A copy of the usual caps with no time allowed, so the deadline has passed as soon as the
  // decode looks at it.
  auto noTime = yumbora::config::kVoiceNoteCaps;
  noTime.decodeDeadlineMilliseconds = 0;
  std::string error;
  EXPECT_FALSE(decodeSound(note, 24'000, &error, noTime));
  EXPECT_NE(error.find("took longer"), std::string::npos) << error;
  // The same bytes decode under the default caps, which shows that the deadline and not the note
  // caused the refusal.
  EXPECT_TRUE(decodeSound(note, 24'000, &error)) << "within the deadline of the caps: " << error;
}

// Off the main thread, the answer comes on the main queue: a player, or the reason there is none.
TEST_F(AudioTest, ADecodeInTheBackgroundAnswersOnTheMainQueue) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool plays;
  };
  const std::vector<Case> cases{{"a recorded note", readBytes(record(2s)), true},
                                {"one sample a second", wavAtRate(1, 1024), false}};
  for (const auto& c : cases) {
    // Empty until the callback runs, which keeps no answer yet apart from an answer without a
    // player.
    std::optional<bool> played;
    std::string why;
    AudioPlayer::fromDataInBackground(c.bytes, std::make_shared<ClockSink>(),
                                      [&](std::unique_ptr<AudioPlayer> player, std::string error) {
                                        EXPECT_TRUE(RunLoop::main().isLoopThread()) << c.name;
                                        played = player != nullptr;
                                        why = error;
                                      });
    EXPECT_FALSE(played) << c.name << ": nothing is decoded on the caller's thread";
    // The callback writes to locals of this pass, so the loop is run until it has answered before
    // they go out of scope.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return played.has_value(); })) << c.name;
    // An answer has either a player and an empty reason, or no player and a reason; the two checks
    // hold it to exactly one.
    EXPECT_EQ(*played, c.plays) << c.name << ": " << why;
    EXPECT_EQ(why.empty(), c.plays) << c.name;
  }
}

TEST_F(AudioTest, TheMicrophoneQuestionIsAnsweredOnceAndCanBeScripted) {
  struct Case {
    std::optional<bool> scripted;
    bool granted;
  };
  for (const auto& c : std::vector<Case>{{std::nullopt, true}, {false, false}, {true, true}}) {
    // The session is shared and keeps its decision, so without the reset the second case would
    // start from the first one's answer.
    AudioSession::shared().reset();
    AudioSession::shared().scriptRecordPermission(c.scripted);
    std::optional<bool> answer;
    AudioSession::shared().requestRecordPermission([&](bool granted) { answer = granted; });
    // The request returns before its callback runs, even when the answer is scripted, so callers
    // may not count on it right after the call.
    EXPECT_FALSE(answer) << "the answer comes on the main queue";
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(answer, c.granted);
    // With no script the session grants, as the first case shows, and the decision can afterwards
    // be read without asking again.
    EXPECT_EQ(AudioSession::shared().recordPermission(),
              c.granted ? RecordPermission::Granted : RecordPermission::Denied);
  }
}

// What the defaults wrap: a device is probed (and SDL2 loaded) only once a sound plays or a recording starts,
// and only once.
struct CountedOutput : AudioOutput {
  // Counts the calls that get through the wrapper, so a call it swallowed can be told from one it
  // passed on.
  int plays = 0, stops = 0;
  void play(const PCMSound&, std::size_t, float) override { ++plays; }
  void stop() override { ++stops; }
};

TEST_F(AudioTest, TheOutputAndTheMicrophoneAreChosenWhenTheFirstSoundPlaysOrRecordingStarts) {
  int outputsChosen = 0;
  auto counted = std::make_shared<CountedOutput>();
  // The wrapper calls this function when it first needs an output, and the count shows how often
  // that happens.
  FirstPlayAudioOutput output([&] {
    ++outputsChosen;
    return counted;
  });
  const PCMSound sound{std::vector<float>(1200, 0.5f), 12000};
  struct Step {
    const char* what;
    std::function<void()> act;
    int chosen, plays, stops;
  };
  // The numbers are running totals after each step. The first stop reaches no output and chooses
  // none, the first sound chooses one, and the later calls go to that same output.
  const std::vector<Step> steps = {
      {"a stop before anything played", [&] { output.stop(); }, 0, 0, 0},
      {"the first sound", [&] { output.play(sound, 0, 1); }, 1, 1, 0},
      {"a stop", [&] { output.stop(); }, 1, 1, 1},
      {"the next sound", [&] { output.play(sound, 600, 0.5f); }, 1, 2, 1},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(outputsChosen, step.chosen);
    EXPECT_EQ(counted->plays, step.plays);
    EXPECT_EQ(counted->stops, step.stops);
  }

  int microphonesChosen = 0;
  auto microphone = std::make_shared<FirstStartMicrophone>([&] {
    ++microphonesChosen;
    return std::make_shared<FixtureMicrophone>(FixtureMicrophone::defaultFile());
  });
  // Stopping before any start gives no samples and must not choose a microphone either; the count
  // is still zero at the check after the next line.
  EXPECT_TRUE(microphone->stop(1).empty()) << "never started, nothing was heard";
  AudioRecorder recorder(folder / "first.m4a", {}, microphone);
  EXPECT_EQ(microphonesChosen, 0) << "a recorder that may record chooses nothing yet";
  // Two recorders take turns with one shared microphone. The count stays at 1 through both, so the
  // second recording reuses the first choice, and the loudness check shows that it still delivers
  // sound after having been stopped once.
  for (const char* name : {"first.m4a", "second.m4a"}) {
    SCOPED_TRACE(name);
    AudioRecorder recording(folder / name, {}, microphone);
    ASSERT_TRUE(recording.record());
    RunLoop::main().runFor(1500ms);
    recording.stop();
    auto decoded = decodeSound(readBytes(folder / name), 12000, nullptr);
    ASSERT_TRUE(decoded);
    EXPECT_GT(loudness(decoded->samples), 0.01) << "the chosen microphone is heard";
    EXPECT_EQ(microphonesChosen, 1);
  }
}

}  // namespace audio_test
}  // namespace platform::media
