/*
 * Fills a small placeholder view with a screen's name and an optional detail, and returns it as an
 * `AnyView`.
 */
#include "app/UnavailableScreen.h"

#include "platform/ui/Color.h"
#include "platform/ui/state/EnvironmentObject.h"
#include "platform/ui/views/Controls.h"
#include "platform/ui/views/Stacks.h"
#include "platform/ui/views/Text.h"

namespace yumbora {

using namespace platform::ui;

namespace {

struct UnavailablePage : View<UnavailablePage> {
  std::string screenName;
  std::string detail;
  // Read while the body is built and copied into the button's action, which then needs no
  // reference to the page.
  Environment<DismissAction> dismiss{&EnvironmentValues::dismiss};

  // The frame comes before the background so that the white covers the stretched area, not just
  // the column. The name feeds three places: "Orders" gives the title, "Orders is not available
  // yet" and the identifier "unavailable.Orders".
  AnyView body() const {
    return VStack(
               {.spacing = 16},
               {Spacer(), Text(screenName).font(Font::system(20, FontWeight::Semibold)).foregroundColor(colors::black),
                Text(screenName + kUnavailableSuffix).font(Font::system(15)).foregroundColor(colors::gray),
                If(!detail.empty(), Text(detail).font(Font::system(15)).foregroundColor(colors::gray)),
                Button("Back", [dismiss = dismiss.get()] { dismiss(); }).accessibilityIdentifier("unavailable.back"),
                Spacer()})
        .padding(24)
        .frame(FrameOptions{.maxWidth = kInfinity, .maxHeight = kInfinity})
        .background(colors::white)
        .accessibilityIdentifier("unavailable." + screenName);
  }
};

}  // namespace

AnyView UnavailableScreen(const std::string& screenName, const std::string& detail) {
  UnavailablePage page;
  page.screenName = screenName;
  page.detail = detail;
  return page;
}

}  // namespace yumbora
