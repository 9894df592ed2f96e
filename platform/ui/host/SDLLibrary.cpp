/*
 * Opens SDL2 at run time and fills a table of function pointers by name. The first load does the
 * work, and later calls share its outcome.
 */
#include "platform/ui/host/SDLLibrary.h"

#include <dlfcn.h>

namespace platform::ui {

namespace {

struct LoadedSDL {
  SDLLibrary functions;
  bool complete = false;
  std::string error;
};

LoadedSDL loadSDL() {
  LoadedSDL loaded;
  // Not closed after a successful load, as the pointers found in it must stay valid.
  void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = dlerror();
    loaded.error = std::string("SDL2 did not load: ") + (why ? why : "libSDL2-2.0.so.0");
    return loaded;
  }
  std::string missing;
#define YUMBORA_SDL_FIND(name)                                                                   \
  loaded.functions.name = reinterpret_cast<decltype(&SDL_##name)>(dlsym(library, "SDL_" #name)); \
  if (!loaded.functions.name) missing += " SDL_" #name;
  YUMBORA_SDL_FUNCTIONS(YUMBORA_SDL_FIND)
#undef YUMBORA_SDL_FIND
  loaded.complete = missing.empty();
  if (!loaded.complete) loaded.error = "SDL2 lacks" + missing;
  return loaded;
}

}  // namespace

const SDLLibrary* SDLLibrary::load(std::string* error) {
  // A failure is kept as well: later calls do not try again.
  static const LoadedSDL loaded = loadSDL();
  if (!loaded.complete && error) *error = loaded.error;
  return loaded.complete ? &loaded.functions : nullptr;
}

bool startSDLSubsystems(std::uint32_t flags) {
  const SDLLibrary* sdl = SDLLibrary::load();
  if (!sdl) return false;
  // WasInit returns which of `flags` are running, so one missing subsystem is enough to go on to
  // InitSubSystem.
  if (sdl->WasInit(flags) == flags) return true;
  return sdl->InitSubSystem(flags) == 0;
}

}  // namespace platform::ui
