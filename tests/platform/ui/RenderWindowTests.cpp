/*
 * Runs the real window host on SDL video drivers that need no display, and drives it as a user
 * would. A test opens a window on a small view, queues SDL events, and lets step() handle them and
 * draw; queued events have no effect before that. Results are read from the view tree, where the
 * sample views print their state as text, or from the window's own pixels. SDL's event queue,
 * modifier state and clipboard and the shared keyboard manager outlive a single window, so tests
 * that change a lasting setting put it back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UI.h"
#include "platform/ui/host/WindowHost.h"
#include "platform/ui/render/CairoPainter.h"
#include "platform/ui/text/TextLayout.h"
#include "platform/ui/uikit/FirstResponder.h"
#include "platform/ui/uikit/KeyboardManager.h"
#include "platform/ui/uikit/Representable.h"
#include "platform/ui/uikit/TextField.h"

namespace platform::ui {
namespace render_window_tests {

// The window host without a display: SDL's dummy video driver still gives a window surface to draw into.
class WindowHostTest : public ::testing::Test {
protected:
  // Has to be set before a window opens. The last argument replaces an earlier value, including
  // the one the offscreen test leaves behind.
  void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 1); }

  std::unique_ptr<WindowHost> openWindow(AnyView view, double scale = 1) {
    auto window = std::make_unique<WindowHost>(WindowOptions{.scale = scale});
    // An ASSERT can't be used in a function that returns a value, so a failed opening is recorded
    // and the helper goes on.
    EXPECT_TRUE(window->open()) << window->error();
    window->show(std::move(view));
    // One step lays out and draws the view, so a test can ask for frames and pixels as soon as it
    // has the window.
    window->step();
    return window;
  }

  // SDL returns 1 when the event was queued, 0 when a filter dropped it and a negative number on
  // an error. The assertion leaves just this helper; the calling test goes on with the failure
  // recorded.
  static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
  // Positions are in the window's pixels, not in points, so at a scale other than 1 the caller has
  // to multiply.
  static void mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    push(e);
  }
  // A press and release of the left button at one place.
  static void click(Point at) {
    mouse(SDL_MOUSEBUTTONDOWN, int(at.x), int(at.y));
    mouse(SDL_MOUSEBUTTONUP, int(at.x), int(at.y));
  }
  static void text(const char* typed) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event holds the text in a fixed array, so longer text is cut to fit and still ends in a
    // zero.
    std::snprintf(e.text.text, sizeof e.text.text, "%s", typed);
    push(e);
  }
  // Sends the press without a release. The modifiers travel in the event itself, so SDL's global
  // modifier state is left alone.
  static void key(SDL_Keycode code, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    push(e);
  }
  static void motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    // Marks the left button as held, which makes the movement part of a drag and not a hover.
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = x;
    e.motion.y = y;
    push(e);
  }
  // Notches of a wheel with the pointer at (x, y): up and right are positive.
  static void wheel(int x, int y, float right, float up) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // The whole and the precise amounts are both filled in, as SDL does itself. The whole ones
    // lose any fraction.
    e.wheel.x = int(right);
    e.wheel.y = int(up);
    e.wheel.preciseX = right;
    e.wheel.preciseY = up;
    e.wheel.mouseX = x;
    e.wheel.mouseY = y;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    push(e);
  }
  // The window's pixel at (x, y) as 0xRRGGBB.
  static std::uint32_t pixel(WindowHost& window, int x, int y) {
    SDL_Surface* s = SDL_GetWindowSurface(window.window());
    std::uint32_t value = 0;
    // Converts a single pixel from whatever format the window surface has, so the tests can
    // compare plain colour numbers. Nothing checks the bounds: (x, y) has to lie inside the
    // surface.
    SDL_ConvertPixels(1, 1, s->format->format,
                      static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel, s->pitch,
                      SDL_PIXELFORMAT_ARGB8888, &value, 4);
    return value & 0xffffff;
  }
};

TEST_F(WindowHostTest, ShowsTheTreeAtDeviceSizeAndScale) {
  for (double scale : {1.0, 2.0}) {
    auto window =
        openWindow(VStack({.spacing = 0},
                          {Color::rgb(1, 0, 0).frame(std::nullopt, 100), Color::rgb(0, 0, 1).frame(std::nullopt, 100)})
                       .frame(FrameOptions{.maxWidth = kInfinity, .maxHeight = kInfinity, .alignment = alignment::top})
                       .ignoresSafeArea(),
                   scale);
    int w = 0, h = 0;
    SDL_GetWindowSize(window->window(), &w, &h);
    // The default window is 390 x 844 points, so at scale 2 it has to be 780 x 1688.
    EXPECT_EQ(w, int(390 * scale));
    EXPECT_EQ(h, int(844 * scale));
    const int s = int(scale);
    // The bands are 100 points high and start at the top, as the view ignores the safe area. So 50
    // lies in the red one, 150 in the blue one, and 400 below both, where the window's white
    // shows.
    EXPECT_EQ(pixel(*window, 10 * s, 50 * s), 0xff0000u) << scale;
    EXPECT_EQ(pixel(*window, 10 * s, 150 * s), 0x0000ffu) << scale;
    EXPECT_EQ(pixel(*window, 10 * s, 400 * s), 0xffffffu) << scale;
  }
}

// SDL's offscreen driver, like X11, would back the window surface with a GL texture unless told not to; the
// frame is drawn in memory and copied, so no GL library may come with the window.
TEST_F(WindowHostTest, PresentsWithoutLoadingAGLStack) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // A value from the environment could otherwise decide the outcome; this way it is left to the
  // host to keep acceleration off.
  unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
  auto window = openWindow(Color::rgb(1, 0, 0).ignoresSafeArea());
  EXPECT_EQ(pixel(*window, 10, 50), 0xff0000u);
  EXPECT_EQ(SDL_GetRenderer(window->window()), nullptr);
  // Linux lists the files mapped into the process here, so a library that was loaded shows up by
  // its path even if nothing was drawn with it.
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    for (const char* gl : {"/libGL", "/libEGL", "/dri/"}) EXPECT_EQ(line.find(gl), std::string::npos) << line;
}

// The closures hold copies of the state handles, which still reach the same state after the body
// call that made them has returned. The two texts print that state, so a test can read it with
// findText.
struct Counter : View<Counter> {
  State<int> taps{0};
  State<double> dragged{0};
  AnyView body() const {
    auto t = taps;
    auto d = dragged;
    return VStack({Button("Tap me", [t] { t.set(*t + 1); }).frame(200, 60).accessibilityIdentifier("button"),
                   Text("taps " + std::to_string(*taps)),
                   Color::rgb(0, 1, 0)
                       .frame(200, 100)
                       .gesture(DragGesture().onEnded([d](const DragValue& v) { d.set(v.translation.x); }))
                       .accessibilityIdentifier("pad"),
                   Text("dragged " + std::to_string(int(*dragged)))});
  }
};

TEST_F(WindowHostTest, MouseActsAsAFinger) {
  struct Case {
    const char* name;
    Point down, up;
    const char* taps;
    const char* dragged;
  };
  // One window serves the cases in order, so the counts carry over: the third case still expects
  // the tap of the first and the 60 of the second.
  auto window = openWindow(Counter{});
  const Rect button = window->host().findIdentifier("button")->frame();
  const Rect pad = window->host().findIdentifier("pad")->frame();
  const Case cases[] = {
      {"press and release in place", button.center(), button.center() + Point{3, 2}, "taps 1", "dragged 0"},
      {"a press that moves is a drag", pad.center(), pad.center() + Point{60, 0}, "taps 1", "dragged 60"},
      {"a drag that starts on the button is no tap", button.center(), button.center() + Point{0, 80}, "taps 1",
       "dragged 60"},
  };
  for (const auto& c : cases) {
    mouse(SDL_MOUSEBUTTONDOWN, int(c.down.x), int(c.down.y));
    // No motion event comes between press and release, so the host has to tell a drag from a tap
    // by the distance alone. A release 3 right and 2 down still taps; one 60 to the right drags.
    mouse(SDL_MOUSEBUTTONUP, int(c.up.x), int(c.up.y));
    window->step();
    EXPECT_NE(window->host().findText(c.taps), nullptr) << c.name << "\n" << window->host().dump();
    EXPECT_NE(window->host().findText(c.dragged), nullptr) << c.name << "\n" << window->host().dump();
  }
}

TEST_F(WindowHostTest, MouseCoordinatesAreScaledToPoints) {
  auto window = openWindow(Counter{}, 3);
  const Point centre = window->host().findIdentifier("button")->frame().center();
  // The frame is in points and the event in pixels. Unscaled, the press would land at a third of
  // the distance from the window's corner and miss.
  click({centre.x * 3, centre.y * 3});
  window->step();
  EXPECT_NE(window->host().findText("taps 1"), nullptr);
}

struct Form : View<Form> {
  State<std::string> name{""};
  State<int> submitted{0};
  AnyView body() const {
    auto s = submitted;
    return VStack({TextField("Name", name.binding()).onSubmit([s] { s.set(*s + 1); }).frame(300, 44),
                   Text("name [" + *name + "]"), Text("submitted " + std::to_string(*submitted))});
  }
};

TEST_F(WindowHostTest, KeysTypeIntoTheFocusedField) {
  auto window = openWindow(Form{});
  // Typed before any field has the focus, so it has to be lost and not kept for the field that is
  // clicked later.
  text("ignored");
  window->step();
  EXPECT_NE(window->host().findText("name []"), nullptr) << "no field has focus yet";

  // While the field is empty it is found by its placeholder.
  const Point field = window->host().findText("Name")->frame().center();
  click(field);
  text("Zoë");
  text("!");
  // Takes off the "!" again. Of the four backspaces further down, three remove the letters and the
  // last meets an empty field. The ë is two bytes in UTF-8, so removing bytes instead of
  // characters would leave half of it behind.
  key(SDLK_BACKSPACE);
  window->step();
  EXPECT_NE(window->host().findText("name [Zoë]"), nullptr) << window->host().dump();
  key(SDLK_BACKSPACE);
  key(SDLK_BACKSPACE);
  key(SDLK_BACKSPACE);
  key(SDLK_BACKSPACE);
  window->step();
  EXPECT_NE(window->host().findText("name []"), nullptr) << "backspace on an empty field does nothing";
  key(SDLK_RETURN);
  window->step();
  EXPECT_NE(window->host().findText("submitted 1"), nullptr);
}

// A page that scrolls down, with a sideways row of chips at its top and rows (one of them a button) below.
struct Feed : View<Feed> {
  State<int> taps{0};
  AnyView body() const {
    std::vector<AnyView> chips;
    // Twelve chips of 80 points take at least 960 and the thirty rows below at least 1800, more
    // than the window's 390 x 844, so both scroll views have somewhere to go.
    for (int i = 0; i < 12; ++i) chips.push_back(Text("chip " + std::to_string(i)).frame(80, 40));
    std::vector<AnyView> rows{ScrollView({.axes = ScrollAxes::Horizontal}, HStack(chips)).frame(std::nullopt, 50)};
    auto t = taps;
    rows.push_back(Button("taps " + std::to_string(*taps), [t] { t.set(*t + 1); }).frame(300, 60));
    for (int i = 0; i < 30; ++i) rows.push_back(Text("row " + std::to_string(i)).frame(300, 60));
    return ScrollView(VStack(rows));
  }
};

struct FeedOffsets {
  double page = 0;
  double row = 0;
};

FeedOffsets offsetsOf(WindowHost& window) {
  // Index 0 is the page and index 1 the row of chips inside it. The results are dereferenced
  // unchecked, so this is for windows that show a Feed.
  return {ScrollViewImpl::scrollState(*window.host().findType("ScrollView", 0)).offset.y,
          ScrollViewImpl::scrollState(*window.host().findType("ScrollView", 1)).offset.x};
}

TEST_F(WindowHostTest, TheWheelScrollsTheNearestScrollViewAlongItsAxis) {
  struct Case {
    const char* name;
    const char* over;
    float right, up;
    bool shift;
    FeedOffsets expected;
  };
  // A notch is worth 40 points, and a wheel turned down has a negative amount: -2 moves the page
  // to 80. With shift, the same -1 that moves the page by 40 moves the row by 40.
  const Case cases[] = {
      {"down over the sideways row scrolls the page", "chip 1", 0, -1, false, {40, 0}},
      {"shift turns it sideways", "chip 1", 0, -1, true, {0, 40}},
      {"a sideways wheel scrolls the row", "chip 1", 1, 0, false, {0, 40}},
      {"a sideways wheel over the page moves nothing", "row 2", 1, 0, false, {0, 0}},
      {"down over a row of the page", "row 2", 0, -2, false, {80, 0}},
      {"up at the top moves nothing", "row 2", 0, 1, false, {0, 0}},
  };
  for (const auto& c : cases) {
    // A fresh window for each case starts both offsets at 0.
    auto window = openWindow(Feed{});
    const Point at = window->host().findText(c.over)->drawnFrame().center();
    // A wheel event has no field for modifiers, so shift is set in SDL's global state. It has to
    // hold until step() has handled the event, and is taken off afterwards so that it doesn't
    // reach the next case.
    SDL_SetModState(c.shift ? KMOD_LSHIFT : KMOD_NONE);
    wheel(int(at.x), int(at.y), c.right, c.up);
    window->step();
    SDL_SetModState(KMOD_NONE);
    const FeedOffsets offsets = offsetsOf(*window);
    EXPECT_EQ(offsets.page, c.expected.page) << c.name;
    EXPECT_EQ(offsets.row, c.expected.row) << c.name;
  }
}

// The frame is painted in the window's own pixels, partly at each step: after every step they are what a fresh
// drawing of the window's frame gives.
TEST_F(WindowHostTest, TheWindowsPixelsAreAFreshDrawingAfterEveryStep) {
  struct Step {
    const char* name;
    const char* over;
    float right, up;
  };
  // These run in one window, so each starts from where the last one stopped. The downward steps
  // less the one up make 14 notches, or 560 points; the final 30 notches ask for 1200, more than
  // enough to hit the top.
  const Step steps[] = {
      {"down a notch", "row 2", 0, -1}, {"down two", "row 4", 0, -2},  {"the row sideways", "chip 1", 1, 0},
      {"up a notch", "row 5", 0, 1},    {"far down", "row 6", 0, -12}, {"back to the top", "row 12", 0, 30},
  };
  for (double scale : {1.0, 2.0}) {
    auto window = openWindow(Feed{}, scale);
    auto expectFresh = [&](const char* name) {
      // The deleter releases the surface also when one of the assertions below returns early. Such
      // a return leaves just this lambda, not the test.
      std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> fresh(
          CairoPainter().render(window->frameList(), scale), cairo_surface_destroy);
      ASSERT_NE(fresh, nullptr);
      const int width = cairo_image_surface_get_width(fresh.get()),
                height = cairo_image_surface_get_height(fresh.get());
      SDL_Surface* shown = SDL_GetWindowSurface(window->window());
      ASSERT_EQ(shown->w, width);
      ASSERT_EQ(shown->h, height);
      std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
      ASSERT_EQ(SDL_ConvertPixels(width, height, shown->format->format, shown->pixels, shown->pitch,
                                  SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4),
                0);
      const int stride = cairo_image_surface_get_stride(fresh.get());
      const unsigned char* data = cairo_image_surface_get_data(fresh.get());
      int differing = 0;
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          std::uint32_t drawn = 0;
          // Copies the bytes out, so no pointer to a differently typed pixel is needed.
          std::memcpy(&drawn, data + std::ptrdiff_t(y) * stride + std::ptrdiff_t(x) * 4, 4);
          // The mask leaves alpha out, so just the three colour channels decide whether a pixel
          // differs.
          if (((drawn ^ pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]) & 0xffffff) != 0) ++differing;
        }
      EXPECT_EQ(differing, 0) << name << " at " << scale;
    };
    expectFresh("the first frame");
    for (const auto& step : steps) {
      const Point at = window->host().findText(step.over)->drawnFrame().center();
      wheel(int(at.x * scale), int(at.y * scale), step.right, step.up);
      window->step();
      expectFresh(step.name);
    }
  }
}

TEST_F(WindowHostTest, APressThatMovesScrollsAsAFingerWouldAndOneThatStaysTaps) {
  struct Case {
    const char* name;
    const char* from;
    std::vector<Point> moves;
    FeedOffsets expected;
    int taps;
  };
  // The offset follows the finger's whole way: a last move of {5, -120} gives a page offset of
  // 120. The first move decides the axis, so the 5 sideways leave the row at 0, as the 4 downwards
  // leave the page at 0 in the second case. A move of {4, -5} is about 6.4 points long and still
  // counts as a tap.
  const Case cases[] = {
      {"up over the sideways row scrolls the page", "chip 1", {{0, -30}, {5, -80}, {5, -120}}, {120, 0}, 0},
      {"left along the row scrolls the row", "chip 1", {{-30, 0}, {-100, 4}}, {0, 100}, 0},
      {"up from a button scrolls and does not tap", "taps 0", {{0, -50}, {0, -90}}, {90, 0}, 0},
      {"under the drag distance is a tap", "taps 0", {{4, -5}}, {0, 0}, 1},
      {"down at the top moves nothing", "row 3", {{0, 60}}, {0, 0}, 0},
  };
  for (const auto& c : cases) {
    auto window = openWindow(Feed{});
    const Point from = window->host().findText(c.from)->drawnFrame().center();
    mouse(SDL_MOUSEBUTTONDOWN, int(from.x), int(from.y));
    for (Point move : c.moves) {
      motion(int(from.x + move.x), int(from.y + move.y));
      // Handles a move before the next is sent, as a live drag would arrive.
      window->step();
    }
    // The release comes at the place of the last move, so it adds no distance. The list of moves
    // must not be empty.
    const Point to = from + c.moves.back();
    mouse(SDL_MOUSEBUTTONUP, int(to.x), int(to.y));
    window->step();
    const FeedOffsets offsets = offsetsOf(*window);
    EXPECT_EQ(offsets.page, c.expected.page) << c.name;
    EXPECT_EQ(offsets.row, c.expected.row) << c.name;
    EXPECT_NE(window->host().findText("taps " + std::to_string(c.taps)), nullptr) << c.name;
  }
}

// Three fields over a button kept at the bottom of the window.
struct SignInForm : View<SignInForm> {
  State<std::string> email{""};
  State<std::string> password{""};
  State<std::string> name{""};
  AnyView body() const {
    return VStack({TextField("E-mail", email.binding()).frame(300, 44),
                   SecureField("Password", password.binding()).frame(300, 44),
                   TextField("Name", name.binding()).frame(300, 44), Spacer(),
                   Button("Sign In", [] {}).frame(300, 50)});
  }
};

TEST_F(WindowHostTest, TabMovesBetweenTheFieldsInOrderAndNoKeyboardCoversTheWindow) {
  auto window = openWindow(SignInForm{});
  TestHost& host = window->host();
  // Taken before any field has the focus, to be compared with the place of the button at the end.
  const Rect button = host.findText("Sign In")->drawnFrame();
  struct Step {
    Uint16 mod;
    const char* focused;
  };
  // The fourth Tab wraps from the last field to the first, and the first Shift+Tab wraps back the
  // other way. The button is no stop on the round.
  const Step steps[] = {{KMOD_NONE, "E-mail"}, {KMOD_NONE, "Password"}, {KMOD_NONE, "Name"},
                        {KMOD_NONE, "E-mail"}, {KMOD_LSHIFT, "Name"},   {KMOD_LSHIFT, "Password"}};
  for (const auto& step : steps) {
    key(SDLK_TAB, step.mod);
    window->step();
    EXPECT_EQ(host.focusedField(), host.findText(step.focused)) << step.focused;
  }
  EXPECT_EQ(host.tree().keyboardHeight(), 0);
  EXPECT_EQ(host.findText("Sign In")->drawnFrame(), button) << "the button stays where it was";
}

// A storyboard form of two fields, and a hidden one Tab never reaches, under a declarative field.
struct StoryboardFields : uikit::ViewRepresentable<StoryboardFields> {
  // Shared with the test, which reaches the fields through it once the view has made them.
  std::shared_ptr<std::vector<std::shared_ptr<uikit::TextField>>> fields;
  std::shared_ptr<uikit::View> makeUIView(Context&) const {
    auto root = uikit::make<uikit::View>(Rect{{0, 0}, {300, 150}});
    for (int i = 0; i < 3; ++i) {
      auto field = uikit::make<uikit::TextField>(Rect{{0, 50.0 * i}, {300, 44}});
      field->setPlaceholder("Line " + std::to_string(i + 1));
      field->setHidden(i == 1);
      root->addSubview(field);
      fields->push_back(field);
    }
    return root;
  }
  // Nothing in these fields comes from declarative state, so an update has nothing to pass on.
  void updateUIView(uikit::View&, Context&) const {}
};

struct MixedForm : View<MixedForm> {
  std::shared_ptr<std::vector<std::shared_ptr<uikit::TextField>>> fields;
  State<std::string> name{""};
  State<std::string> note{""};
  AnyView body() const {
    return VStack({TextField("Name", name.binding()).frame(300, 44),
                   AnyView(StoryboardFields{.fields = fields}).frame(300, 150),
                   TextField("Note", note.binding()).frame(300, 44)});
  }
};

TEST_F(WindowHostTest, TabVisitsTheStoryboardFieldsInDrawingOrder) {
  auto fields = std::make_shared<std::vector<std::shared_ptr<uikit::TextField>>>();
  auto window = openWindow(MixedForm{.fields = fields});
  TestHost& host = window->host();
  ASSERT_EQ(fields->size(), 3u);
  uikit::TextField* line1 = (*fields)[0].get();
  uikit::TextField* line3 = (*fields)[2].get();
  // Exactly one of the two targets is set in a step; the other is null and tells the check which
  // kind of focus to expect.
  struct Step {
    Uint16 mod;
    const char* declarative;
    uikit::TextField* imperative;
  };
  const Step steps[] = {{KMOD_NONE, "Name", nullptr},  {KMOD_NONE, nullptr, line1},   {KMOD_NONE, nullptr, line3},
                        {KMOD_NONE, "Note", nullptr},  {KMOD_LSHIFT, nullptr, line3}, {KMOD_LSHIFT, nullptr, line1},
                        {KMOD_LSHIFT, "Name", nullptr}};
  for (const auto& step : steps) {
    key(SDLK_TAB, step.mod);
    window->step();
    const std::string at = step.declarative ? step.declarative : step.imperative->placeholder();
    if (step.declarative) {
      EXPECT_EQ(host.focusedField(), host.findText(step.declarative)) << at;
      // The declarative fields and the storyboard ones keep their focus in different places.
      // Taking one has to clear the other, or typed keys would have two receivers.
      EXPECT_EQ(uikit::firstResponder(), nullptr) << at << ": one input has the focus";
    } else {
      EXPECT_EQ(host.focusedField(), nullptr) << at;
      EXPECT_EQ(uikit::firstResponder(), step.imperative) << at;
    }
  }
  // Typed keys go to the storyboard field Tab reached.
  key(SDLK_TAB);
  text("ok");
  window->step();
  EXPECT_EQ(line1->text(), "ok");
}

TEST_F(WindowHostTest, AClickInAFieldPutsTheCaretThere) {
  auto window = openWindow(Form{});
  // Measured while the field shows its placeholder and used for the later clicks too, which relies
  // on the frame staying put as text is typed.
  const Rect field = window->host().findText("Name")->drawnFrame();
  click(field.center());
  text("hello");
  window->step();
  // Where each click lands, and what is typed there.
  struct Step {
    const char* name;
    std::string before;
    std::string typed;
    std::string after;
  };
  const Step steps[] = {
      {"just left of the text", "", "[", "[hello"},
      {"between two characters", "[he", "-", "[he-llo"},
      {"past the end", "[he-llo", "]", "[he-llo]"},
  };
  for (const auto& step : steps) {
    const Font font = Font::body();
    // An empty text before means a click 1 point inside the left edge, and the full text one 2
    // points from the right edge. Otherwise the width of the text before is measured and 1 added,
    // which lands just past "[he" and closer to that gap than to the next. The measuring uses the
    // body font, so the field has to be drawn in it as well.
    const double x = step.before.empty()        ? field.minX() + 1
                     : step.before == "[he-llo" ? field.maxX() - 2
                                                : field.minX() + platform::ui::textWidth(step.before, font) + 1;
    click({x, field.center().y});
    text(step.typed.c_str());
    window->step();
    EXPECT_NE(window->host().findText("name [" + step.after + "]"), nullptr) << step.name << "\n"
                                                                             << window->host().dump();
  }
}

TEST_F(WindowHostTest, EditingKeysWorkInTheFieldThroughTheDesktopClipboard) {
  auto window = openWindow(Form{});
  const Point field = window->host().findText("Name")->frame().center();
  click(field);
  // Emptied first, so that "he" at the end can have come from the cut alone.
  SDL_SetClipboardText("");
  text("hello");
  // From "hello", two steps left put the caret after "hel". Backspace takes one l and Delete the
  // other, which leaves "heo" with the caret after "he". Shift+Home selects that, the cut leaves
  // "o", and End, paste and "!" make "ohe!".
  for (SDL_Keycode code : {SDLK_LEFT, SDLK_LEFT, SDLK_BACKSPACE, SDLK_DELETE}) key(code);
  key(SDLK_HOME, KMOD_LSHIFT);
  key(SDLK_x, KMOD_LCTRL);
  key(SDLK_END);
  key(SDLK_v, KMOD_LCTRL);
  text("!");
  window->step();
  EXPECT_NE(window->host().findText("name [ohe!]"), nullptr) << window->host().dump();
  char* clipboard = SDL_GetClipboardText();
  EXPECT_STREQ(clipboard, "he");
  // SDL hands out a copy of the clipboard that the caller has to free.
  SDL_free(clipboard);
}

TEST_F(WindowHostTest, WhatASecureFieldHoldsIsNotCopied) {
  auto window = openWindow(SignInForm{});
  // The first Tab reaches the e-mail field, the second the password.
  key(SDLK_TAB);
  key(SDLK_TAB);
  text("secret");
  // Set after the typing, so any copy or cut would overwrite it. The field's text is checked as
  // well, since a cut that spared the clipboard but removed the text would be just as wrong.
  SDL_SetClipboardText("before");
  key(SDLK_a, KMOD_LCTRL);
  key(SDLK_c, KMOD_LCTRL);
  key(SDLK_x, KMOD_LCTRL);
  window->step();
  char* clipboard = SDL_GetClipboardText();
  EXPECT_STREQ(clipboard, "before");
  SDL_free(clipboard);
  EXPECT_NE(window->host().findText("secret"), nullptr) << "nothing was cut";
}

// Offers one of each thing that can lie over a page. The buttons open them, and what is picked is
// written to "chosen", so a test can tell which button answered and not just that something
// closed.
struct Closable : View<Closable> {
  bool sheetRefusesClose = false;
  State<bool> sheet{false};
  State<bool> cancelAlert{false};
  State<bool> plainAlert{false};
  State<bool> swappedAlert{false};
  State<bool> card{false};
  State<std::string> chosen{""};
  AnyView body() const {
    auto c = chosen;
    // A card of the app's own drawing over a cover, as its two-button alerts are.
    auto shownCard = card;
    // The card has no alert behind it: its buttons clear the cover's state themselves. The cancel
    // shortcut on "Not now" is what marks it as the way out.
    auto cardView = [c, shownCard] {
      return AnyView(VStack({Text("Log out?"),
                             AnyView(Button("Not now",
                                            [c, shownCard] {
                                              c.set("not now");
                                              shownCard.set(false);
                                            }))
                                 .keyboardShortcut(KeyboardShortcut::CancelAction),
                             Button("Yes", [c, shownCard] {
                               c.set("yes");
                               shownCard.set(false);
                             })}));
    };
    return VStack({Text("chosen [" + *chosen + "]"), Button("Sheet", [s = sheet] { s.set(true); }),
                   Button("Cancel alert", [a = cancelAlert] { a.set(true); }),
                   Button("Plain alert", [a = plainAlert] { a.set(true); }),
                   Button("Swapped alert", [a = swappedAlert] { a.set(true); }),
                   Button("Card", [a = card] { a.set(true); })})
        .sheet(
            sheet.binding(), [] { return AnyView(Text("In the sheet")); },
            SheetOptions{.interactiveDismissDisabled = sheetRefusesClose})
        .alert("Leave?", cancelAlert.binding(),
               {AlertButton{"Leave", ButtonRole::Destructive, [c] { c.set("leave"); }},
                AlertButton{"Stay", ButtonRole::Cancel, [c] { c.set("stay"); }}})
        .alert("Saved", plainAlert.binding(), {AlertButton{"OK", ButtonRole::Default, [c] { c.set("ok"); }}})
        // The confirmation has the cancel role and the button that does nothing is called "Cancel".
        .alert("Start again?", swappedAlert.binding(),
               {AlertButton{"Confirm", ButtonRole::Cancel, [c] { c.set("confirm"); }},
                AlertButton{"Cancel", ButtonRole::Default, {}}})
        .fullScreenCover(card.binding(), cardView, CoverOptions{.clearBackground = true});
  }
};

TEST_F(WindowHostTest, EscapeClosesWhatMayBeClosed) {
  struct Case {
    const char* name;
    bool sheetRefusesClose;
    const char* open;
    const char* shown;
    bool closes;
    const char* chosen;
  };
  // An empty "chosen []" means that no button with an effect ran. For the swapped alert this shows
  // that its "Cancel" was pressed: going by role would have run the confirmation and given "chosen
  // [confirm]".
  const Case cases[] = {
      {"a sheet", false, "Sheet", "In the sheet", true, "chosen []"},
      {"a sheet that refuses a swipe", true, "Sheet", "In the sheet", false, "chosen []"},
      {"an alert, by its cancel button", false, "Cancel alert", "Leave?", true, "chosen [stay]"},
      {"an alert of one button, by that button", false, "Plain alert", "Saved", true, "chosen [ok]"},
      {"an alert whose confirmation has the cancel role, by its Cancel", false, "Swapped alert", "Start again?", true,
       "chosen []"},
      {"a card of the app's own, by its cancel button", false, "Card", "Log out?", true, "chosen [not now]"},
  };
  for (const auto& c : cases) {
    Closable view;
    view.sheetRefusesClose = c.sheetRefusesClose;
    auto window = openWindow(AnyView(view));
    ASSERT_TRUE(window->host().tapText(c.open)) << c.name;
    ASSERT_NE(window->host().findText(c.shown), nullptr) << c.name;
    key(SDLK_ESCAPE);
    window->step();
    // True on both sides if the thing closed as expected, false on both if it stayed as expected.
    EXPECT_EQ(window->host().findText(c.shown) == nullptr, c.closes) << c.name;
    EXPECT_NE(window->host().findText(c.chosen), nullptr) << c.name;
  }
}

// Return answers an alert of one button with it, and no other alert; nothing under an alert hears it.
TEST_F(WindowHostTest, ReturnAnswersAnAlertOfOneButton) {
  struct Case {
    const char* name;
    const char* open;
    const char* shown;
    bool closes;
    const char* chosen;
  };
  // With two buttons Return has no single answer, so the alert has to stay open and nothing may be
  // chosen.
  const Case cases[] = {
      {"an alert of one button", "Plain alert", "Saved", true, "chosen [ok]"},
      {"an alert of two", "Cancel alert", "Leave?", false, "chosen []"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto window = openWindow(Closable{});
    ASSERT_TRUE(window->host().tapText(c.open));
    key(SDLK_RETURN);
    window->step();
    EXPECT_EQ(window->host().findText(c.shown) == nullptr, c.closes);
    EXPECT_NE(window->host().findText(c.chosen), nullptr);
  }
}

// A chat's input: a field that grows with its lines, between a text and a button.
struct Message : View<Message> {
  // The field's text can grow up to five lines, and the grey background and the text below have to
  // move with it.
  State<std::string> typed{""};
  AnyView body() const {
    return VStack({.spacing = 8}, {Text("Above"),
                                   AnyView(TextField("Message", typed.binding(), Axis::Vertical))
                                       .lineLimit(5)
                                       .frame(160, std::nullopt)
                                       .padding(8)
                                       .background(Color::rgb(0.93, 0.93, 0.93)),
                                   Text("Below")});
  }
};

// The largest difference of a colour channel between the window's pixels and a fresh drawing of what it shows.
int worstAgainstFresh(WindowHost& window) {
  // Draws at scale 1, so this works just for windows opened at that scale. The size of the fresh
  // drawing also sets how much of the window is read.
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> fresh(CairoPainter().render(window.frameList(), 1),
                                                                           cairo_surface_destroy);
  SDL_Surface* shown = SDL_GetWindowSurface(window.window());
  const int width = cairo_image_surface_get_width(fresh.get()), height = cairo_image_surface_get_height(fresh.get());
  std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
  SDL_ConvertPixels(width, height, shown->format->format, shown->pixels, shown->pitch, SDL_PIXELFORMAT_ARGB8888,
                    pixels.data(), width * 4);
  int worst = 0;
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(fresh.get()) +
                                                             y * cairo_image_surface_get_stride(fresh.get()));
    // The shifts 0, 8 and 16 visit blue, green and red; alpha, in the top byte, is left out.
    for (int x = 0; x < width; ++x)
      for (int shift = 0; shift < 24; shift += 8)
        worst = std::max(worst,
                         std::abs(int((row[x] >> shift) & 0xff) -
                                  int((pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] >> shift) & 0xff)));
  }
  return worst;
}

TEST_F(WindowHostTest, AFieldThatWrapsShowsEveryKeyWithTheCaretOnItsLastLine) {
  auto window = openWindow(Message{});
  const Point field = window->host().findText("Message")->drawnFrame().center();
  click(field);
  window->step();
  const std::string words = "one two three four five six seven eight nine ten";
  for (std::size_t i = 0; i < words.size(); ++i) {
    // Sends one byte at a time, which works because the words are plain ASCII.
    text(words.substr(i, 1).c_str());
    window->step();
    // Checked after each key, since a wrap in the middle of a word moves pixels that a partial
    // redraw could miss. A check at the end alone could find them painted over.
    ASSERT_EQ(worstAgainstFresh(*window), 0) << "after \"" << words.substr(0, i + 1) << "\"";
  }
  const Rect box = window->host().findText(words)->drawnFrame();
  const double line = lineHeight(Font::body());
  ASSERT_GE(box.height(), 3 * line) << "the words take three lines";
  // The caret's pixels: in the field, bright blue.
  int top = -1, bottom = -1;
  // Looks 2 pixels beyond the sides, as a caret at the edge of the text may stand just outside the
  // box.
  for (int y = int(box.minY()); y < int(box.maxY()); ++y)
    for (int x = int(box.minX()) - 2; x < int(box.maxX()) + 2; ++x) {
      const std::uint32_t p = pixel(*window, x, y);
      // Little red, strong blue and some green: the grey behind the field has too much red, and
      // black text too little blue.
      if (((p >> 16) & 0xff) < 60 && (p & 0xff) > 200 && ((p >> 8) & 0xff) > 80) {
        if (top < 0) top = y;
        bottom = y;
      }
    }
  ASSERT_GE(top, 0) << "a caret is drawn";
  // The third line starts two line heights below the top of the box; 2 points of slack allow for a
  // caret a little taller than its line.
  EXPECT_GE(top, box.minY() + 2 * line - 2) << "on the third line";
  EXPECT_LE(bottom, box.maxY() + 1);
}

// A details page: the name is stored when its field lets go of the focus, and "Save" closes with what was stored.
struct Details : View<Details> {
  // Typing changes the name alone. The stored value follows when the focus leaves the field, and
  // "Save" reads the stored value, so it closes with the old name unless the editing ended first.
  State<std::string> name{"Ann"};
  FocusState<bool> editing{false};
  State<std::string> stored{"Ann"};
  State<std::string> closed{"-"};
  AnyView body() const {
    auto n = name;
    auto s = stored;
    auto c = closed;
    return VStack({AnyView(TextField("Name", name.binding()))
                       .focused(editing.binding())
                       .onChange(editing.get(), std::function<void(const bool&)>([n, s](const bool& on) {
                                   if (!on) s.set(n.get());
                                 }))
                       .frame(300, 44),
                   Button("Save", [s, c] { c.set(s.get()); }), Text("stored [" + *stored + "]"),
                   Text("closed with [" + *closed + "]")});
  }
};

TEST_F(WindowHostTest, AClickOnAButtonEndsTheEditingBeforeTheButtonActs) {
  struct Case {
    const char* name;
    bool resignsOnTouchOutside;  // the app's keyboard manager lets the field go as a touch begins
    const char* clicked;
    const char* stored;
    const char* closed;
    bool stillEditing;
  };
  // The two button cases have to end alike whether the focus goes as the touch begins or because
  // of the button. A click on a text that does nothing leaves the field focused, so nothing is
  // stored yet.
  const Case cases[] = {
      {"a button", false, "Save", "stored [Ann Lee]", "closed with [Ann Lee]", false},
      {"a button, the field let go as the touch began", true, "Save", "stored [Ann Lee]", "closed with [Ann Lee]",
       false},
      {"a text that does nothing", false, "closed with [-]", "stored [Ann]", "closed with [-]", true},
  };
  auto& keyboard = uikit::KeyboardManager::shared();
  // The keyboard manager is shared by the whole process, so its setting is kept here and put back
  // after the last case.
  const bool resigned = keyboard.resignOnTouchOutside();
  for (const auto& c : cases) {
    keyboard.setResignOnTouchOutside(c.resignsOnTouchOutside);
    auto window = openWindow(Details{});
    const Point field = window->host().findText("Ann")->drawnFrame().center();
    click(field);
    // The click may land inside "Ann"; End makes sure that " Lee" goes after it.
    key(SDLK_END);
    text(" Lee");
    window->step();
    const Point target = window->host().findText(c.clicked)->drawnFrame().center();
    // Press and release reach the host in the same step, so the stored name has to be up to date
    // within that one step.
    click(target);
    window->step();
    EXPECT_NE(window->host().findText(c.stored), nullptr) << c.name << "\n" << window->host().dump();
    EXPECT_NE(window->host().findText(c.closed), nullptr) << c.name;
    EXPECT_EQ(window->host().focusedField() != nullptr, c.stillEditing) << c.name;
  }
  keyboard.setResignOnTouchOutside(resigned);
}

// A sign-in form: Return in the email field goes on to the password (its own submit action); in the password
// field, which has none, it presses the default button. A chat's input sends the same way.
struct SignIn : View<SignIn> {
  enum class Field { email, password };
  State<std::string> email{""};
  State<std::string> password{""};
  // An empty optional means that neither field has the focus. Setting a value moves the focus to
  // the field bound to it.
  FocusState<std::optional<Field>> focus{std::nullopt};
  State<std::string> sent{"-"};
  AnyView body() const {
    auto f = focus;
    auto e = email;
    auto p = password;
    auto s = sent;
    return VStack(
        {AnyView(TextField("Email", email.binding()))
             .focused(focus.equals(Field::email))
             .onSubmit([f] { f.set(Field::password); })
             .frame(300, 44),
         AnyView(SecureField("Password", password.binding())).focused(focus.equals(Field::password)).frame(300, 44),
         AnyView(Button("Sign In", [e, p, s] { s.set(e.get() + "/" + p.get()); }))
             .keyboardShortcut(KeyboardShortcut::DefaultAction),
         Text("sent [" + *sent + "]")});
  }
};

TEST_F(WindowHostTest, ReturnRunsTheFieldsOwnSubmitElseTheDefaultButton) {
  auto window = openWindow(SignIn{});
  const Point email = window->host().findText("Email")->drawnFrame().center();
  click(email);
  // These events wait in the queue and are handled in order by one step, so Return already finds
  // the whole address.
  text("ann@example.com");
  key(SDLK_RETURN);
  window->step();
  EXPECT_NE(window->host().findText("sent [-]"), nullptr) << "the email field's own action moves on";
  // No click comes before this: the text reaches the password field just because the email field's
  // submit action moved the focus there.
  text("secret");
  key(SDLK_RETURN);
  window->step();
  EXPECT_NE(window->host().findText("sent [ann@example.com/secret]"), nullptr) << window->host().dump();
}

// A note of several lines: Return starts a new line where no button answers it; with a default button (a chat's
// send) Return presses it.
struct Note : View<Note> {
  bool withSend = false;
  // Chooses the control as well: Vertical gives a text field that grows, the other value a text
  // editor.
  Axis axis = Axis::Vertical;
  State<std::string> note{""};
  State<std::string> sent{"-"};
  AnyView body() const {
    auto n = note;
    auto s = sent;
    // Found by its identifier, as the test needs the same handle for either control.
    std::vector<AnyView> rows = {
        AnyView(axis == Axis::Vertical ? TextField("Note", note.binding(), Axis::Vertical) : TextEditor(note.binding()))
            .frame(300, 120)
            .accessibilityIdentifier("note"),
        Text("note [" + *note + "]"), Text("sent [" + *sent + "]")};
    if (withSend)
      rows.push_back(
          AnyView(Button("Send", [n, s] { s.set(n.get()); })).keyboardShortcut(KeyboardShortcut::DefaultAction));
    return VStack(std::move(rows));
  }
};

// Shift+Return always starts a new line there; a button pressed by Return leaves the field its focus, also where
// the app lets a field go at a touch outside it (a key is no touch), so the next line goes in too.
TEST_F(WindowHostTest, ReturnInATextOfSeveralLinesStartsANewLineUnlessAButtonAnswersIt) {
  struct Case {
    const char* name;
    bool withSend;
    Axis axis;
    Uint16 mod;
    const char* note;
    const char* sent;
  };
  auto& keyboard = uikit::KeyboardManager::shared();
  const bool resigned = keyboard.resignOnTouchOutside();
  // Switched on for all the cases, so that a button pressed by Return would cost the field its
  // focus if the host treated the key as a touch.
  keyboard.setResignOnTouchOutside(true);
  for (const Case& c :
       {Case{"a growing field", false, Axis::Vertical, KMOD_NONE, "note [ring twice\nthanks]", "sent [-]"},
        Case{"an editor", false, Axis::Horizontal, KMOD_NONE, "note [ring twice\nthanks]", "sent [-]"},
        Case{"a chat's input", true, Axis::Vertical, KMOD_NONE, "note [ring twicethanks]", "sent [ring twice]"},
        Case{"a chat's input, Shift+Return", true, Axis::Vertical, KMOD_LSHIFT, "note [ring twice\nthanks]",
             "sent [-]"}}) {
    auto window = openWindow(Note{.withSend = c.withSend, .axis = c.axis});
    const Point at = window->host().findIdentifier("note")->drawnFrame().center();
    click(at);
    text("ring twice");
    key(SDLK_RETURN, c.mod);
    window->step();
    // Typed without another click. In the chat case "ring twicethanks" shows two things at once:
    // Return added no line break, and the field kept the focus after the button ran.
    text("thanks");
    window->step();
    EXPECT_NE(window->host().findText(c.note), nullptr) << c.name << "\n" << window->host().dump();
    EXPECT_NE(window->host().findText(c.sent), nullptr) << c.name;
  }
  keyboard.setResignOnTouchOutside(resigned);
}

// A postcode page whose Return moves on to a home page pushed over it.
struct PostcodeThenHome : View<PostcodeThenHome> {
  State<std::string> postcode{""};
  State<std::vector<int>> path{};
  AnyView body() const {
    // Setting the path to {1} pushes one page. The builder ignores the number, so any single value
    // would do.
    auto p = path;
    AnyView page = VStack({AnyView(TextField("Postcode", postcode.binding()))
                               .onSubmit([p] { p.set({1}); })
                               .frame(300, 44)
                               .background(Color::rgb(0.93, 0.93, 0.93)),
                           Spacer()});
    return NavigationStack<int>(path.binding(), page, [](const int&) {
      // The endless width, the spacer and the white background make this page cover the one below,
      // including the place of its field.
      return AnyView(VStack({Text("Home"), Spacer()}).frame({.maxWidth = kInfinity}).background(colors::white));
    });
  }
};

// The field of a page another covers lets the focus go: no caret stays drawn over the page on top.
TEST_F(WindowHostTest, NoCaretStaysOverThePageThatCoversItsField) {
  auto window = openWindow(PostcodeThenHome{});
  // Taken before the push, as the same area is searched again when the home page lies over it.
  const Rect field = window->host().findText("Postcode")->drawnFrame();
  click(field.center());
  text("YB1 2AB");
  window->step();
  auto caretPixels = [&] {
    int count = 0;
    for (int y = int(field.minY()); y < int(field.maxY()); ++y)
      for (int x = int(field.minX()); x < int(field.maxX()); ++x) {
        const std::uint32_t p = pixel(*window, x, y);
        // The same test for the caret's blue as in the wrapping field: little red, strong blue,
        // some green.
        if (((p >> 16) & 0xff) < 60 && (p & 0xff) > 200 && ((p >> 8) & 0xff) > 80) ++count;
      }
    return count;
  };
  // Without this a count of 0 at the end would prove nothing, as the caret might not have been
  // seen in the first place.
  ASSERT_GT(caretPixels(), 0) << "the caret shows while the field is edited";
  key(SDLK_RETURN);
  window->step();
  ASSERT_NE(window->host().findText("Home"), nullptr);
  EXPECT_EQ(window->host().focusedField(), nullptr);
  EXPECT_EQ(caretPixels(), 0) << "no caret over the home page";
  // Goes beyond the caret: nothing else of the covered page may be left in the window either.
  EXPECT_EQ(worstAgainstFresh(*window), 0);
}

TEST_F(WindowHostTest, RedrawsOnlyWhenTheTreeChanged) {
  auto window = openWindow(Counter{});
  const int before = window->framesPresented();
  // Two idle steps, with no event and no change of state, must not present a frame.
  window->step();
  window->step();
  EXPECT_EQ(window->framesPresented(), before);
  const Point centre = window->host().findIdentifier("button")->frame().center();
  click(centre);
  window->step();
  // The press and the release are handled in one step and lead to a single new frame, not one for
  // each event.
  EXPECT_EQ(window->framesPresented(), before + 1);
}

TEST_F(WindowHostTest, ClosingEndsTheLoop) {
  auto window = openWindow(Counter{});
  EXPECT_TRUE(window->step());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Queued before run() starts: the loop ends when it meets this event, and without it the call
  // would keep waiting.
  push(quit);
  window->run();
  // Once closed, the window stays closed: step() gives false where it gave true before.
  EXPECT_FALSE(window->step());
}

}  // namespace render_window_tests
}  // namespace platform::ui
