#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/ui/UI.h"
#include "platform/ui/host/WindowHost.h"

namespace platform::ui {
namespace render_window_tests {

// The window host without a display: SDL's dummy video driver still gives a window surface to draw into.
class WindowHostTest : public ::testing::Test {
protected:
  void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 1); }

  std::unique_ptr<WindowHost> openWindow(AnyView view, double scale = 1) {
    auto window = std::make_unique<WindowHost>(WindowOptions{.scale = scale});
    EXPECT_TRUE(window->open()) << window->error();
    window->show(std::move(view));
    window->step();
    return window;
  }

  static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
  static void mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    push(e);
  }
  static void text(const char* typed) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", typed);
    push(e);
  }
  static void key(SDL_Keycode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = code;
    push(e);
  }
  // The window's pixel at (x, y) as 0xRRGGBB.
  static std::uint32_t pixel(WindowHost& window, int x, int y) {
    SDL_Surface* s = SDL_GetWindowSurface(window.window());
    std::uint32_t value = 0;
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
    EXPECT_EQ(w, int(390 * scale));
    EXPECT_EQ(h, int(844 * scale));
    const int s = int(scale);
    EXPECT_EQ(pixel(*window, 10 * s, 50 * s), 0xff0000u) << scale;
    EXPECT_EQ(pixel(*window, 10 * s, 150 * s), 0x0000ffu) << scale;
    EXPECT_EQ(pixel(*window, 10 * s, 400 * s), 0xffffffu) << scale;
  }
}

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
    mouse(SDL_MOUSEBUTTONUP, int(c.up.x), int(c.up.y));
    window->step();
    EXPECT_NE(window->host().findText(c.taps), nullptr) << c.name << "\n" << window->host().dump();
    EXPECT_NE(window->host().findText(c.dragged), nullptr) << c.name << "\n" << window->host().dump();
  }
}

TEST_F(WindowHostTest, MouseCoordinatesAreScaledToPoints) {
  auto window = openWindow(Counter{}, 3);
  const Point centre = window->host().findIdentifier("button")->frame().center();
  mouse(SDL_MOUSEBUTTONDOWN, int(centre.x * 3), int(centre.y * 3));
  mouse(SDL_MOUSEBUTTONUP, int(centre.x * 3), int(centre.y * 3));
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
  text("ignored");
  window->step();
  EXPECT_NE(window->host().findText("name []"), nullptr) << "no field has focus yet";

  const Point field = window->host().findText("Name")->frame().center();
  mouse(SDL_MOUSEBUTTONDOWN, int(field.x), int(field.y));
  mouse(SDL_MOUSEBUTTONUP, int(field.x), int(field.y));
  text("Zoë");
  text("!");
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

TEST_F(WindowHostTest, RedrawsOnlyWhenTheTreeChanged) {
  auto window = openWindow(Counter{});
  const int before = window->framesPresented();
  window->step();
  window->step();
  EXPECT_EQ(window->framesPresented(), before);
  const Point centre = window->host().findIdentifier("button")->frame().center();
  mouse(SDL_MOUSEBUTTONDOWN, int(centre.x), int(centre.y));
  mouse(SDL_MOUSEBUTTONUP, int(centre.x), int(centre.y));
  window->step();
  EXPECT_EQ(window->framesPresented(), before + 1);
}

TEST_F(WindowHostTest, ClosingEndsTheLoop) {
  auto window = openWindow(Counter{});
  EXPECT_TRUE(window->step());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  window->run();
  EXPECT_FALSE(window->step());
}

}  // namespace render_window_tests
}  // namespace platform::ui
