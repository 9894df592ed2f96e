/*
 * Runs the program under test as a child process and talks to it over two pipes: a JSON command
 * goes out as one line on its standard input, and the answer comes back as one line on its
 * standard output. Its standard error goes to a file, which is searched for awaited lines and
 * quoted in failure reports. The free functions build on the command call to wait, settle, tap,
 * scroll and quit. One deadline bounds each exchange, and the process id is cleared once the child
 * has been reaped, so it is not waited for or killed twice.
 */
#include "tests/program/AppProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <deque>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include "platform/foundation/JsonText.h"
#include "tests/support/SeededServiceData.h"

namespace yumbora::testing {

using Clock = std::chrono::steady_clock;

// Forks, joins the child's standard streams to the pipes and the error file, and replaces it with
// `program`. A program that cannot be started shows up later, as exit code 127, not as an error
// here.
AppProcess::AppProcess(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& errorFile)
    : errorFile_(errorFile) {
  int toChild[2], fromChild[2];
  if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    dup2(toChild[0], STDIN_FILENO);
    dup2(fromChild[1], STDOUT_FILENO);
    const int error = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // If the error file cannot be opened, the child keeps the test program's own standard error.
    if (error >= 0) dup2(error, STDERR_FILENO);
    // The child must not hold the writing end of its own input, or it would never see the end of
    // input when the parent closes its end.
    close(toChild[1]);
    close(fromChild[0]);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails. _exit leaves without running the exit handlers or flushing
    // the stream buffers copied from the test program.
    _exit(127);
  }
  close(toChild[0]);
  // While the parent kept this writing end open, reading the child's output could never report its
  // end, which readLine and waitForExit rely on.
  close(fromChild[1]);
  input_ = toChild[1];
  output_ = fromChild[0];
  // Writing to a child that has exited then makes write fail, which send reports as no answer,
  // instead of ending the whole test program.
  signal(SIGPIPE, SIG_IGN);
}

AppProcess::~AppProcess() {
  // Closing the input first lets a program that stops at the end of its input leave by itself;
  // after 10 seconds it is killed. The output stays open until then because waitForExit watches
  // it.
  if (input_ >= 0) close(input_);
  if (pid_ > 0 && !waitForExit(std::chrono::seconds(10))) {
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (output_ >= 0) close(output_);
}

// Returns the next line without its break. Bytes read beyond it stay in `buffered_` for the next
// call, as does a line still incomplete when time runs out.
std::optional<std::string> AppProcess::readLine(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (true) {
    if (auto end = buffered_.find('\n'); end != std::string::npos) {
      std::string line = buffered_.substr(0, end);
      buffered_.erase(0, end + 1);
      return line;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return std::nullopt;
    pollfd readable{output_, POLLIN, 0};
    // A timeout or an interrupted poll goes round again, where the time left decides whether to
    // stop.
    if (poll(&readable, 1, int(left)) <= 0) continue;
    char chunk[4096];
    const ssize_t got = read(output_, chunk, sizeof chunk);
    if (got <= 0) return std::nullopt;
    buffered_.append(chunk, std::size_t(got));
  }
}

std::optional<platform::foundation::Json> AppProcess::send(const std::string& line, std::chrono::milliseconds timeout) {
  if (input_ < 0) return std::nullopt;
  const std::string withBreak = line + "\n";
  if (write(input_, withBreak.data(), withBreak.size()) != ssize_t(withBreak.size())) return std::nullopt;
  auto answer = readLine(timeout);
  if (!answer) return std::nullopt;
  auto parsed = platform::foundation::parseJson(*answer);
  if (!parsed) return std::nullopt;
  return *parsed.value;
}

std::optional<platform::foundation::Json> AppProcess::command(const platform::foundation::Json& request,
                                                              std::chrono::milliseconds timeout) {
  // Only an object can carry an id, so any other request goes out untagged and takes the next line
  // as its answer.
  if (!request.is_object()) return send(platform::foundation::compactJsonText(request), timeout);
  platform::foundation::Json tagged = request;
  const std::int64_t id = ++lastCommandId_;
  tagged["id"] = id;
  const auto deadline = Clock::now() + timeout;
  auto answer = send(platform::foundation::compactJsonText(tagged), timeout);
  // Skips answers to earlier commands that had timed out. If command 4 gave up and its answer
  // comes while command 5 waits, the line with id 4 is dropped and the next one read, within the
  // same deadline.
  while (answer && answer->is_object() && answer->value("id", std::int64_t{-1}) != id) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return std::nullopt;
    auto line = readLine(left);
    if (!line) return std::nullopt;
    auto parsed = platform::foundation::parseJson(*line);
    answer = parsed ? std::optional<platform::foundation::Json>(*parsed.value) : std::nullopt;
  }
  return answer;
}

void AppProcess::kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  // With the id cleared, the destructor and waitForExit leave the reaped process alone.
  pid_ = -1;
}

