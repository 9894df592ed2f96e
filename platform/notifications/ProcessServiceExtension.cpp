/*
 * Runs a service extension plug-in in a separate process for each push. The request goes as JSON
 * to the child's standard input, and its standard output is read until it ends, grows too large or
 * the deadline passes. The child is then killed and reaped, and the answer is checked before it
 * replaces the content; any failure falls back to the content as it came. The set of running
 * children is shared under a mutex, so that another thread can end them while run() waits.
 */
#include "platform/notifications/ProcessServiceExtension.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/foundation/JsonText.h"
#include "platform/notifications/ExtensionWire.h"

extern char** environ;

#ifndef YUMBORA_EXTENSION_PROCESS
#define YUMBORA_EXTENSION_PROCESS "yumbora-extension-process"
#endif
#ifndef YUMBORA_LUMIPUSH_PLUGIN
#define YUMBORA_LUMIPUSH_PLUGIN "liblumipush.so"
#endif

namespace platform::notifications {

namespace {

// 1,048,576 bytes. A longer answer stops the reading and is discarded whole, which bounds the
// memory a plug-in can make the app use.
constexpr std::size_t kMostChildAnswerBytes = 1 << 20;

using Clock = std::chrono::steady_clock;

struct ChildPipe {
  int read = -1, write = -1;
  bool open() {
    int ends[2];
    // Close-on-exec keeps the original ends out of the child, which gets only the copies made by
    // dup2. A child holding the write end of its own input would never see that input end.
    if (::pipe2(ends, O_CLOEXEC) != 0) return false;
    read = ends[0];
    write = ends[1];
    return true;
  }
  static void close(int& end) {
    if (end >= 0) ::close(end);
    // Marking the end as closed lets run() close it early without the destructor closing the same
    // number again, which by then may belong to another file.
    end = -1;
  }
  ~ChildPipe() {
    close(read);
    close(write);
  }
};

bool writeAllToChild(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    // A pipe may take only part of the text, so writing goes on from where the last step stopped.
    auto step = ::write(fd, text.data() + done, text.size() - done);
    if (step < 0 && errno == EINTR) continue;
    if (step <= 0) return false;
    done += static_cast<std::size_t>(step);
  }
  return true;
}

}  // namespace

ProcessServiceExtension::ProcessServiceExtension(Options options) : options_(std::move(options)) {
  // A pipe whose reader has gone must fail a write, not end the app.
  ::signal(SIGPIPE, SIG_IGN);
}

std::filesystem::path ProcessServiceExtension::builtProcessPath() { return YUMBORA_EXTENSION_PROCESS; }
std::filesystem::path ProcessServiceExtension::builtPluginPath() { return YUMBORA_LUMIPUSH_PLUGIN; }

std::optional<std::string> ProcessServiceExtension::run(const std::string& input) {
  ChildPipe in, out;
  if (!in.open() || !out.open()) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in.read, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out.write, STDOUT_FILENO);
  // What a failing plug-in says on its way down is not the app's to show.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // These strings must live until posix_spawn returns, since argv points into them.
  const std::string process = options_.processPath.string(), plugin = options_.pluginPath.string();
  char* argv[] = {const_cast<char*>(process.c_str()), const_cast<char*>(plugin.c_str()), nullptr};
  pid_t child = -1;
  const int spawned = ::posix_spawn(&child, process.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return std::nullopt;
  {
    std::lock_guard lock(mutex_);
    // From here on serviceExtensionTimeWillExpire() can find the child and end it.
    running_.insert(child);
  }
  ChildPipe::close(in.read);
  // While the app held this write end itself, reading the answer would never reach end of file.
  ChildPipe::close(out.write);
  const bool sent = writeAllToChild(in.write, input);
  // Closing tells the child that the request is complete.
  ChildPipe::close(in.write);

  std::string answer;
  bool complete = false;
  const auto deadline = Clock::now() + options_.processDeadline;
  while (sent) {
    // The remaining time is worked out anew on each pass, so an answer that trickles in cannot
    // stretch the deadline.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd wanted{out.read, POLLIN, 0};
    const int ready = ::poll(&wanted, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[16384];
    auto got = ::read(out.read, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      // Zero bytes means the output was closed, the one way an answer counts as complete; a read
      // error does not.
      complete = got == 0;
      break;
    }
    answer.append(buffer, static_cast<std::size_t>(got));
    if (answer.size() > kMostChildAnswerBytes) break;
  }
  // Whatever it is doing now, the process has had its time.
  ::kill(child, SIGKILL);
  int status = 0;
  // Reaping the child keeps it from staying behind as a zombie; a signal that interrupts the wait
  // only repeats it.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  {
    std::lock_guard lock(mutex_);
    running_.erase(child);
  }
  // The answer counts only when the whole of it came before the process ended on its own.
  if (!complete || answer.empty()) return std::nullopt;
  return answer;
}

void ProcessServiceExtension::didReceiveNotificationRequest(const NotificationRequest& request,
                                                            ContentHandler handler) {
  Json input{{"request", Json{{"identifier", request.identifier}, {"content", contentToWire(request.content)}}},
             {"settings", Json{{"attachments_dir", options_.attachmentsDir.string()},
                               {"deadline_ms", options_.pluginDeadline.count()},
                               {"test_origin", options_.testOrigin}}}};
  auto answer = run(platform::foundation::compactJsonText(input));
  std::optional<NotificationContent> delivered;
  if (answer)
    if (auto parsed = platform::foundation::parseJson(*answer); parsed && parsed.value)
      delivered = contentFromWire(*parsed.value, request.content, options_.attachmentsDir.string());
  // A failed run, unreadable JSON and a refused answer all end here with the original content, so
  // the handler gets something to show either way.
  handler(delivered ? std::move(*delivered) : request.content);
}

void ProcessServiceExtension::keepOnlyAttachments(const std::vector<std::string>& inUse) {
  namespace fs = std::filesystem;
  if (options_.attachmentsDir.empty()) return;
  const std::set<std::string> named(inUse.begin(), inUse.end());
  std::vector<fs::path> unnamed;
  std::error_code error;
  for (fs::directory_iterator it(options_.attachmentsDir, error), end; !error && it != end; it.increment(error))
    if (!named.contains("file://" + it->path().string())) unnamed.push_back(it->path());
  for (const auto& path : unnamed) fs::remove(path, error);
}

void ProcessServiceExtension::serviceExtensionTimeWillExpire() {
  std::lock_guard lock(mutex_);
  // The child's death closes its output, which wakes the run() waiting on it before its own
  // deadline; run() does the reaping.
  for (pid_t child : running_) ::kill(child, SIGKILL);
}

}  // namespace platform::notifications
