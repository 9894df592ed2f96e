#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include "platform/ui/core/LayoutDefaults.h"
#include "platform/ui/host/FieldEditing.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/presentation/ControllerWindow.h"
#include "platform/ui/render/FrameSurface.h"

namespace platform::ui {

struct WindowOptions {
  Size size{kDeviceWidth, kDeviceHeight};
  EdgeInsets safeArea{kSafeAreaTop, 0, kSafeAreaBottom, 0};
  // Pixels per point of the window (1, 2 or 3); less on a screen too small for the window at that scale, so the
  // whole window fits on it.
  double scale = 1;
  std::string title = "Yumbora";
};

// The app in an SDL2 window at device size (scaled down to fit a smaller screen), typed into from a physical keyboard
// (so no on-screen keyboard covers the bottom of the window). The mouse acts as a finger: a press and release in place
// is a tap; one that moves further than a drag's minimum distance scrolls the scroll view under it as it goes, or (over
// a drag gesture, or where nothing scrolled) is delivered as a drag on release. Over a gesture that starts at a touch
// (a hold-to-record button) the press goes to it as it happens: down, each move, and the lift. The wheel scrolls the
// nearest scroll view along its axis under the pointer; Shift turns it sideways.
//
// Keys: Tab and Shift+Tab move between the fields, Return submits the field (or presses the screen's default
// button; Shift+Return starts a new line in a text of several lines), Escape presses the cancel button in front or
// closes the top sheet or alert where it may be closed; an alert of one button takes either key as that button.
// A click on a control ends the editing of the field that has the focus first. In a field: typed text, arrows, Home and
// End (with Shift to select), Backspace and Delete, and Ctrl+A, Ctrl+C, Ctrl+X and Ctrl+V through the desktop's
// clipboard. The window's title carries the app icon's badge number. The window is redrawn whenever the tree drew
// a new frame. It also runs under SDL_VIDEODRIVER=dummy or
// offscreen, with no display.
//
// Touches and typing go through the same element lookup and gesture rules as the headless host; the main
// loop's clock is moved on by the time that really passed, so timers run as they would on a device.
class WindowHost {
public:
  explicit WindowHost(WindowOptions options = {});
  ~WindowHost();
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  // Opens the window; false (with `error()`) when SDL can't.
  bool open();
  const std::string& error() const { return error_; }

  // Shows `root` over the window's one stack of presentations, which the imperative layer shares: the
  // controllers shown in it present there, and it is the application's key window.
  void show(AnyView root);
  ControllerWindow& controllers() { return controllers_; }
  // The element lookup, touches and typing the window uses (and the automation protocol drives).
  TestHost& host() { return *host_; }

  // Handles every pending event, runs what fell due and redraws if anything changed. False once the window
  // was asked to close.
  bool step();
  // Steps until the window is closed, waiting for events between frames.
  void run();
  void requestClose() { open_ = false; }

  // Handles one event (tests push theirs through SDL_PushEvent or call this directly).
  void handle(const SDL_Event& event);
  int framesPresented() const { return framesPresented_; }
  // What the window shows now: the tree's frame with the caret over it.
  DisplayList frameList();
  SDL_Window* window() const { return window_; }

private:
  // Paints the frame straight into the window's pixels and shows what changed: false, with nothing shown, where
  // their format or size does not allow it.
  bool presentInPlace(const DisplayList& list, SDL_Surface* target);
  // Paints the frame in a surface of its own and copies what changed into the window's pixels.
  bool presentCopied(const DisplayList& list, SDL_Surface* target);
  // The window's pixels are those it was last shown with (the same surface, the same size).
  bool showsItsLastFrame(const SDL_Surface* target) const;
  // Sends the window's pixels to the display: all of them, or the parts of `shown` within `inside`.
  void sendToDisplay(SDL_Surface* target, bool whole, const std::vector<PixelRect>& shown, const PixelRect& inside);
  enum class Press { None, Pending, Scroll, Gesture, Held };

  // A screen too small for the window at its scale shrinks the scale until the whole window fits on it.
  void fitToScreen();
  Point toPoints(int x, int y) const;
  void present();
  // The app icon's badge number, in the window's title.
  void showBadge();
  void wheel(const SDL_MouseWheelEvent& wheel);
  // Scrolls what is under `at` by `delta` points of content; true when something moved.
  bool scrollAt(Point at, Point delta, std::optional<Axis> only = std::nullopt);
  void pressMoved(Point to);
  void released(Point at);
  void key(const SDL_KeyboardEvent& key);
  // Return: the focused field's submit action, or the screen's default button.
  void submit();
  bool closeTopPresentation();
  // A key's answer to the alert or action sheet on top: Escape's (`escape`) or Return's; false when it has none.
  bool answerTopAlert(bool escape);
  bool alertOnTop();

  // The caret and selection of the focused field, started afresh when the focus or the text changed
  // behind them; nothing when no field that the keys can edit has the focus.
  FieldEditing* editing();
  // Writes an edit back to the field (an imperative one is asked first, as its typing is).
  void commit(FieldEditing edited);
  bool editKey(const SDL_Keysym& key);
  void typeText(const std::string& text);
  void backspace();
  // A click in the focused field puts the caret between the characters nearest it.
  void placeCaretAt(Point at);
  // The caret and selection drawn over the frame.
  void drawCaret(DisplayList& list);
  // Where the caret is drawn: the field that has it and its place in the text; empty when none is drawn.
  struct CaretMark {
    const void* field = nullptr;
    std::size_t caret = 0, anchor = 0;
    friend bool operator==(const CaretMark&, const CaretMark&) = default;
  };
  CaretMark caretMark();

  WindowOptions options_;
  ControllerWindow controllers_;
  std::unique_ptr<TestHost> host_;
  SDL_Window* window_ = nullptr;
  bool open_ = false;
  bool sdlStarted_ = false;
  Press press_ = Press::None;
  Point pressPoint_{};
  Point lastPoint_{};
  Axis pressAxis_ = Axis::Vertical;
  bool pressScrolled_ = false;
  FieldEditing editing_;
  const void* editedField_ = nullptr;
  int presentedFrame_ = -1;
  CaretMark presentedCaret_;
  // The window's pixels, kept across frames so each frame paints only what changed.
  FrameSurface frame_;
  // The window's own surface the last frame was presented into: while it stays, it holds that frame.
  SDL_Surface* shownSurface_ = nullptr;
  std::pair<int, int> shownSize_{};
  int framesPresented_ = 0;
  int shownBadge_ = 0;
  std::uint64_t lastTicks_ = 0;
  std::string error_;
};

}  // namespace platform::ui
