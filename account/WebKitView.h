#pragma once

#include <string>

#include "platform/ui/UI.h"
#include "platform/web/WebNavigationPolicy.h"

namespace yumbora {

// One web page inside the app: a back button and a greeting to the signed-in diner above the
// page, and a loading overlay while the page loads. The page may move within the product site and the service;
// other secure addresses leave the app. A page that fails shows why, and the overlay ends, so Back is always
// reachable.
struct WebKitView : platform::ui::View<WebKitView> {
  platform::ui::Environment<platform::ui::PresentationMode> presentationMode{
      &platform::ui::EnvironmentValues::presentationMode};
  platform::ui::State<std::string> url;
  platform::ui::State<bool> isLoading;

  WebKitView(std::string url, bool isLoading) : url(std::move(url)), isLoading(isLoading) {}

  // "Hi " and the stored diner's first name ("Hi " alone when nobody is signed in).
  static std::string greeting();
  // The product site's pages and the service's.
  static platform::web::WebNavigationPolicy navigationPolicy();

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
