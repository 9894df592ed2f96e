/*
 * Passes the uploaded bytes to a probe in a separately loaded module and turns its verdict into a
 * file extension and MIME type. The module is never closed, so the entry pointer stays valid.
 */
#include "service/SoundCheck.h"

#include <dlfcn.h>

#include <iostream>

#include "service/SoundProbeModule.h"

namespace standin {

namespace {

using Probe = ProbedSound (*)(const char*, std::size_t);

// Loaded once and kept; null when the module or its entry is missing, which refuses every sound.
Probe loadedProbe() {
  static const Probe probe = []() -> Probe {
    // RTLD_NOW resolves the module's symbols here, so a missing one fails the load instead of a
    // later call. A failure is remembered too: the load is not tried again while the process runs.
    void* module = dlopen(STANDIN_SOUND_PROBE_MODULE, RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      const char* why = dlerror();
      std::cerr << "stand-in: the sound probe did not load: " << (why ? why : STANDIN_SOUND_PROBE_MODULE) << std::endl;
      return nullptr;
    }
    auto entry = reinterpret_cast<Probe>(dlsym(module, STANDIN_SOUND_PROBE_ENTRY));
    if (!entry) std::cerr << "stand-in: the sound probe module has no entry point" << std::endl;
    return entry;
  }();
  return probe;
}

}  // namespace

std::optional<CheckedSound> checkedSound(std::string_view bytes) {
  // Empty input is refused before it can cause the module to load.
  if (bytes.empty()) return std::nullopt;
  const Probe probe = loadedProbe();
  switch (probe ? probe(bytes.data(), bytes.size()) : ProbedSound::none) {
    case ProbedSound::aacInMPEG4:
      return CheckedSound{".m4a", "audio/mp4"};
    case ProbedSound::mp3:
      return CheckedSound{".mp3", "audio/mpeg"};
    case ProbedSound::none:
      break;
  }
  return std::nullopt;
}

}  // namespace standin
