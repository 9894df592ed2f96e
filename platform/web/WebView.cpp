/*
 * Turns the state of a WebPage into views: a failure message with a retry button, the laid-out
 * document, or plain white. The document is drawn by a primitive that measures, places and paints
 * an HtmlDocument and lays a clear button over each link. A tap goes back to WebPage::navigate(),
 * and what the page then publishes decides what body() shows next.
 */
#include "platform/web/WebView.h"

#include <cmath>

#include "platform/ui/UI.h"
#include "platform/ui/core/Node.h"
#include "platform/ui/core/Primitive.h"
#include "platform/ui/render/AccentColor.h"

namespace platform::web {

using namespace platform::ui;

namespace {

constexpr double kHtmlFallbackWidth = 390;

class HtmlDocumentPrimitive final : public Primitive {
public:
  // The document must not be null, as it is used unchecked. Without onLink the link list stays
  // empty, so no tappable areas are made.
  HtmlDocumentPrimitive(std::shared_ptr<HtmlDocument> document, std::function<void(const std::string&)> onLink)
      : document_(std::move(document)), onLink_(std::move(onLink)) {
    if (onLink_) links_ = document_->links();
  }
  std::string typeName() const override { return "WebDocument"; }
  std::vector<AnyView> children() const override {
    std::vector<AnyView> areas;
    for (const auto& link : links_) {
      // Copied into locals so that the button's action holds its own values and does not reach
      // back into this primitive.
      auto open = onLink_;
      auto address = link.address;
      areas.push_back(Button(AnyView(colors::clear), [open, address] {
                        open(address);
                      }).accessibilityLabel(link.text.empty() ? link.href : link.text));
    }
    return areas;
  }
  Size sizeThatFits(ProposedSize proposal, Node&) const override {
    // A missing, infinite, zero or negative width cannot be laid out to, so the fallback width
    // stands in.
    double width =
        proposal.width && std::isfinite(*proposal.width) && *proposal.width > 0 ? *proposal.width : kHtmlFallbackWidth;
    return {width, document_->layout(width)};
  }
  void place(Rect bounds, Node& node) const override {
    // The last layout may have been for another proposed width, so the document is laid out at its
    // final width before the link frames are read.
    document_->layout(bounds.width());
    auto placed = document_->links();
    auto children = node.layoutChildren();
    // Areas and links are paired by index, which relies on children() keeping the order of
    // links(); the shorter list ends the loop.
    for (std::size_t i = 0; i < children.size() && i < placed.size(); ++i) {
      // Link frames are relative to the document: one at (10, 40) in a document placed at (0, 100)
      // lands at (10, 140).
      Rect frame{{bounds.minX() + placed[i].frame.minX(), bounds.minY() + placed[i].frame.minY()},
                 placed[i].frame.size};
      children[i]->measure(ProposedSize::of(frame.size));
      children[i]->place(frame);
    }
  }
  void draw(Node& node, DisplayList& list) const override {
    document_->paint(list, node.frame().origin);
    Primitive::draw(node, list);
  }
  bool hitsContent(const Node&) const override { return true; }
  std::string describe(const Node&) const override { return "title=" + document_->title(); }

private:
  std::shared_ptr<HtmlDocument> document_;
  std::function<void(const std::string&)> onLink_;
  std::vector<HtmlDocument::Link> links_;
};

}  // namespace

AnyView HtmlDocumentView(std::shared_ptr<HtmlDocument> document, std::function<void(const std::string&)> onLink) {
  return AnyView(std::make_shared<HtmlDocumentPrimitive>(std::move(document), std::move(onLink)));
}

WebView::WebView(std::string urlString, std::string htmlString, Binding<bool> isLoading, WebViewOptions options)
    : urlString(std::move(urlString)),
      htmlString(std::move(htmlString)),
      isLoading(std::move(isLoading)),
      options(options),
      page([options] { return WebPage::make(options.policy, options.openOutside); }) {}

AnyView WebView::body() const {
  auto model = page.object();
  // Set again on each pass so that the page writes to the current binding. WebPage reports every
  // load start and end, even when its own flag did not change, hence the comparison before
  // setting.
  model->loadingChanged = [flag = isLoading](bool loading) {
    if (flag.get() != loading) flag.set(loading);
  };
  auto url = urlString;
  auto html = htmlString;
  AnyView content;
  // The order matters: a failure hides everything else. Starting a load clears the failure but
  // keeps the document, so the previous page stays visible until the next one is ready.
  if (auto failure = model->failure.get()) {
    std::weak_ptr<WebPage> weak = model;
    AnyView retry =
        Button(Text("Try Again").font(Font::system(17, FontWeight::Semibold)).foregroundColor(accentColor()), [weak] {
          if (auto page = weak.lock()) page->reload();
        }).accessibilityIdentifier("web.retry");
    content = VStack({.spacing = 12},
                     {Text("This page could not be loaded.").font(Font::system(17, FontWeight::Semibold)),
                      Text(*failure).font(Font::system(15)).foregroundColor(colors::grayText), retry, Spacer()})
                  .padding(20)
                  .frame({.maxWidth = kInfinity, .maxHeight = kInfinity, .alignment = alignment::top})
                  .accessibilityIdentifier("web.failure");
  } else if (auto document = model->document.get()) {
    std::function<void(const std::string&)> onLink;
    if (options.interactionEnabled) {
      std::weak_ptr<WebPage> weak = model;
      onLink = [weak](const std::string& address) {
        if (auto page = weak.lock()) page->navigate(address);
      };
    }
    // The id follows the picture count, so a picture that comes after the document, moving it from
    // 0 to 1, gives the view a new identity.
    AnyView shown = HtmlDocumentView(document, onLink)
                        .id(static_cast<long long>(model->pictureRevision.get()))
                        .accessibilityIdentifier("web.document");
    content = options.interactionEnabled ? ScrollView(shown)
                                         // Only what fits is shown: the page is never taller than the view.
                                         : shown
                                               .frame({.minWidth = 0,
                                                       .maxWidth = kInfinity,
                                                       .minHeight = 0,
                                                       .maxHeight = kInfinity,
                                                       .alignment = alignment::topLeading})
                                               .clipped()
                                               .allowsHitTesting(false);
  } else {
    content = AnyView(colors::white);
  }
  return content.background(AnyView(colors::white))
      .onAppear([model, url, html] {
        // HTML wins over the address, which then serves only as its base, and is loaded at each
        // appearance. An address is loaded only when there is no document and no load under way,
        // so coming back to a finished page keeps it, while a failed one is tried again.
        if (!html.empty())
          model->loadHTML(html, url);
        else if (!url.empty() && !model->document.get() && !model->isLoading.get())
          model->navigate(url);
        else if (url.empty() && model->loadingChanged)
          model->loadingChanged(false);  // nothing to load: nothing to wait for
      })
      .onChange(html, std::function<void(const std::string&)>([model, url](const std::string& changed) {
                  // A change to empty text is ignored and leaves the current page in place.
                  if (!changed.empty()) model->loadHTML(changed, url);
                }));
}

}  // namespace platform::web
