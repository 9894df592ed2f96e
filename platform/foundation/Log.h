#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform::foundation {

// Writes one console line (the text and a line break) to standard output, or to
// the installed sink. Safe from any thread; lines never interleave.
void logLine(std::string_view line);

// Lines a person reading the console of a window run does not need: each request with its parameters, each
// answer and its body, and the like. They go where logLine's go while detail logging is on, the default (the
// headless runs and the tests read them); a window run turns it off unless asked to be verbose.
void logDetail(std::string_view line);
void setDetailLogging(bool on);
bool detailLogging();

using LogSink = std::function<void(std::string_view line)>;
// Replaces where lines go; an empty sink restores standard output. Returns the
// sink that was installed before.
LogSink setLogSink(LogSink sink);

// Captures every line logged while it lives (tests), instead of printing it.
class LogCapture {
public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines() const;
  bool contains(std::string_view fragment) const;
  std::size_t count(std::string_view line) const;
  void clear();

private:
  struct Lines {
    std::mutex mutex;
    std::vector<std::string> lines;
  };
  std::shared_ptr<Lines> lines_;
  LogSink previous_;
};

}  // namespace platform::foundation
