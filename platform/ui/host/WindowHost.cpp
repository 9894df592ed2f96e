#include "platform/ui/host/WindowHost.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Text.h"
#include "platform/ui/host/SDLLibrary.h"
#include "platform/ui/presentation/Presentations.h"
#include "platform/ui/render/CairoPainter.h"
#include "platform/ui/render/PixelMove.h"
#include "platform/ui/text/TextLayout.h"
#include "platform/ui/uikit/Application.h"
#include "platform/ui/uikit/FirstResponder.h"
#include "platform/ui/uikit/HostedInput.h"
#include "platform/ui/uikit/TextField.h"
#include "platform/ui/views/Gesture.h"
#include "platform/ui/views/TextField.h"
#include "platform/ui/views/TextStyle.h"

namespace platform::ui {

namespace {
// Points of content one wheel notch scrolls.
constexpr double kWheelStep = 40;
// The longest wait between frames of run(), in milliseconds.
constexpr int kFrameWaitMs = 8;
constexpr double kCaretWidth = 2;
// What a window manager's title bar and frame may take of a screen's height beside the window's own pixels.
constexpr double kWindowFrameAllowance = 48;
// The smallest scale a window shrinks to on a small screen.
constexpr double kSmallestScale = 0.4;
const Color kCaretColor = Color::rgb(0.0, 0.48, 1.0);
const Color kSelectionColor = Color::rgb(0.0, 0.48, 1.0, 0.25);
}  // namespace

WindowHost::WindowHost(WindowOptions options)
    : options_(std::move(options)),
      controllers_(options_.size, options_.safeArea),
      host_(std::make_unique<TestHost>(options_.size, options_.safeArea)) {
  options_.scale = std::clamp(options_.scale, 1.0, 3.0);
  host_->tree().setOnScreenKeyboard(false);
  host_->tree().setPixelsPerPoint(options_.scale);
}

WindowHost::~WindowHost() {
  if (window_) loadedSDL().DestroyWindow(window_);
  if (sdlStarted_) loadedSDL().QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool WindowHost::open() {
  if (window_) return true;
  if (!SDLLibrary::load(&error_)) return false;
  // The frame is drawn by Cairo and copied into the window's own pixels: backing that surface with an
  // accelerated texture would load a GL stack (tens of megabytes and a tenth of a second) to show a copy. Set
  // as a default, so SDL_FRAMEBUFFER_ACCELERATION in the environment still chooses.
  loadedSDL().SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  if (loadedSDL().InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error_ = loadedSDL().GetError();
    return false;
  }
  sdlStarted_ = true;
  fitToScreen();
  window_ = loadedSDL().CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     int(std::lround(options_.size.width * options_.scale)),
                                     int(std::lround(options_.size.height * options_.scale)), SDL_WINDOW_SHOWN);
  if (!window_) {
    error_ = loadedSDL().GetError();
    return false;
  }
  loadedSDL().StartTextInput();
  open_ = true;
  lastTicks_ = loadedSDL().GetTicks64();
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
  while (open_ && loadedSDL().PollEvent(&event)) handle(event);
  const std::uint64_t now = loadedSDL().GetTicks64();
  host_->advance(std::chrono::milliseconds(now - lastTicks_));
  lastTicks_ = now;
  showBadge();
  present();
  return open_;
}

// A desktop window has no app icon to badge: its title carries the number.
void WindowHost::showBadge() {
  const int badge = uikit::Application::shared().applicationIconBadgeNumber();
  if (!window_ || badge == shownBadge_) return;
  shownBadge_ = badge;
  const std::string title = badge > 0 ? options_.title + " (" + std::to_string(badge) + ")" : options_.title;
  loadedSDL().SetWindowTitle(window_, title.c_str());
}

void WindowHost::run() {
  while (step()) loadedSDL().WaitEventTimeout(nullptr, kFrameWaitMs);
}

void WindowHost::fitToScreen() {
  // A driver without a screen (dummy, offscreen) has nothing for the window to stand off.
  const char* driver = loadedSDL().GetCurrentVideoDriver();
  if (!driver || std::string_view(driver) == "dummy" || std::string_view(driver) == "offscreen") return;
  SDL_Rect usable{};
  if (loadedSDL().GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  const double fits =
      std::min(usable.w / options_.size.width, (usable.h - kWindowFrameAllowance) / options_.size.height);
  if (fits >= options_.scale) return;
  options_.scale = std::max(kSmallestScale, fits);
  host_->tree().setPixelsPerPoint(options_.scale);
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
      pressPoint_ = lastPoint_ = toPoints(event.button.x, event.button.y);
      pressScrolled_ = false;
      // A gesture that starts at a touch (a hold-to-record button) has the press from the start.
      press_ = host_->pressDown(pressPoint_) ? Press::Held : Press::Pending;
      break;
    case SDL_MOUSEMOTION:
      if (press_ != Press::None) pressMoved(toPoints(event.motion.x, event.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT && press_ != Press::None)
        released(toPoints(event.button.x, event.button.y));
      break;
    case SDL_MOUSEWHEEL:
      wheel(event.wheel);
      break;
    case SDL_TEXTINPUT:
      typeText(event.text.text);
      break;
    case SDL_KEYDOWN:
      key(event.key);
      break;
    default:
      break;
  }
}

void WindowHost::wheel(const SDL_MouseWheelEvent& wheel) {
  const double flip = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
  // A notch towards the person scrolls down the page, that is further into the content.
  Point delta{wheel.preciseX * flip * kWheelStep, -wheel.preciseY * flip * kWheelStep};
  if ((loadedSDL().GetModState() & KMOD_SHIFT) && delta.x == 0) std::swap(delta.x, delta.y);
  scrollAt(toPoints(wheel.mouseX, wheel.mouseY), delta);
}

bool WindowHost::scrollAt(Point at, Point delta, std::optional<Axis> only) {
  if (only) (*only == Axis::Vertical ? delta.x : delta.y) = 0;
  return host_->scrollAt(at, delta);
}

void WindowHost::pressMoved(Point to) {
  if (press_ == Press::Held) {
    host_->pressMove(to);
    return;
  }
  if (press_ == Press::Pending) {
    const Point moved = to - pressPoint_;
    if (std::hypot(moved.x, moved.y) < kDragMinimumDistance) return;
    press_ = host_->hasDragGestureAt(pressPoint_, moved) ? Press::Gesture : Press::Scroll;
    // The content follows the pointer along the way it first went, as a finger's scroll locks to one axis.
    pressAxis_ = std::abs(moved.y) >= std::abs(moved.x) ? Axis::Vertical : Axis::Horizontal;
  }
  if (press_ != Press::Scroll) return;
  const Point step = to - lastPoint_;
  lastPoint_ = to;
  // What scrolls is what the press began on, however far the pointer has gone since (off the window too).
  if (scrollAt(pressPoint_, {-step.x, -step.y}, pressAxis_)) pressScrolled_ = true;
}

void WindowHost::released(Point at) {
  pressMoved(at);
  const Press press = press_;
  press_ = Press::None;
  if (press == Press::Held) {
    host_->pressUp(at);
    return;
  }
  // A scroll view that moved with the pointer had the whole drag; otherwise it goes where a touch drag would
  // (a drag gesture, a pull to refresh, the sheet it began on).
  if (press == Press::Pending) {
    host_->click(pressPoint_);
    placeCaretAt(pressPoint_);
  } else if (press == Press::Gesture || !pressScrolled_)
    host_->drag(pressPoint_, at);
}

namespace {
// A text of several lines takes Return as a new line where no button answers it, and Shift+Return always.
bool startsNewLine(const Node* field) {
  auto* view = field ? dynamic_cast<const TextFieldView*>(field->primitive()) : nullptr;
  return view && view->multiLine();
}
}  // namespace

void WindowHost::key(const SDL_KeyboardEvent& event) {
  const SDL_Keysym& keysym = event.keysym;
  switch (keysym.sym) {
    case SDLK_TAB:
      host_->moveFocus((keysym.mod & KMOD_SHIFT) == 0);
      return;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      // An alert on top takes the key, and nothing under it does; Shift+Return starts a new line in a text of
      // several lines.
      if (alertOnTop()) {
        answerTopAlert(false);
      } else if ((keysym.mod & KMOD_SHIFT) && startsNewLine(host_->focusedField())) {
        typeText("\n");
      } else {
        submit();
      }
      return;
    case SDLK_ESCAPE:
      // A cancel button of the app's own drawing in front, else the presentation on top.
      if (!host_->pressShortcut(KeyboardShortcut::CancelAction)) closeTopPresentation();
      return;
    case SDLK_BACKSPACE:
      backspace();
      return;
    default:
      if (editKey(keysym)) presentedFrame_ = -1;
      return;
  }
}

void WindowHost::submit() {
  // A field's own submit action first (an imperative field asks its delegate); else the screen's default button.
  Node* field = host_->focusedField();
  const bool imperative = !field && uikit::hasImperativeFocus(host_->tree().root());
  if (imperative || (field && field->environment().onSubmit))
    host_->submit();
  else if (!host_->pressShortcut(KeyboardShortcut::DefaultAction) && startsNewLine(field))
    typeText("\n");
}

namespace {
// The choice that leaves an alert as it found things: a cancel button that does nothing else, else one called
// "Cancel" (some alerts give the cancel role to their confirmation), else the cancel button.
const AlertButton* cancelChoice(const std::vector<AlertButton>& buttons) {
  for (const auto& button : buttons)
    if (button.role == ButtonRole::Cancel && !button.action) return &button;
  for (const auto& button : buttons)
    if (button.title == "Cancel") return &button;
  for (const auto& button : buttons)
    if (button.role == ButtonRole::Cancel) return &button;
  return nullptr;
}
}  // namespace

bool WindowHost::closeTopPresentation() {
  auto& stack = *controllers_.presentationHost()->presentations();
  if (stack.entries().empty()) return false;
  const auto top = stack.entries().back();
  if (top->kind == PresentationKind::Sheet) {
    const bool closed = stack.dismissTopInteractively();
    if (closed) host_->settle();
    return closed;
  }
  return answerTopAlert(true);
}

bool WindowHost::alertOnTop() {
  const auto& entries = controllers_.presentationHost()->presentations()->entries();
  return !entries.empty() &&
         (entries.back()->kind == PresentationKind::Alert || entries.back()->kind == PresentationKind::ActionSheet);
}

bool WindowHost::answerTopAlert(bool escape) {
  if (!alertOnTop()) return false;
  auto& stack = *controllers_.presentationHost()->presentations();
  const auto top = stack.entries().back();
  // Escape takes the cancel choice; an alert of one button (or none: the platform's "OK") has only one way out,
  // which either key takes. Another alert stays until a button is chosen.
  const AlertButton* choice = escape ? cancelChoice(top->buttons) : nullptr;
  if (!choice && top->buttons.size() == 1) choice = &top->buttons.front();
  if (!choice && !top->buttons.empty()) return false;
  const auto action = choice ? choice->action : std::function<void()>();
  stack.dismiss(top.get());
  if (action) action();
  host_->settle();
  return true;
}

namespace {
// The imperative text field with the focus, when it is one the keys can edit.
uikit::TextField* imperativeField() { return dynamic_cast<uikit::TextField*>(uikit::firstResponder()); }

bool isSecure(const Node* field, const uikit::TextField* imperative) {
  if (imperative) return imperative->isSecureTextEntry();
  auto* view = field ? dynamic_cast<const TextFieldView*>(field->primitive()) : nullptr;
  return view && view->kind() == TextFieldView::Kind::Secure;
}
}  // namespace

FieldEditing* WindowHost::editing() {
  const void* identity = nullptr;
  std::string text;
  if (Node* field = host_->focusedField()) {
    auto* view = dynamic_cast<const TextFieldView*>(field->primitive());
    if (!view || !field->environment().isEnabled) return nullptr;
    identity = field;
    text = view->text();
  } else if (uikit::TextField* imperative = imperativeField();
             imperative && uikit::hasImperativeFocus(host_->tree().root())) {
    identity = imperative;
    text = imperative->text();
  } else {
    return nullptr;
  }
  if (identity != editedField_ || text != editing_.text) {
    editing_ = FieldEditing::atEnd(std::move(text));
    editedField_ = identity;
  }
  return &editing_;
}

void WindowHost::commit(FieldEditing edited) {
  const auto change = std::exchange(edited.lastChange, std::nullopt);
  if (!change) {
    editing_ = std::move(edited);
    return;
  }
  if (Node* field = host_->focusedField()) {
    editing_ = edited;
    static_cast<const TextFieldView*>(field->primitive())->setText(std::move(edited.text));
    host_->settle();
    return;
  }
  uikit::TextField* imperative = imperativeField();
  if (!imperative || !imperative->replace({change->location, change->length}, change->replacement)) return;
  editing_ = std::move(edited);
  host_->tree().setNeedsLayout();
  host_->settle();
}

bool WindowHost::editKey(const SDL_Keysym& key) {
  FieldEditing* current = editing();
  if (!current) return false;
  FieldEditing edited = *current;
  const bool shift = (key.mod & KMOD_SHIFT) != 0;
  const bool command = (key.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
  switch (key.sym) {
    case SDLK_LEFT:
      edited.moveLeft(shift);
      break;
    case SDLK_RIGHT:
      edited.moveRight(shift);
      break;
    case SDLK_HOME:
    case SDLK_UP:
      edited.moveHome(shift);
      break;
    case SDLK_END:
    case SDLK_DOWN:
      edited.moveEnd(shift);
      break;
    case SDLK_DELETE:
      edited.deleteForward();
      break;
    case SDLK_a:
      if (!command) return false;
      edited.selectAll();
      break;
    case SDLK_c:
    case SDLK_x: {
      // What a secure field holds is never copied out of it.
      if (!command || !edited.hasSelection() || isSecure(host_->focusedField(), imperativeField())) return false;
      loadedSDL().SetClipboardText(edited.selectedText().c_str());
      if (key.sym == SDLK_x) edited.insert("");
      break;
    }
    case SDLK_v: {
      if (!command || !loadedSDL().HasClipboardText()) return false;
      char* pasted = loadedSDL().GetClipboardText();
      std::string text = pasted ? pasted : "";
      loadedSDL().free(pasted);
      // A field is one line: a pasted line break would submit nothing and show as a box.
      std::replace(text.begin(), text.end(), '\n', ' ');
      std::erase(text, '\r');
      edited.insert(text);
      break;
    }
    default:
      return false;
  }
  commit(std::move(edited));
  return true;
}

void WindowHost::typeText(const std::string& text) {
  if (FieldEditing* current = editing()) {
    FieldEditing edited = *current;
    edited.insert(text);
    commit(std::move(edited));
    return;
  }
  host_->type(text);
}

void WindowHost::backspace() {
  if (FieldEditing* current = editing()) {
    FieldEditing edited = *current;
    edited.deleteBackward();
    commit(std::move(edited));
    return;
  }
  // An imperative text view, which takes the keys at its end.
  if (uikit::deleteBackwardImperative(host_->tree().root())) {
    host_->tree().setNeedsLayout();
    host_->settle();
  }
}

namespace {
// The lines a declarative field shows, laid out and placed as they are drawn, in window points.
struct ShownField {
  std::shared_ptr<const TextLayout> layout;
  Point origin;
};
ShownField shownField(const Node& field, const TextFieldView& view) {
  auto shown = view.shownText(field);
  const Point moved = field.drawnFrame().origin - field.frame().origin;
  return {std::move(shown.layout), shown.origin + moved};
}
}  // namespace

void WindowHost::placeCaretAt(Point at) {
  Node* field = host_->focusedField();
  auto* view = field ? dynamic_cast<const TextFieldView*>(field->primitive()) : nullptr;
  FieldEditing* current = view ? editing() : nullptr;
  if (!current || !field->drawnFrame().contains(at)) return;
  const std::string shown = view->displayedText();
  std::size_t caret = 0;
  if (!shown.empty()) {
    const ShownField drawn = shownField(*field, *view);
    const Point inLayout = at - drawn.origin;
    int index = 0, trailing = 0;
    pango_layout_xy_to_index(drawn.layout->pangoLayout(), int(inLayout.x * PANGO_SCALE), int(inLayout.y * PANGO_SCALE),
                             &index, &trailing);
    // Past the middle of a character the caret goes after it.
    caret = platform::foundation::text::characterCount(std::string_view(shown).substr(0, std::size_t(index)));
    caret = std::min(caret + std::size_t(trailing > 0 ? 1 : 0), platform::foundation::text::characterCount(shown));
  }
  current->caret = current->anchor = caret;
  presentedFrame_ = -1;
}

void WindowHost::drawCaret(DisplayList& list) {
  Node* field = host_->focusedField();
  auto* view = field ? dynamic_cast<const TextFieldView*>(field->primitive()) : nullptr;
  FieldEditing* current = view ? editing() : nullptr;
  if (!current) return;
  const Rect frame = field->drawnFrame();
  const std::string shown = view->displayedText();
  const ShownField drawn = shownField(*field, *view);
  // The caret of an empty field stands where its first line starts.
  auto at = [&](std::size_t characters) {
    PangoRectangle place{};
    if (!shown.empty()) {
      const std::size_t bytes = platform::foundation::text::prefix(shown, characters).size();
      pango_layout_index_to_pos(drawn.layout->pangoLayout(), int(bytes), &place);
    }
    return Point{drawn.origin.x + double(place.x) / PANGO_SCALE, drawn.origin.y + double(place.y) / PANGO_SCALE};
  };
  const double height = lineHeight(paragraphStyle(field->environment()).font);
  const Point caret = at(current->caret);
  list.add(draw::PushClip{
      Shape{.rect = {{frame.minX() - kCaretWidth, frame.minY()}, {frame.width() + 2 * kCaretWidth, frame.height()}}}});
  if (current->hasSelection()) {
    const Point other = at(current->anchor);
    const Point first = other.y < caret.y || (other.y == caret.y && other.x < caret.x) ? other : caret;
    const Point last = first == other ? caret : other;
    auto shade = [&](double x0, double y0, double x1, double y1) {
      if (x1 > x0 && y1 > y0) list.add(draw::Fill{Shape{.rect = {{x0, y0}, {x1 - x0, y1 - y0}}}, kSelectionColor});
    };
    // Across lines: the rest of the first line, the lines between whole, the last line up to its end.
    if (first.y == last.y) {
      shade(first.x, first.y, last.x, first.y + height);
    } else {
      shade(first.x, first.y, frame.maxX(), first.y + height);
      shade(frame.minX(), first.y + height, frame.maxX(), last.y);
      shade(frame.minX(), last.y, last.x, last.y + height);
    }
  }
  list.add(draw::Fill{Shape{.rect = {{caret.x - kCaretWidth / 2, caret.y}, {kCaretWidth, height}}}, kCaretColor});
  list.add(draw::PopClip{});
}

DisplayList WindowHost::frameList() {
  // The caret is the window's own: it follows the keys, which change no view.
  DisplayList list = host_->displayList();
  drawCaret(list);
  return list;
}

WindowHost::CaretMark WindowHost::caretMark() {
  Node* field = host_->focusedField();
  FieldEditing* current = field && dynamic_cast<const TextFieldView*>(field->primitive()) ? editing() : nullptr;
  if (!current) return {};
  return {field, current->caret, current->anchor};
}

bool WindowHost::presentInPlace(const DisplayList& list, SDL_Surface* target) {
  // The window's pixels in Cairo's own order (32 bits, alpha or nothing in the top byte): the frame is painted
  // there, with no copy of its own to convert from.
  const Uint32 format = target->format->format;
  if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) return false;
  loadedSDL().LockSurface(target);
  const bool drawn = frame_.drawInto(
      list, options_.scale,
      {static_cast<unsigned char*>(target->pixels), target->w, target->h, target->pitch, showsItsLastFrame(target)});
  loadedSDL().UnlockSurface(target);
  if (!drawn) return false;
  const FrameChange& change = frame_.lastChange();
  std::vector<PixelRect> shown = change.damaged;
  if (change.move) shown.push_back(change.move->area);
  sendToDisplay(target, change.whole, shown, {0, 0, target->w, target->h});
  return true;
}

bool WindowHost::presentCopied(const DisplayList& list, SDL_Surface* target) {
  cairo_surface_t* frame = frame_.draw(list, options_.scale);
  if (!frame) return false;
  const int width = std::min(cairo_image_surface_get_width(frame), target->w);
  const int height = std::min(cairo_image_surface_get_height(frame), target->h);
  // Only what differs from the frame the window shows is copied into it and sent to the display: what a scroll
  // moved is moved in the window's own pixels, and only the rectangles painted again are converted.
  const FrameChange& change = frame_.lastChange();
  const bool whole = presentedFrame_ < 0 || change.whole || !showsItsLastFrame(target);
  const PixelRect inside{0, 0, width, height};
  std::vector<PixelRect> copied, shown;
  loadedSDL().LockSurface(target);
  if (whole) {
    copied.push_back(inside);
  } else {
    if (change.move) {
      if (target->format->BytesPerPixel == 4)
        movePixels(static_cast<std::uint8_t*>(target->pixels), target->w, target->h, target->pitch, change.move->area,
                   change.move->dx, change.move->dy);
      else
        copied.push_back(change.move->area);
      shown.push_back(change.move->area);
    }
    copied.insert(copied.end(), change.damaged.begin(), change.damaged.end());
  }
  const int stride = cairo_image_surface_get_stride(frame);
  const unsigned char* pixels = cairo_image_surface_get_data(frame);
  const int bytesPerPixel = target->format->BytesPerPixel;
  for (const PixelRect& part : copied) {
    const PixelRect r = part.intersection(inside);
    if (r.empty()) continue;
    loadedSDL().ConvertPixels(r.x1 - r.x0, r.y1 - r.y0, SDL_PIXELFORMAT_ARGB8888,
                              pixels + std::ptrdiff_t(r.y0) * stride + std::ptrdiff_t(r.x0) * 4, stride,
                              target->format->format,
                              static_cast<std::uint8_t*>(target->pixels) + std::ptrdiff_t(r.y0) * target->pitch +
                                  std::ptrdiff_t(r.x0) * bytesPerPixel,
                              target->pitch);
    shown.push_back(r);
  }
  loadedSDL().UnlockSurface(target);
  sendToDisplay(target, whole, shown, inside);
  return true;
}

bool WindowHost::showsItsLastFrame(const SDL_Surface* target) const {
  return target == shownSurface_ && target->w == shownSize_.first && target->h == shownSize_.second;
}

void WindowHost::sendToDisplay(SDL_Surface* target, bool whole, const std::vector<PixelRect>& shown,
                               const PixelRect& inside) {
  if (whole) {
    loadedSDL().UpdateWindowSurface(window_);
  } else {
    std::vector<SDL_Rect> rects;
    for (const PixelRect& part : shown)
      if (const PixelRect r = part.intersection(inside); !r.empty())
        rects.push_back({r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
    if (!rects.empty()) loadedSDL().UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size()));
  }
  shownSurface_ = target;
  shownSize_ = {target->w, target->h};
}

void WindowHost::present() {
  if (!window_) return;
  // The caret is drawn over the tree's frame: a focus that moved or ended with no new frame still redraws.
  const CaretMark caret = caretMark();
  if (host_->tree().frameCount() == presentedFrame_ && caret == presentedCaret_) return;
  SDL_Surface* target = loadedSDL().GetWindowSurface(window_);
  if (!target) return;
  const DisplayList list = frameList();
  if (!presentInPlace(list, target) && !presentCopied(list, target)) return;
  presentedFrame_ = host_->tree().frameCount();
  presentedCaret_ = caret;
  ++framesPresented_;
}

}  // namespace platform::ui
