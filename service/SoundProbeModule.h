#pragma once

// The sound check's FFmpeg probe lives in a module of its own, loaded on the first upload it checks: FFmpeg and
// the sixty-odd libraries it needs stay out of the start of the service and of the app that embeds it. This is
// the one entry point the module exports.

#include <cstddef>

namespace standin {

// What the probe found a sound to be.
enum class ProbedSound : int { none = 0, aacInMPEG4 = 1, mp3 = 2 };

}  // namespace standin

#define STANDIN_SOUND_PROBE_ENTRY "standin_probe_sound"
extern "C" standin::ProbedSound standin_probe_sound(const char* bytes, std::size_t size);