// Gives the exit code, or 128 plus the signal number for a child ended by a signal: SIGKILL, 9,
// gives 137. Nothing is returned on timeout or when no child is left to wait for.
std::optional<int> AppProcess::waitForExit(std::chrono::milliseconds timeout) {
  if (pid_ <= 0) return std::nullopt;
  const auto deadline = Clock::now() + timeout;
  while (true) {
    int status = 0;
    // Looked at before the deadline, so even a timeout of zero collects a child that has already
    // ended.
    const pid_t ended = waitpid(pid_, &status, WNOHANG);
    if (ended == pid_) {
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (Clock::now() >= deadline) return std::nullopt;
    // Wakes when the child's output closes at its exit; otherwise looks again shortly.
    pollfd closed{output_, POLLIN | POLLHUP, 0};
    if (poll(&closed, 1, 20) > 0) {
      // Output still unread is thrown away here, so a full pipe cannot keep the child from ending;
      // answers that matter have to be read before this call.
      char drain[4096];
      if (read(output_, drain, sizeof drain) <= 0) {
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
    }
  }
}

// Returns what follows `prefix` on the first finished line that starts with it: "port=" and
// "port=8080" give "8080". The file is read from its start on each round, so a line written before
// the call is found too.
std::optional<std::string> AppProcess::awaitErrorLine(const std::string& prefix, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    std::ifstream file(errorFile_);
    std::string line;
    // A line counts once its end has been written: the child may be half way through it.
    while (std::getline(file, line) && !file.eof())
      if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
    // The child writes this line before it reads its input; a short look again is enough.
    pollfd none{-1, 0, 0};
    poll(&none, 0, 10);
  }
  return std::nullopt;
}

std::string AppProcess::errorTail(std::size_t lines) const {
  std::ifstream file(errorFile_);
  std::deque<std::string> kept;
  for (std::string line; std::getline(file, line);) {
    kept.push_back(std::move(line));
    // Dropping the oldest line as soon as there is one too many keeps memory small however long
    // the file is.
    if (kept.size() > lines) kept.pop_front();
  }
  std::string text = "--- the program's last lines ---\n";
  for (const auto& line : kept) text += line + "\n";
  return text;
}

ProgramFolder::ProgramFolder(const std::string& prefix) {
  std::random_device random;
  path = std::filesystem::temp_directory_path() / (prefix + std::to_string(random()));
  std::filesystem::create_directories(path);
  // The embedded stand-in's data as its first start would seed it, seeded once for the whole test program.
  standin::ServiceOptions embedded;
  embedded.dataDir = path / "service";
  SeededServiceData::copyInto(embedded);
}

ProgramFolder::~ProgramFolder() {
  std::error_code ignored;
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path, ignored);
}

std::unique_ptr<AppProcess> startHeadlessApp(const std::string& program, const std::filesystem::path& folder,
                                             const std::string& errorName) {
  // The error file lies in the data folder, so the folder has to exist before the start and its
  // removal takes the log with it.
  return std::make_unique<AppProcess>(
      program, std::vector<std::string>{"--headless", "--automation", "--test-mode", "--data-dir", folder.string()},
      (folder / errorName).string());
}

