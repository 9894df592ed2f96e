/*
 * Sends SVG documents over a socket pair to a child process that measures or draws them, and turns
 * its answers into sizes and cairo surfaces. measure and raster fill an Exchange under the mutex
 * and hand it to exchangeLocked, which starts a child if none is held and moves header, bytes,
 * answer and pixels against one deadline. A failed exchange stops the child, so the next request
 * starts another; a refusal keeps it. The methods ending in Locked share the child, socket and
 * counters and need the mutex held.
 */
#include "platform/ui/render/SvgRasterProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "config/InputCaps.h"
#include "platform/ui/render/SvgRasterWire.h"

extern char** environ;

#ifndef YUMBORA_SVG_RASTER_PROCESS
#define YUMBORA_SVG_RASTER_PROCESS "yumbora-svg-raster"
#endif

namespace platform::ui {

namespace {

using Clock = std::chrono::steady_clock;

// What the process is started with besides the app's own environment: librsvg's thread pool and the C library's
// allocator arenas each reserve address space per thread, which the ceiling would otherwise spend on nothing.
constexpr const char* kProcessEnvironment[] = {"RAYON_NUM_THREADS=1", "MALLOC_ARENA_MAX=1"};

// Does not go below 0, since a negative timeout makes poll wait without end. The cap of 1 << 30
// lets a far deadline fit in an int.
int millisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left <= 0 ? 0 : int(std::min<long long>(left, 1 << 30));
}

// Moves `length` bytes through the socket in the direction `events` says before `deadline`; `late` tells
// whether it failed for the time.
bool transfer(int socket, short events, char* at, std::size_t length, Clock::time_point deadline, bool& late) {
  while (length > 0) {
    pollfd wanted{socket, events, 0};
    const int ready = ::poll(&wanted, 1, millisecondsLeft(deadline));
    if (ready < 0 && errno == EINTR) continue;
    late = ready == 0;
    if (ready <= 0) return false;
    // A polled socket can still turn out not ready, so neither call may block past the deadline.
    // MSG_NOSIGNAL turns a write to an ended process into an error instead of a SIGPIPE, which by
    // default would end the app.
    const ssize_t moved = events == POLLOUT ? ::send(socket, at, length, MSG_NOSIGNAL | MSG_DONTWAIT)
                                            : ::recv(socket, at, length, MSG_DONTWAIT);
    if (moved < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    // recv gives 0 when the other end has closed. late is false here, which is how the caller
    // tells an ended process from a slow one.
    if (moved <= 0) return false;
    at += moved;
    length -= std::size_t(moved);
  }
  return true;
}

// The process's resident peak since it was last reset, from the kernel's account of it.
std::size_t residentPeakOf(pid_t child) {
  std::ifstream status("/proc/" + std::to_string(child) + "/status");
  std::string line;
  // The kernel gives the figure in kB: a line with 2048 kB comes back as 2097152 bytes. Without
  // such a line the result is 0.
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::size_t(std::strtoull(line.c_str() + 6, nullptr, 10)) * 1024;
  return 0;
}

// Writing 5 to clear_refs sets the peak back to the current resident size; a failed write goes
// unreported and leaves the earlier peak standing.
void resetResidentPeakOf(pid_t child) { std::ofstream("/proc/" + std::to_string(child) + "/clear_refs") << "5"; }

}  // namespace

// bytes only refers to the caller's memory, which must last until the exchange ends; pixels is
// filled only for a raster that was done.
struct SvgRasterProcess::Exchange {
  svgwire::Request request;
  std::span<const std::uint8_t> bytes;
  svgwire::Answer answer;
  std::vector<std::uint8_t> pixels;
};

SvgRasterProcess& SvgRasterProcess::shared() {
  static SvgRasterProcess* process =
      new SvgRasterProcess(Options{.deadline = yumbora::config::kSvgCaps.deadline,
                                   .addressSpaceBytes = yumbora::config::kSvgCaps.addressSpaceBytes});
  return *process;
}

std::filesystem::path SvgRasterProcess::builtProgramPath() { return YUMBORA_SVG_RASTER_PROCESS; }

std::uint64_t SvgRasterProcess::newDocument() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

SvgRasterProcess::SvgRasterProcess(Options options) : options_(std::move(options)) {}

SvgRasterProcess::~SvgRasterProcess() {
  std::lock_guard lock(mutex_);
  stopLocked();
}

// child_ is cleared only in stopLocked, so a process that ended by itself still counts as running
// until an exchange with it fails.
bool SvgRasterProcess::startLocked() {
  if (child_ > 0) return true;
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's end becomes its standard input, and dup2 leaves the copy without the close-on-exec
  // flag. This must come before the closing of everything from 3 up, which keeps the app's other
  // descriptors out of the child.
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  std::vector<char*> environment;
  for (char** entry = environ; entry && *entry; ++entry) {
    const std::string_view name(*entry, std::strcspn(*entry, "="));
    if (name != "RAYON_NUM_THREADS" && name != "MALLOC_ARENA_MAX") environment.push_back(*entry);
  }
  for (const char* entry : kProcessEnvironment) environment.push_back(const_cast<char*>(entry));
  environment.push_back(nullptr);
  const std::string program = options_.program.string(), limit = std::to_string(options_.addressSpaceBytes);
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(limit.c_str()), nullptr};
  pid_t child = -1;
  const int spawned = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environment.data());
  // Once the spawn returns, the app drops its copy of the child's end; while that stayed open,
  // recv would not see the stream end when the child does.
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[1]);
  if (spawned != 0) {
    ::close(ends[0]);
    return false;
  }
  child_ = child;
  socket_ = ends[0];
  ++started_;
  return true;
}

