#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>

#include <cairo.h>

#include "platform/ui/Geometry.h"

namespace platform::ui {

// Measures and draws SVG documents from outside in a long-lived process of its own, so that whatever librsvg
// does with one (a panic, gigabytes, minutes) cannot take the app down or hold it: the process runs under an
// address-space limit, each request ends within the deadline or the process is killed, and the next request
// starts a new one. Requests from any thread are taken one at a time; each blocks its caller until it ends.
class SvgRasterProcess {
public:
  struct Options {
    std::filesystem::path program = builtProgramPath();
    std::chrono::milliseconds deadline;
    std::size_t addressSpaceBytes;
  };
  // The one the app's pictures use, with the SVG caps' deadline and ceiling.
  static SvgRasterProcess& shared();
  static std::filesystem::path builtProgramPath();
  // A number no other document of this run has.
  static std::uint64_t newDocument();

  explicit SvgRasterProcess(Options options);
  ~SvgRasterProcess();
  SvgRasterProcess(const SvgRasterProcess&) = delete;
  SvgRasterProcess& operator=(const SvgRasterProcess&) = delete;

  // The document's own size in pixels; nothing when librsvg cannot read it, it has no size, or the request
  // failed. `document` names the bytes, so the process reads them once for all the requests about them.
  std::optional<Size> measure(std::uint64_t document, std::span<const std::uint8_t> bytes);

  // The surface (`width` x `height` pixels) the document is drawn on, translated, then scaled, into the
  // viewport `viewport` of the scaled space.
  struct Placement {
    int width = 0, height = 0;
    double translateX = 0, translateY = 0;
    double scaleX = 1, scaleY = 1;
    Size viewport;
  };
  std::shared_ptr<cairo_surface_t> raster(std::uint64_t document, std::span<const std::uint8_t> bytes,
                                          const Placement& placement);

  // How the last request ended and what it cost the process.
  enum class Ending { Answered, Refused, OverDeadline, ProcessEnded, NotStarted };
  struct Outcome {
    Ending ending = Ending::NotStarted;
    std::chrono::duration<double> took{};
    std::size_t peakResidentBytes = 0;  // the process's, over the request
  };
  Outcome lastOutcome() const;
  // What every request so far cost: how long callers waited in all, the longest request, and the process's
  // highest peak.
  struct Totals {
    int requests = 0;
    std::chrono::duration<double> waited{};
    std::chrono::duration<double> longest{};
    std::size_t peakResidentBytes = 0;
  };
  Totals totals() const;
  // Processes started so far (a request that kills one starts the next).
  int processesStarted() const;

private:
  struct Exchange;
  bool startLocked();
  void stopLocked();
  bool exchangeLocked(Exchange& exchange);

  Options options_;
  mutable std::mutex mutex_;
  pid_t child_ = -1;
  int socket_ = -1;
  Outcome last_;
  Totals totals_;
  int started_ = 0;
};

}  // namespace platform::ui
