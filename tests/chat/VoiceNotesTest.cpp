/*
 * Records voice notes and plays them back on the main run loop, whose virtual clock lets runFor()
 * step through a hold or a playback, and checks which addresses a note may be fetched from. A
 * recorder is prepared, started, left running for the length of the hold and then finished or
 * cancelled; the bytes finish() returns go into a row that a player toggles. Decoding runs off the
 * main thread, so playback is waited for with runUntil() before the time is stepped. The loop and
 * the audio session are shared by the whole process, so the fixture puts both back after its
 * tests.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>

#include "chat/VoiceNotes.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/audio/AudioSession.h"

namespace yumbora::testing {
namespace voice_notes_test {

using namespace std::chrono_literals;
using platform::foundation::RunLoop;

struct VoiceNotesTest : ::testing::Test {
  std::filesystem::path folder;
  void SetUp() override {
    RunLoop::main().bindToCurrentThread();
    RunLoop::main().useVirtualClock();
    std::random_device random;
    // The random number keeps runs that share the temporary folder out of each other's recordings,
    // since TearDown removes the whole folder.
    folder = std::filesystem::temp_directory_path() / ("yumbora-voice-" + std::to_string(random()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    // Work still queued runs first, while the virtual clock and the folder it may use are still
    // there.
    RunLoop::main().runUntilIdle();
    RunLoop::main().useSteadyClock();
    platform::media::AudioSession::shared().reset();
    std::filesystem::remove_all(folder);
  }
  // Resets the shared session before scripting it, so a loop can call this once per case. Without
  // a permission the tests find recording allowed; false scripts a refusal.
  std::unique_ptr<VoiceNoteRecorder> prepared(std::optional<bool> permission = std::nullopt) {
    platform::media::AudioSession::shared().reset();
    platform::media::AudioSession::shared().scriptRecordPermission(permission);
    auto recorder = std::make_unique<VoiceNoteRecorder>(
        folder / "recording.m4a",
        std::make_shared<platform::media::FixtureMicrophone>(platform::media::FixtureMicrophone::defaultFile()));
    recorder->prepare();
    // Lets what prepare() queued run, so callers can ask for the permission and start at once.
    RunLoop::main().runUntilIdle();
    return recorder;
  }
};

// The limit is strict: 1000 ms leaves no note and 1200 ms does. The cancelled hold lasts 3000 ms,
// so its missing note comes from the cancel and not from its length.
TEST_F(VoiceNotesTest, AHoldBecomesANoteOnlyWhenLongerThanASecond) {
  struct Case {
    const char* name;
    std::chrono::milliseconds hold;
    bool cancelled;
    bool note;
  };
  const std::vector<Case> cases{
      {"a long hold", 3500ms, false, true},
      {"a minute and more", 62s, false, true},
      {"just over a second", 1200ms, false, true},
      {"a second", 1000ms, false, false},
      {"a tap", 200ms, false, false},
      {"slid away", 3000ms, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto recorder = prepared();
    ASSERT_TRUE(recorder->isRecordingAllowed());
    ASSERT_TRUE(recorder->start());
    RunLoop::main().runFor(c.hold);
    std::optional<std::vector<std::uint8_t>> note;
    if (c.cancelled)
      recorder->cancel();
    else
      note = recorder->finish(recorder->currentTime());
    EXPECT_EQ(note.has_value(), c.note);
    EXPECT_EQ(std::filesystem::exists(recorder->file()), c.note) << "only a kept note leaves its file";
    if (!note) continue;
    auto player =
        platform::media::AudioPlayer::fromData(*note, nullptr, std::make_shared<platform::media::ClockSink>());
    ASSERT_TRUE(player);
    const double held = std::chrono::duration<double>(c.hold).count();
    // The encoded length may differ from the hold by 5 percent: 3500 ms allows 3.325 to 3.675 s.
    EXPECT_NEAR(player->duration(), held, held * 0.05);
    recorder->sent();
    EXPECT_FALSE(std::filesystem::exists(recorder->file())) << "the file goes once sent";
  }
}

TEST_F(VoiceNotesTest, WithoutTheMicrophoneNothingRecords) {
  auto recorder = prepared(false);
  EXPECT_FALSE(recorder->isRecordingAllowed());
  EXPECT_FALSE(recorder->start());
  // Five seconds is well over the one-second limit, so the length is not what refuses this note.
  EXPECT_FALSE(recorder->finish(5));
}

TEST_F(VoiceNotesTest, APlayingRowMovesOnAndStopsAtItsEnd) {
  auto recorder = prepared();
  ASSERT_TRUE(recorder->start());
  RunLoop::main().runFor(3s);
  auto note = recorder->finish(3);
  ASSERT_TRUE(note);
  auto row = std::make_shared<MessagesCellData>();
  row->isAttach = 2;
  row->audioFile = *note;
  int changes = 0;
  VoiceNotePlayer player([&] { ++changes; }, std::make_shared<platform::media::ClockSink>());
  EXPECT_EQ(player.progress(row), 0);
  player.toggle(row);
  EXPECT_TRUE(player.isDownloading()) << "the note decodes off the main thread";
  EXPECT_FALSE(row->isPlaying);
  // This tap lands before the decoding is done; it must neither cancel the load nor leave the row
  // paused when the sound is ready.
  player.toggle(row);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return row->isPlaying; })) << "a tap while it decodes is not a pause";
  // Halfway through a three-second note: progress counts to 100, so 1.5 s reads as about 50, and
  // the time text drops the half second to give 00:01.
  RunLoop::main().runFor(1500ms);
  EXPECT_NEAR(player.progress(row), 50, 3);
  EXPECT_EQ(player.timeText(row), "00:01");
  player.toggle(row);
  EXPECT_FALSE(row->isPlaying) << "a second tap pauses";
  // Ten seconds is far more than the 1.5 s left, so a pause that did not hold would show here as a
  // finished row.
  RunLoop::main().runFor(10s);
  EXPECT_NEAR(player.progress(row), 50, 3);
  player.toggle(row);
  // Playback resumes from the middle, so two seconds are enough to pass the end.
  RunLoop::main().runFor(2s);
  EXPECT_FALSE(row->isPlaying) << "the end stops the row";
  EXPECT_FALSE(player.playingRow());
  EXPECT_GT(changes, 10) << "the progress is told as it moves";
}

// Bytes that are no sound leave no player: the console says why and nothing plays.
TEST_F(VoiceNotesTest, BytesThatAreNoSoundPlayNothing) {
  auto row = std::make_shared<MessagesCellData>();
  row->isAttach = 2;
  row->audioFile = std::vector<std::uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'u', 'n', 'd'};
  VoiceNotePlayer player([] {}, std::make_shared<platform::media::ClockSink>());
  platform::foundation::LogCapture console;
  player.toggle(row);
  // Waits for the loading to end and not for isPlaying, which stays false for these bytes.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !player.isDownloading(); }));
  EXPECT_TRUE(console.contains("AVAudioPlayer error: "));
  EXPECT_FALSE(row->isPlaying);
  EXPECT_FALSE(player.playingRow());
  player.toggle(row);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !player.isDownloading(); }));
  EXPECT_FALSE(row->isPlaying) << "a second tap tries again and plays nothing either";
}

// A voice row shows its elapsed time and its length while it is loaded; other rows, and a row played to its end,
// show no times.
TEST_F(VoiceNotesTest, OnlyTheLoadedRowShowsItsTimes) {
  auto recorder = prepared();
  ASSERT_TRUE(recorder->start());
  RunLoop::main().runFor(3s);
  auto note = recorder->finish(3);
  ASSERT_TRUE(note);
  auto playing = std::make_shared<MessagesCellData>();
  playing->audioFile = *note;
  auto other = std::make_shared<MessagesCellData>();
  // The same bytes in another row: the times belong to the row that was toggled, not to the sound.
  other->audioFile = *note;
  VoiceNotePlayer player([] {}, std::make_shared<platform::media::ClockSink>());
  EXPECT_EQ(player.elapsedText(playing), "");
  EXPECT_EQ(player.durationText(playing), "");
  player.toggle(playing);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return playing->isPlaying; }));
  RunLoop::main().runFor(1200ms);
  EXPECT_EQ(player.elapsedText(playing), "00:01");
  EXPECT_EQ(player.durationText(playing), "00:03");
  EXPECT_EQ(player.elapsedText(other), "");
  EXPECT_EQ(player.durationText(other), "");
  // 1.2 s and 3 s make 4.2 s, past the end of the three-second note, which unloads the row.
  RunLoop::main().runFor(3s);
  EXPECT_EQ(player.elapsedText(playing), "") << "played to its end";
  EXPECT_EQ(player.durationText(playing), "");
}

// Plain http is taken for the loopback hosts alone, with or without a port; elsewhere the scheme
// has to be https. An empty text or one that is no link is refused and does not throw.
TEST(VoiceNoteAddressTest, StoredNotesAreFetchedOverHttpsOrFromLoopback) {
  struct Case {
    const char* address;
    bool fetched;
  };
  for (auto [address, fetched] : std::vector<Case>{{"https://media.yumbora.test/a.m4a", true},
                                                   {"http://127.0.0.1:8080/chat-uploads/a.m4a", true},
                                                   {"http://localhost/a.m4a", true},
                                                   {"http://media.yumbora.test/a.m4a", false},
                                                   {"file:///etc/passwd", false},
                                                   {"", false},
                                                   {"not a link", false}})
    EXPECT_EQ(isFetchableVoiceNoteAddress(address), fetched) << address;
}

}  // namespace voice_notes_test
}  // namespace yumbora::testing