void SvgRasterProcess::stopLocked() {
  if (socket_ >= 0) ::close(socket_);
  socket_ = -1;
  if (child_ <= 0) return;
  ::kill(child_, SIGKILL);
  while (::waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
  }
  child_ = -1;
}

bool SvgRasterProcess::exchangeLocked(Exchange& exchange) {
  const auto started = Clock::now();
  const auto deadline = started + options_.deadline;
  // A start that fails leaves NotStarted here and does not count in the totals.
  last_ = Outcome{};
  if (!startLocked()) return false;
  resetResidentPeakOf(child_);
  exchange.request.byteCount = exchange.bytes.size();
  auto& answer = exchange.answer;
  bool late = false;
  bool answered =
      transfer(socket_, POLLOUT, reinterpret_cast<char*>(&exchange.request), sizeof exchange.request, deadline, late) &&
      transfer(socket_, POLLOUT, reinterpret_cast<char*>(const_cast<std::uint8_t*>(exchange.bytes.data())),
               exchange.bytes.size(), deadline, late) &&
      transfer(socket_, POLLIN, reinterpret_cast<char*>(&answer), sizeof answer, deadline, late) &&
      answer.magic == svgwire::kAnswerMagic;
  if (answered && answer.status == svgwire::Status::Done && exchange.request.kind == svgwire::Kind::Raster) {
    // The answer must match the surface asked for before anything is allocated: 100 x 50 pixels
    // means 100 * 4 * 50 = 20000 bytes. The product is taken in 64 bits.
    const std::uint64_t expected = std::uint64_t(exchange.request.surfaceWidth) * 4 * exchange.request.surfaceHeight;
    answered = answer.surfaceWidth == exchange.request.surfaceWidth &&
               answer.surfaceHeight == exchange.request.surfaceHeight && answer.pixelBytes == expected;
    if (answered) {
      exchange.pixels.resize(expected);
      answered = transfer(socket_, POLLIN, reinterpret_cast<char*>(exchange.pixels.data()), expected, deadline, late);
    }
  }
  // Read before stopLocked, since the kernel's account goes when the child is reaped.
  last_.peakResidentBytes = residentPeakOf(child_);
  last_.took = Clock::now() - started;
  ++totals_.requests;
  totals_.waited += last_.took;
  totals_.longest = std::max(totals_.longest, last_.took);
  totals_.peakResidentBytes = std::max(totals_.peakResidentBytes, last_.peakResidentBytes);
  if (!answered) {
    // Whatever it is doing now, the process has had its time, or has ended.
    last_.ending = late ? Ending::OverDeadline : Ending::ProcessEnded;
    // An exchange broken off midway leaves the stream out of step, and the next request would take
    // leftover bytes for its answer, so socket and process go together.
    stopLocked();
    return false;
  }
  last_.ending = answer.status == svgwire::Status::Done ? Ending::Answered : Ending::Refused;
  return answer.status == svgwire::Status::Done;
}

std::optional<Size> SvgRasterProcess::measure(std::uint64_t document, std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return std::nullopt;
  std::lock_guard lock(mutex_);
  Exchange exchange;
  exchange.request.kind = svgwire::Kind::Measure;
  exchange.request.document = document;
  exchange.bytes = bytes;
  if (!exchangeLocked(exchange)) return std::nullopt;
  return Size{exchange.answer.width, exchange.answer.height};
}

std::shared_ptr<cairo_surface_t> SvgRasterProcess::raster(std::uint64_t document, std::span<const std::uint8_t> bytes,
                                                          const Placement& placement) {
  // Sizes of zero or less must stop here, as exchangeLocked computes the byte count from them in
  // unsigned arithmetic.
  if (bytes.empty() || placement.width <= 0 || placement.height <= 0) return nullptr;
  std::lock_guard lock(mutex_);
  Exchange exchange;
  exchange.request.kind = svgwire::Kind::Raster;
  exchange.request.document = document;
  exchange.request.surfaceWidth = placement.width;
  exchange.request.surfaceHeight = placement.height;
  exchange.request.translateX = placement.translateX;
  exchange.request.translateY = placement.translateY;
  exchange.request.scaleX = placement.scaleX;
  exchange.request.scaleY = placement.scaleY;
  exchange.request.viewportWidth = placement.viewport.width;
  exchange.request.viewportHeight = placement.viewport.height;
  exchange.bytes = bytes;
  if (!exchangeLocked(exchange)) return nullptr;
  std::shared_ptr<cairo_surface_t> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, placement.width, placement.height), cairo_surface_destroy);
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  cairo_surface_flush(surface.get());
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  const std::size_t row = std::size_t(placement.width) * 4;
  // Cairo picks the stride, which may be wider than the packed rows that came over the socket, so
  // each row is copied by itself.
  for (int y = 0; y < placement.height; ++y)
    std::memcpy(data + std::size_t(y) * stride, exchange.pixels.data() + std::size_t(y) * row, row);
  cairo_surface_mark_dirty(surface.get());
  return surface;
}

// Waits for a request in progress, since that holds the mutex throughout; with several threads
// asking, the outcome may belong to another caller's request.
SvgRasterProcess::Outcome SvgRasterProcess::lastOutcome() const {
  std::lock_guard lock(mutex_);
  return last_;
}

SvgRasterProcess::Totals SvgRasterProcess::totals() const {
  std::lock_guard lock(mutex_);
  return totals_;
}

int SvgRasterProcess::processesStarted() const {
  std::lock_guard lock(mutex_);
  return started_;
}

}  // namespace platform::ui
