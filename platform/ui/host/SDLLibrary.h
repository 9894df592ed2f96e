#pragma once

// SDL2, loaded the first time a window opens or a sound plays: a headless run never loads it (nor the
// thirty-odd libraries it needs).

#include <SDL.h>

#include <cstdint>
#include <string>

namespace platform::ui {

// clang-format off
#define YUMBORA_SDL_FUNCTIONS(X)                                                                               \
  X(InitSubSystem) X(QuitSubSystem) X(WasInit) X(GetError) X(SetHintWithPriority)                              \
  X(CreateWindow) X(DestroyWindow) X(StartTextInput) X(GetTicks64) X(PollEvent) X(WaitEventTimeout)            \
  X(GetDisplayUsableBounds) X(GetCurrentVideoDriver)                                                          \
  X(GetModState) X(SetClipboardText) X(HasClipboardText) X(GetClipboardText) X(free)                           \
  X(GetWindowSurface) X(LockSurface) X(UnlockSurface) X(ConvertPixels) X(UpdateWindowSurface)                  \
  X(UpdateWindowSurfaceRects)                                                                                  \
  X(GetNumAudioDevices) X(OpenAudioDevice) X(CloseAudioDevice) X(PauseAudioDevice) X(QueueAudio)               \
  X(ClearQueuedAudio) X(SetWindowTitle)
// clang-format on

// The SDL functions the window host and the sound devices call, by their names without "SDL_".
struct SDLLibrary {
#define YUMBORA_SDL_MEMBER(name) decltype(&SDL_##name) name = nullptr;
  YUMBORA_SDL_FUNCTIONS(YUMBORA_SDL_MEMBER)
#undef YUMBORA_SDL_MEMBER

  // Loaded once and kept; null (with `error` set) where the library or one of its functions is missing.
  static const SDLLibrary* load(std::string* error = nullptr);
};

// The functions once a load succeeded (an open window, a started sound device).
inline const SDLLibrary& loadedSDL() { return *SDLLibrary::load(); }

// Loads SDL and starts its subsystems `flags` unless they run already; false when either fails.
bool startSDLSubsystems(std::uint32_t flags);

}  // namespace platform::ui
