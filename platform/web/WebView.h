#pragma once

#include <memory>
#include <string>

#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/Binding.h"
#include "platform/ui/state/StateObject.h"
#include "platform/web/WebPage.h"

namespace platform::web {

struct WebViewOptions {
  WebNavigationPolicy policy;
  // Off: the page is only shown (no links, no scrolling).
  bool interactionEnabled = true;
  WebPage::OutsideOpener openOutside{};
};

// A web page inside the app: `urlString` loaded when the view comes (through the navigation policy), or
// `htmlString` shown on every update when it is not empty. `isLoading` is set when a load starts and cleared
// when it ends, however it ends; a failed load shows its message in place of the page. Links inside the page
// are taps on their text; where they go is the policy's choice.
struct WebView : ui::View<WebView> {
  std::string urlString;
  std::string htmlString;
  ui::Binding<bool> isLoading;
  WebViewOptions options;
  ui::StateObject<WebPage> page;

  WebView(std::string urlString, std::string htmlString, ui::Binding<bool> isLoading, WebViewOptions options);

  ui::AnyView body() const;
};

// The laid-out document as a view: as wide as offered, as high as the page, each link a tappable area named by
// its text. `onLink` is told the address of a tapped link; without it links are not tappable.
ui::AnyView HtmlDocumentView(std::shared_ptr<HtmlDocument> document, std::function<void(const std::string&)> onLink);

}  // namespace platform::web
