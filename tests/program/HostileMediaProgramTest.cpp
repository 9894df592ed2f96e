// Hostile media through the real program: a chat's voice note whose tables claim gigabytes, and a photo-library
// picture that grows while it is read. Each is refused within a small cost, and the app answers its automation
// within a second all the while.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "tests/program/AppProcess.h"
#include "tests/program/ChatSteps.h"
#include "tests/program/ProgramSteps.h"
#include "tests/support/GrowingFile.h"
#include "tests/support/Mpeg4Boxes.h"

namespace yumbora {
namespace hostile_media_program_test {

namespace fs = std::filesystem;
namespace mpeg4 = testing::mpeg4;
using platform::foundation::Json;
using testing::AppProcess;
using namespace testing::steps;

// A line "<key>: <n> kB" of the program's /proc status, in bytes.
std::int64_t statusBytes(const AppProcess& app, const std::string& key) {
  // The kernel writes this file afresh for each read, so every call gives the program's memory at
  // that moment.
  std::ifstream status("/proc/" + std::to_string(app.pid()) + "/status");
  // The colon is part of the prefix, so a longer key that begins alike does not match. std::stoll
  // skips the padding and stops at the unit: "VmRSS:   20480 kB" gives 20480, times 1024 is
  // 20971520 bytes.
  for (std::string line; std::getline(status, line);)
    if (line.rfind(key + ":", 0) == 0) return std::stoll(line.substr(key.size() + 1)) * 1024;
  // Zero also when the file cannot be opened or holds no such line.
  return 0;
}

// What the program costs from now on: the rise of its resident memory's high-water mark above what it holds now
// (the mark reset to the present, "5" in its clear_refs).
struct PeakFromNow {
  // Make one right before the action to be measured, with the app settled, or work left over from
  // earlier steps counts as its cost.
  explicit PeakFromNow(const AppProcess& app) : app(app) {
    // The stream is a temporary, closed at the end of this statement, so the mark is reset before
    // the next line reads the memory held.
    std::ofstream("/proc/" + std::to_string(app.pid()) + "/clear_refs") << "5";
    before = statusBytes(app, "VmRSS");
  }
  // The mark keeps the highest point since the reset, so memory taken and given back before this
  // call still counts.
  std::int64_t growth() const { return statusBytes(app, "VmHWM") - before; }
  // Held by reference: the process object must outlive the measurement.
  const AppProcess& app;
  std::int64_t before = 0;
};

// `slowest` is in seconds and includes the tap; `answers` counts only the questions after it.
// `finished` stays false when the tap was not handled, an answer failed to come, or the time ran
// out.
struct Answering {
  double slowest = 0;
  int answers = 0;
  bool finished = false;
};

// Taps the element named by `key` and `value` (the program settled already), then asks the program a cheap question
// again and again until `finished` says so (or `bound` seconds pass): how long its slowest answer, the tap's
// among them, took.
Answering answeringAfterTap(AppProcess& app, const char* key, const std::string& value,
                            const std::function<bool()>& finished, double bound = 120) {
  Answering answering;
  // The clock starts before the tap is sent, so an app that does the work inside its tap handler
  // shows up as a slow answer.
  const auto tapped = std::chrono::steady_clock::now();
  const auto tap = app.command(Json{{"command", "tap"}, {key, value}});
  answering.slowest = std::chrono::duration<double>(std::chrono::steady_clock::now() - tapped).count();
  if (!answeredOk(tap) || (*tap)["handled"] != true) return answering;
  const auto started = std::chrono::steady_clock::now();
  // The bound is looked at only between questions, so a question already asked can carry the loop
  // past it.
  while (std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() < bound) {
    if (finished()) {
      answering.finished = true;
      break;
    }
    // Taken after `finished()` has run, so the cost of the test's own check is not charged to the
    // app.
    const auto asked = std::chrono::steady_clock::now();
    const auto answer = app.command(Json{{"command", "find"}, {"identifier", "tabbar"}}, std::chrono::seconds(30));
    // Updated before the answer is looked at, so the time spent on a question that got no answer
    // counts too.
    answering.slowest =
        std::max(answering.slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count());
    if (!answer) break;
    ++answering.answers;
  }
  return answering;
}

// Stream-buffer iterators take every byte, whitespace included. A file that cannot be opened gives
// an empty string, so callers check for that.
std::string fileBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Notes served from an address of the test's own, as a restaurant's chat names them.
class NoteServer {
public:
  explicit NoteServer(std::map<std::string, std::string> notes) : notes_(std::move(notes)) {
    // The pattern takes lowercase letters and hyphens only; a name with a digit in it would never
    // reach this handler.
    server_.Get(R"(/([a-z-]+)\.m4a)", [this](const httplib::Request& request, httplib::Response& response) {
      auto found = notes_.find(request.matches[1]);
      if (found == notes_.end()) return void(response.status = 404);
      response.set_content(found->second, "audio/mp4");
    });
    // The port is bound before the thread starts, so `address()` is right as soon as the
    // constructor returns. Listening blocks, hence the thread of its own.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~NoteServer() {
    // Stopping comes first: it makes the listening call return, and the join would otherwise wait
    // for ever.
    server_.stop();
    thread_.join();
  }
  std::string address(const std::string& name) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + name + ".m4a";
  }

private:
  // Filled by the constructor and only read afterwards, so the handler needs no lock.
  std::map<std::string, std::string> notes_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

// Each note is played from its own chat row, and its refusal is recognised by a new player error
// in the app's error output.
TEST(HostileMediaProgram, AVoiceNoteWhoseTablesClaimGigabytesIsRefusedWhileTheAppAnswers) {
  const std::string seed = fileBytes(fs::path(__FILE__).parent_path() / "../../service/seed/chat/seed-voice-note.m4a");
  ASSERT_FALSE(seed.empty());
  const auto notes = mpeg4::notesClaimingMoreThanTheyHold(seed, 166'000);
  std::map<std::string, std::string> served;
  // Names end in a letter because the server's pattern takes no digits: index 0 is "note-a", index
  // 1 "note-b".
  for (std::size_t i = 0; i < notes.size(); ++i) served["note-" + std::string(1, char('a' + i))] = notes[i].bytes;
  NoteServer server(served);

  testing::ProgramFolder folder("yumbora-hostile-note-");
  testing::chat_steps::useTheChatDevices();
  ASSERT_NO_FATAL_FAILURE(signInOnFirstRun(folder.path, testing::demoDinerHomeAddress("51.5", "-0.1")));
  auto app = startApp(folder.path, "notes.log");
  auto serviceUrl = serviceUrlOf(*app);
  ASSERT_TRUE(serviceUrl);
  ASSERT_TRUE(waitFor(*app, "identifier", "tabbar"));
  // The restaurant's chat holds the two notes, one a row.
  Json messages = Json::array();
  // Message ids start at 1 while the rows' play buttons count from 0, so message 1 is played by
  // "chat.play.0".
  for (std::size_t i = 0; i < notes.size(); ++i)
    messages.push_back(Json{{"id", i + 1},
                            {"message", ""},
                            {"admin", 1},
                            {"created", "2026-12-16T19:24:00.000000Z"},
                            {"is_attach", 2},
                            {"image_url", server.address("note-" + std::string(1, char('a' + i)))},
                            {"order_id", 5046}});
  // Scripted before the push opens the chat, so that the chat's first load already gets these
  // messages.
  ASSERT_EQ(postJsonToStandIn(*serviceUrl, "/test-mode/script",
                              Json{{"endpoint", "order-help"}, {"status", 200}, {"body", messages}}),
            204);
  ASSERT_TRUE(tapPush(*app, {{"order_id", "5046"}, {"type", "restaurantchat"}, {"restaurant_id", "13"}}));
  ASSERT_TRUE(waitFor(*app, "identifier", "ChatVC"));

  // Counts the player errors in the tail of the app's error output; each search resumes one
  // character after the last match.
  auto refusals = [&] {
    const auto tail = app->errorTail(4000);
    int count = 0;
    for (auto at = tail.find("AVAudioPlayer error: "); at != std::string::npos;
         at = tail.find("AVAudioPlayer error: ", at + 1))
      ++count;
    return count;
  };
  for (std::size_t i = 0; i < notes.size(); ++i) {
    SCOPED_TRACE(notes[i].name);
    ASSERT_TRUE(waitFor(*app, "identifier", "chat.play." + std::to_string(i))) << screenDump(*app);
    ASSERT_TRUE(settle(*app));
    // The count before the tap keeps an earlier refusal from passing for this one: with one error
    // logged for the first note, the second is finished only at two.
    const int before = refusals();
    PeakFromNow peak(*app);
    const auto started = std::chrono::steady_clock::now();
    const auto answering =
        answeringAfterTap(*app, "identifier", "chat.play." + std::to_string(i), [&] { return refusals() > before; });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_TRUE(answering.finished) << "the note was not refused\n" << app->errorTail();
    EXPECT_LT(answering.slowest, 1.0) << "the app's slowest answer while the note was fetched and refused";
    // 100 << 20 is 104857600 bytes, far below the gigabytes the tables claim, so memory reserved
    // and filled on their word would go past it.
    EXPECT_LT(peak.growth(), 100 << 20) << "what the note cost the app";
    std::cout << "[ cost ] a note of " << notes[i].name << " (" << notes[i].bytes.size() / 1024 << " KB): refused in "
              << static_cast<long long>(seconds * 1000) << " ms, peak +" << peak.growth() / (1024 * 1024)
              << " MB; slowest of " << answering.answers << " answers "
              << static_cast<long long>(answering.slowest * 1000) << " ms" << std::endl;
  }
  // Looked for once after both notes; the loop above is what checks that each was refused.
  EXPECT_NE(app->errorTail(4000).find("not a voice note"), std::string::npos) << "refused before FFmpeg read it";
  EXPECT_TRUE(testing::quitAndExit(*app));
}

// The end of the read is seen from the file's side, when its reader closes it. That happens
// whether the picture is taken or refused, so the missing success message tells the two apart.
TEST(HostileMediaProgram, APhotoLibraryPictureThatGrowsWhileItIsReadIsRefusedWhileTheAppAnswers) {
  testing::ProgramFolder folder("yumbora-growing-photo-");
  ASSERT_NO_FATAL_FAILURE(signInOnFirstRun(folder.path));
  // Eight megabytes of a copy under way, the first of them a picture's beginning; it grows to 160 MB once read.
  std::string start = "\x89PNG\r\n\x1a\n";
  // Zeros fill the rest after the eight-byte PNG signature: 8u << 20 is 8388608 bytes.
  start.resize(8u << 20, '\0');
  testing::GrowingFile growing(folder.path / "growing.png", start, 160u << 20);
  ::setenv("YUMBORA_PICKER_IMAGE", growing.path().c_str(), 1);
  // Started only after the picker's variable is set, since a process gets its environment when it
  // starts.
  auto app = startApp(folder.path, "photo.log");
  ASSERT_TRUE(waitFor(*app, "identifier", "tabbar"));
  ASSERT_TRUE(tap(*app, "tab.ic_tabuser"));
  ASSERT_TRUE(tap(*app, "account.editProfile"));
  ASSERT_TRUE(waitFor(*app, "identifier", "EditProfileView"));
  ASSERT_TRUE(tap(*app, "editprofile.photo.edit"));
  ASSERT_TRUE(waitFor(*app, "text", "Photo Library"));
  ASSERT_TRUE(settle(*app));

  PeakFromNow peak(*app);
  const auto started = std::chrono::steady_clock::now();
  const auto answering = answeringAfterTap(*app, "text", "Photo Library", [&] { return growing.readerClosed(); });
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_TRUE(answering.finished) << "the picture's read did not end";
  EXPECT_LT(answering.slowest, 1.0) << "the app's slowest answer while the picture was read";
  // Closing the file need not end the app's work on it. Settling first lets what follows the read
  // count in the peak and show its message, if there is one.
  ASSERT_TRUE(settle(*app));
  // 128 MB is less than the 160 MB the file can grow to, so holding the whole grown file in memory
  // would fail here.
  EXPECT_LT(peak.growth(), 128 << 20) << "what the picture cost the app";
  // This looks at the screen as it is now and does not wait, so it means something only after the
  // settling above.
  EXPECT_FALSE(isShown(*app, "text", "Successfully Update")) << "a picture past its cap was taken";
  std::cout << "[ cost ] a picture growing while it is read: refused in " << static_cast<long long>(seconds * 1000)
            << " ms, peak +" << peak.growth() / (1024 * 1024) << " MB, the file grew by "
            << growing.grownBy() / (1024 * 1024) << " MB; slowest of " << answering.answers << " answers "
            << static_cast<long long>(answering.slowest * 1000) << " ms" << std::endl;
  EXPECT_TRUE(testing::quitAndExit(*app));
}

}  // namespace hostile_media_program_test
}  // namespace yumbora
