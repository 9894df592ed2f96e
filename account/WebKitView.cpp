/*
 * Shows a web page below a bar with a back button and a greeting. The page view and this screen
 * share isLoading through a binding, and its value decides whether the loading overlay is drawn.
 */
#include "account/WebKitView.h"

#include "account/AccountForms.h"
#include "network/AppConstants.h"
#include "network/ProductWebSite.h"
#include "network/StoredValues.h"
#include "platform/web/WebView.h"
#include "ui/Buttons.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

std::string WebKitView::greeting() {
  auto user = StoredValues::userData();
  return "Hi " + (user ? user->firstName : std::string());
}

platform::web::WebNavigationPolicy WebKitView::navigationPolicy() {
  // The web view gets this list as its policy, so a further site that must open inside the app has
  // to be added here.
  return platform::web::WebNavigationPolicy{{ProductWebSite::url(), AppConstants::serviceRoot()}};
}

AnyView WebKitView::body() const {
  // Captures the presentation value, not the view, because the button is pressed after body has
  // returned.
  auto close = [presentation = presentationMode.get()] { presentation.dismiss(); };
  AnyView header = HStack({AnyView(RoundedButton{.imageName = {"ic_back"},
                                                 .backgroundColor = theme::backgroundColor(),
                                                 .size = 42,
                                                 .buttonPressed = close})
                               .accessibilityIdentifier("webPage.back"),
                           Spacer(),
                           AnyView(TextX{.text = greeting(),
                                         .textColor = theme::textColor(),
                                         .alignment = TextAlignment::Leading,
                                         .font = theme::regular(16)})
                               .padding(Vertical, 8)
                               .padding(Horizontal, 20)
                               .overlay(RoundedRectangle(8, CornerStyle::Continuous).stroke(colors::black, 1))
                               .accessibilityIdentifier("webPage.greeting")})
                       .padding(Horizontal, 10);
  AnyView page = AnyView(platform::web::WebView(url.get(), "", isLoading.binding(),
                                                platform::web::WebViewOptions{.policy = navigationPolicy()}))
                     .accessibilityIdentifier("webPage.page");
  // Later layers are drawn on top, so the overlay has to follow the page to cover it.
  std::vector<AnyView> layers{VStack({header, page})};
  if (isLoading.get()) layers.push_back(AccountProgressOverlay());
  // With the system back button hidden, the header's button is the way out that this screen draws.
  return ZStack(std::move(layers)).navigationBarBackButtonHidden(true).accessibilityIdentifier("WebKitView");
}

}  // namespace yumbora
