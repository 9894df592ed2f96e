/*
 * Draws a small fixed screen under the loading overlay and compares it with a stored picture, once
 * without a message and once with one. The test parameter chooses the form and also ends the
 * picture's name, so the two drawings are app-loader-plain and app-loader-message. The overlay is
 * added while the screen's views are built, after the title and the panel, so it lies above both.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/UI.h"
#include "platform/ui/assets/ResourceCatalog.h"
#include "platform/ui/host/PngWriter.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/render/ImageProvider.h"
#include "platform/ui/uikit/Label.h"
#include "platform/ui/uikit/Representable.h"
#include "platform/ui/uikit/Screen.h"
#include "tests/ui/ControlDrawing.h"
#include "ui/AppLoaderView.h"

namespace yumbora {
namespace app_loader_reference_test {

using namespace platform::ui;
namespace uikit = platform::ui::uikit;

// An imperative screen with a title and a coloured panel, under the loading overlay.
struct LoadingScreen : uikit::ViewRepresentable<LoadingScreen> {
  std::optional<std::string> message;

  std::shared_ptr<uikit::View> makeUIView(Context&) const {
    auto screen = uikit::make<uikit::View>(uikit::Screen::main().bounds);
    screen->setBackgroundColor(colors::white);
    auto title = uikit::make<uikit::Label>(Rect{{16, 60}, {358, 30}});
    title->setText("Checkout");
    title->setFont(Font::system(24, FontWeight::Bold));
    screen->addSubview(title);
    auto panel = uikit::make<uikit::View>(Rect{{16, 110}, {358, 200}});
    panel->setBackgroundColor(Color::hex(0x4a90d9));
    screen->addSubview(panel);
    AppLoaderView::showLoader(*screen, false, false, message);
    return screen;
  }
  // Nothing to carry over: the message is set before the screen is shown and does not change
  // afterwards.
  void updateUIView(uikit::View&, Context&) const {}
};

class LoaderReference : public yumbora::testing::ReferenceDrawingTest<const char*> {};

TEST_P(LoaderReference, MatchesTheStoredDrawing) {
  const std::string form = GetParam();
  TestHost host(uikit::Screen::main().bounds.size, EdgeInsets{});
  LoadingScreen screen;
  if (form == "message") screen.message = "Placing your order";
  host.show(screen);
  // Scale 1 replaces the helper's default of 2, so the stored pictures have to be written at scale
  // 1 too.
  yumbora::testing::expectControlDrawingMatches(host, "app-loader-" + form, 1);
}

INSTANTIATE_TEST_SUITE_P(Forms, LoaderReference, ::testing::Values("plain", "message"));

}  // namespace app_loader_reference_test
}  // namespace yumbora
