/*
 * Sends log lines to one process-wide destination, standard output or an installed sink, guarded
 * by a single mutex. logDetail adds an on/off switch in front of logLine. LogCapture swaps in a
 * sink that collects lines and puts the earlier one back when it ends, so nested captures must end
 * in reverse order.
 */
#include "platform/foundation/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace platform::foundation {

namespace {
std::mutex& sinkMutex() {
  static std::mutex mutex;
  return mutex;
}

std::shared_ptr<LogSink>& currentSink() {
  static std::shared_ptr<LogSink> sink;
  return sink;
}

std::atomic<bool>& detailLines() {
  static std::atomic<bool> on{true};
  return on;
}
}  // namespace

void logLine(std::string_view line) {
  std::shared_ptr<LogSink> sink;
  {
    std::lock_guard lock(sinkMutex());
    // Copying the pointer keeps the sink alive if another thread replaces it. It is then called
    // with the mutex released, so a sink may itself log or call setLogSink without deadlock.
    sink = currentSink();
    if (!sink) {
      std::fwrite(line.data(), 1, line.size(), stdout);
      std::fputc('\n', stdout);
      std::fflush(stdout);
      return;
    }
  }
  (*sink)(line);
}

void logDetail(std::string_view line) {
  if (detailLogging()) logLine(line);
}

void setDetailLogging(bool on) { detailLines().store(on); }

bool detailLogging() { return detailLines().load(); }

LogSink setLogSink(LogSink sink) {
  std::lock_guard lock(sinkMutex());
  auto previous = currentSink();
  currentSink() = sink ? std::make_shared<LogSink>(std::move(sink)) : nullptr;
  return previous ? *previous : LogSink{};
}

// The sink shares ownership of the lines, so a call still running on another thread after the
// capture is destroyed writes to live memory.
LogCapture::LogCapture() : lines_(std::make_shared<Lines>()) {
  previous_ = setLogSink([lines = lines_](std::string_view line) {
    std::lock_guard lock(lines->mutex);
    lines->lines.emplace_back(line);
  });
}

LogCapture::~LogCapture() { setLogSink(std::move(previous_)); }

std::vector<std::string> LogCapture::lines() const {
  std::lock_guard lock(lines_->mutex);
  return lines_->lines;
}

bool LogCapture::contains(std::string_view fragment) const {
  std::lock_guard lock(lines_->mutex);
  return std::any_of(lines_->lines.begin(), lines_->lines.end(),
                     [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
}

std::size_t LogCapture::count(std::string_view line) const {
  std::lock_guard lock(lines_->mutex);
  return static_cast<std::size_t>(std::count(lines_->lines.begin(), lines_->lines.end(), line));
}

void LogCapture::clear() {
  std::lock_guard lock(lines_->mutex);
  lines_->lines.clear();
}

}  // namespace platform::foundation