bool waitForElement(AppProcess& app, const char* key, const std::string& value, double seconds, bool gone) {
  using platform::foundation::Json;
  // The answer may come late on a busy machine: the app answers on its main thread.
  auto answer = app.command(Json{{"command", "wait"}, {key, value}, {"gone", gone}, {"timeout", seconds}},
                            std::chrono::seconds(int(seconds)) + AppProcess::kAnswerTime);
  return answer && (*answer)["ok"] == true;
}

bool settle(AppProcess& app, double seconds) {
  using platform::foundation::Json;
  auto answer = app.command(Json{{"command", "settle"}, {"timeout", seconds}},
                            std::chrono::seconds(int(seconds)) + AppProcess::kAnswerTime);
  if (answer && (*answer)["ok"] == true) return true;
  std::cerr << "settle: " << (answer ? answer->value("error", std::string("no error")) : "no answer") << '\n';
  return false;
}

// An unhandled tap is only logged and its answer still returned, so the caller checks "handled"
// itself. Nothing is returned when the program does not settle or does not answer.
std::optional<platform::foundation::Json> tapSettled(AppProcess& app, const char* key, const std::string& value) {
  if (!settle(app)) return std::nullopt;
  const auto started = std::chrono::steady_clock::now();
  auto answer = app.command(platform::foundation::Json{{"command", "tap"}, {key, value}});
  const auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (!answer)
    std::cerr << "tap " << value << ": no answer after " << took << " s\n";
  else if ((*answer)["handled"] != true)
    std::cerr << "tap " << value << ": not handled (" << platform::foundation::compactJsonText(*answer) << ")\n";
  return answer;
}

bool quitAndExit(AppProcess& app) {
  auto answer = app.command(platform::foundation::Json{{"command", "quit"}});
  // A timeout in waitForExit gives an empty optional, which does not equal 0 and so counts as
  // failure.
  return answer && (*answer)["ok"] == true && app.waitForExit() == 0;
}

// The headless window's height in points.
constexpr double kWindowHeight = 844;

// Scrolls on by 250 until the element is found, then moves its middle towards 400, accepting
// anything between 250 and 520. It gives up after 40 rounds.
bool revealInScroll(AppProcess& app, const std::string& identifier, const std::string& inside) {
  using platform::foundation::Json;
  bool moved = true;
  auto scroll = [&](double dy) {
    auto answer = app.command(Json{{"command", "scroll"}, {"identifier", inside}, {"dy", dy}});
    moved = answer && (*answer)["moved"] == true;
    return answer && (*answer)["ok"] == true;
  };
  for (int step = 0; step < 40; ++step) {
    // Rows built as they scroll in may still be moving what is below them; their pictures come slowly when the
    // machine is busy.
    if (!settle(app)) return false;
    auto found = app.command(Json{{"command", "find"}, {"identifier", identifier}});
    if (!found || (*found)["found"] != true) {
      if (!scroll(250)) {
        std::cerr << "reveal " << identifier << ": " << inside << " does not scroll\n";
        return false;
      }
      continue;
    }
    const auto& frame = (*found)["frame"];
    double middle = frame["y"].get<double>() + frame["height"].get<double>() / 2;
    if (middle > 250 && middle < 520) return true;
    // An element at y 700 with height 60 has its middle at 730, so the list scrolls by 330 and the
    // middle lands on 400. The next round measures it again. If nothing moved, the frame already
    // read still holds and is used for the check below.
    if (!scroll(middle - 400)) return false;
    // At an end of the list the element comes no nearer the middle: shown whole is enough.
    if (!moved)
      return frame["y"].get<double>() >= 0 && frame["y"].get<double>() + frame["height"].get<double>() <= kWindowHeight;
  }
  std::cerr << "reveal " << identifier << ": not brought into view in " << inside << '\n';
  return false;
}

}  // namespace yumbora::testing
