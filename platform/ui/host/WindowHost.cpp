#include "platform/ui/host/WindowHost.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/foundation/Text.h"
#include "platform/ui/render/CairoPainter.h"
#include "platform/ui/uikit/HostedInput.h"
#include "platform/ui/views/TextField.h"

namespace platform::ui {

namespace {
// A press that moved less than this (points) is a tap.
constexpr double kTapSlop = 10;
// Points of content one wheel notch scrolls.
constexpr double kWheelStep = 40;
// The longest wait between frames of run(), in milliseconds.
constexpr int kFrameWaitMs = 8;
}  // namespace

WindowHost::WindowHost(WindowOptions options)
    : options_(std::move(options)),
      controllers_(options_.size, options_.safeArea),
      host_(std::make_unique<TestHost>(options_.size, options_.safeArea)) {
  options_.scale = std::clamp(options_.scale, 1.0, 3.0);
}

WindowHost::~WindowHost() {
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool WindowHost::open() {
  if (window_) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error_ = SDL_GetError();
    return false;
  }
  sdlStarted_ = true;
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             int(std::lround(options_.size.width * options_.scale)),
                             int(std::lround(options_.size.height * options_.scale)), SDL_WINDOW_SHOWN);
  if (!window_) {
    error_ = SDL_GetError();
    return false;
  }
  SDL_StartTextInput();
  open_ = true;
  lastTicks_ = SDL_GetTicks64();
  present();
  return true;
}

void WindowHost::show(AnyView root) {
  host_->show(controllers_.root(std::move(root)));
  present();
}

bool WindowHost::step() {
  if (!window_) return false;
  SDL_Event event;
  while (open_ && SDL_PollEvent(&event)) handle(event);
  const std::uint64_t now = SDL_GetTicks64();
  host_->advance(std::chrono::milliseconds(now - lastTicks_));
  lastTicks_ = now;
  present();
  return open_;
}

void WindowHost::run() {
  while (step()) SDL_WaitEventTimeout(nullptr, kFrameWaitMs);
}

Point WindowHost::toPoints(int x, int y) const { return {x / options_.scale, y / options_.scale}; }

void WindowHost::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      open_ = false;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) open_ = false;
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED) presentedFrame_ = -1;
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button != SDL_BUTTON_LEFT) break;
      pressed_ = true;
      pressPoint_ = toPoints(event.button.x, event.button.y);
      break;
    case SDL_MOUSEBUTTONUP: {
      if (event.button.button != SDL_BUTTON_LEFT || !pressed_) break;
      pressed_ = false;
      const Point release = toPoints(event.button.x, event.button.y);
      const Point moved = release - pressPoint_;
      if (std::hypot(moved.x, moved.y) < kTapSlop)
        host_->tap(pressPoint_);
      else
        host_->drag(pressPoint_, release);
      break;
    }
    case SDL_MOUSEWHEEL: {
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      Node* root = host_->tree().root();
      const Point at = toPoints(x, y);
      const Point delta{-event.wheel.preciseX * kWheelStep, -event.wheel.preciseY * kWheelStep};
      Node* under = root ? root->hitTest(at) : nullptr;
      // The wheel scrolls the imperative scroll view under the pointer, else the declarative one around it.
      if (under && uikit::showsImperativeView(*under) && uikit::scrollImperative(*under, at, delta)) {
        host_->tree().setNeedsLayout();
        host_->settle();
      } else if (under) {
        host_->scroll(under, delta);
      }
      break;
    }
    case SDL_TEXTINPUT:
      host_->type(event.text.text);
      break;
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) host_->submit();
      if (event.key.keysym.sym == SDLK_BACKSPACE) backspace();
      break;
    default:
      break;
  }
}

void WindowHost::backspace() {
  Node* field = host_->focusedField();
  if (!field && uikit::deleteBackwardImperative(host_->tree().root())) {
    host_->tree().setNeedsLayout();
    host_->settle();
    return;
  }
  auto* view = field ? dynamic_cast<const TextFieldView*>(field->primitive()) : nullptr;
  if (!view || !field->environment().isEnabled) return;
  std::string text = view->text();
  const std::size_t count = platform::foundation::text::characterCount(text);
  if (count == 0) return;
  view->setText(platform::foundation::text::prefix(text, count - 1));
  host_->settle();
}

void WindowHost::present() {
  if (!window_ || host_->tree().frameCount() == presentedFrame_) return;
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (!target) return;
  cairo_surface_t* frame = frame_.draw(host_->displayList(), options_.scale);
  if (!frame) return;
  const int width = std::min(cairo_image_surface_get_width(frame), target->w);
  const int height = std::min(cairo_image_surface_get_height(frame), target->h);
  SDL_LockSurface(target);
  SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ARGB8888, cairo_image_surface_get_data(frame),
                    cairo_image_surface_get_stride(frame), target->format->format, target->pixels, target->pitch);
  SDL_UnlockSurface(target);
  SDL_UpdateWindowSurface(window_);
  presentedFrame_ = host_->tree().frameCount();
  ++framesPresented_;
}

}  // namespace platform::ui
