#pragma once

// The real `yumbora` program as a child process driven through its automation input.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"

namespace yumbora::testing {

class AppProcess {
public:
  // Starts `program` with `arguments`; its standard error goes to `errorFile`.
  AppProcess(const std::string& program, const std::vector<std::string>& arguments, const std::string& errorFile);
  ~AppProcess();
  AppProcess(const AppProcess&) = delete;
  AppProcess& operator=(const AppProcess&) = delete;

  // How long a command may take to answer. An answer comes once the app has done what the command asked on its
  // main thread (a tap that opens the menu builds it first), which on a loaded machine with the sanitizers can
  // take many seconds; a generous bound keeps such a slow answer from reading as a lost one.
  static constexpr std::chrono::milliseconds kAnswerTime = std::chrono::seconds(120);

  bool isRunning() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // Sends one line and returns the answer line parsed, or nothing when none came in time.
  std::optional<platform::foundation::Json> send(const std::string& line,
                                                 std::chrono::milliseconds timeout = kAnswerTime);
  // Sends a command tagged with an id of its own and returns its answer; an answer to an earlier command that
  // comes late (its own wait ran out) is passed over, never taken for this one's.
  std::optional<platform::foundation::Json> command(const platform::foundation::Json& request,
                                                    std::chrono::milliseconds timeout = kAnswerTime);
  // Waits for the process to end; its exit status, or nothing when it did not end in time (it is killed).
  std::optional<int> waitForExit(std::chrono::milliseconds timeout = kAnswerTime);
  // Ends the process at once, as the system does to an app it kills (no chance to save anything), and reaps it.
  void kill();
  // Waits until the error file holds a line starting with `prefix`, and returns the rest of it.
  std::optional<std::string> awaitErrorLine(const std::string& prefix, std::chrono::milliseconds timeout = kAnswerTime);
  // The last `lines` lines the process wrote to its standard error, for a failing step to show what it was doing.
  std::string errorTail(std::size_t lines = 60) const;

private:
  std::optional<std::string> readLine(std::chrono::milliseconds timeout);

  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  std::string errorFile_;
  std::string buffered_;
  std::int64_t lastCommandId_ = 0;
};

// A fresh data folder for runs of the program, removed afterwards.
struct ProgramFolder {
  explicit ProgramFolder(const std::string& prefix);
  ~ProgramFolder();
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;
  std::filesystem::path path;
};

// `program` started headless, with automation, in test mode on `folder`; its standard error goes to the file
// `errorName` in the folder.
std::unique_ptr<AppProcess> startHeadlessApp(const std::string& program, const std::filesystem::path& folder,
                                             const std::string& errorName);

// How long a step waits for what it expects. What the app shows on its own comes within seconds on an idle machine;
// with the sanitizers and every core busy it can take minutes. A wait ends as soon as its thing happens, so only a
// step that fails pays the whole bound.
inline constexpr double kWaitSeconds = 120;

// Waits until an element named by `key` ("identifier" or "text") and `value` is shown (or, with `gone`, no longer
// shown), for up to `seconds`; false when it did not happen in time.
bool waitForElement(AppProcess& app, const char* key, const std::string& value, double seconds = kWaitSeconds,
                    bool gone = false);
// Waits until the program has nothing under way (no request in flight, nothing due, no picture on its way),
// for up to `seconds`; false when it did not settle in time (the reason goes to the test's output).
bool settle(AppProcess& app, double seconds = kWaitSeconds);
// Taps the element named by `key` ("identifier" or "text") and `value` once the program has settled, so the
// tap meets the screen as it stands; the answer, or nothing when the program did not settle or answer.
std::optional<platform::foundation::Json> tapSettled(AppProcess& app, const char* key, const std::string& value);
// Asks the program to quit: true when it answered and then ended with status 0.
bool quitAndExit(AppProcess& app);

// Scrolls the scroll view holding the element `inside` until the element `identifier` sits in the middle band
// of the screen, clear of top bars and docks. False when it never comes into that band.
bool revealInScroll(AppProcess& app, const std::string& identifier, const std::string& inside);

}  // namespace yumbora::testing
