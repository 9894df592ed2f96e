#include "platform/web/WebPage.h"

#include "config/InputCaps.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/URLSession.h"
#include "platform/services/ExternalOpener.h"
#include "platform/ui/render/ImageData.h"

namespace platform::web {

namespace {

constexpr double kWebPageTimeout = 60;
// The width a page is first laid out at while it is built, before its view offers one: the phone's, which a page
// shown across the screen keeps.
constexpr double kFirstLayoutWidth = 390;

// Pages are built, and their pictures decoded and first drawn, each on a queue of its own: never on the main
// queue nor on the URL session's, which answer everything else.
foundation::DispatchQueue& pageQueue() {
  static auto* queue = new foundation::DispatchQueue("WebPages");
  return *queue;
}
foundation::DispatchQueue& pictureQueue() {
  static auto* queue = new foundation::DispatchQueue("WebPictures");
  return *queue;
}

bool refused(const std::optional<net::HTTPURLResponse>& response) {
  return response && (response->statusCode() < 200 || response->statusCode() > 299);
}

// What a refusing site says about it: the "message" of a JSON answer, or nothing.
std::string siteMessage(const std::optional<net::Bytes>& body) {
  if (!body || body->empty() || body->size() > WebPage::kLargestPage) return {};
  auto parsed = foundation::parseJson(std::string_view(reinterpret_cast<const char*>(body->data()), body->size()),
                                      {.allowFragments = false});
  if (!parsed || !parsed.value->is_object()) return {};
  auto message = parsed.value->find("message");
  if (message == parsed.value->end() || !message->is_string()) return {};
  return message->get<std::string>();
}

// A site's own page about a refusal, as a browser shows it.
bool isHtmlAnswer(const std::optional<net::HTTPURLResponse>& response, const std::optional<net::Bytes>& body) {
  if (!body || body->empty() || body->size() > WebPage::kLargestPage) return false;
  auto type = response->value("Content-Type");
  return type && type->find("html") != std::string::npos;
}

std::string webPageFailure(const std::optional<net::HTTPURLResponse>& response,
                           const std::optional<net::URLError>& error, const std::optional<net::Bytes>& body) {
  if (error && error->code() == net::URLError::Code::dataLengthExceedsMaximum)
    return "The page could not be loaded: it is too large.";
  if (error) return "The page could not be loaded: " + error->localizedDescription();
  if (!response) return "The page could not be loaded: no answer came.";
  if (refused(response)) {
    if (auto message = siteMessage(body); !message.empty()) return message;
    return "The site did not send this page (status " + std::to_string(response->statusCode()) + ").";
  }
  if (body && body->size() > WebPage::kLargestPage) return "The page could not be loaded: it is too large.";
  return {};
}

}  // namespace

std::shared_ptr<WebPage> WebPage::make(WebNavigationPolicy policy, OutsideOpener openOutside) {
  return std::make_shared<WebPage>(std::move(policy), std::move(openOutside));
}

WebPage::WebPage(WebNavigationPolicy policy, OutsideOpener openOutside)
    : policy_(std::move(policy)), openOutside_(std::move(openOutside)) {
  if (!openOutside_)
    openOutside_ = [](const std::string& address) { services::ExternalOpener::shared().open(address); };
}

NavigationDecision WebPage::navigate(const std::string& target) {
  auto decision = policy_.decide(target);
  switch (decision) {
    case NavigationDecision::Load:
      load(target);
      break;
    case NavigationDecision::OpenOutside:
      openOutside_(target);
      break;
    case NavigationDecision::Refuse:
      foundation::logLine("Web page: refused to open " + target);
      break;
  }
  // A first page that does not load here ends its load at once, so nothing waits for it.
  if (decision != NavigationDecision::Load && !document.get()) setLoading(false);
  return decision;
}

void WebPage::reload() {
  if (!address.get().empty()) load(address.get());
}

void WebPage::loadHTML(const std::string& html, const std::string& baseAddress) {
  ++generation_;
  earlyPictures_.clear();
  address = baseAddress;
  failure = std::nullopt;
  setLoading(true);
  finishWith(generation_, html, std::nullopt);
}

void WebPage::setLoading(bool loading) {
  if (isLoading.get() != loading) isLoading = loading;
  if (loadingChanged) loadingChanged(loading);
}

void WebPage::load(const std::string& target) {
  auto generation = ++generation_;
  earlyPictures_.clear();
  address = target;
  failure = std::nullopt;
  setLoading(true);
  net::URLRequest request(target, net::CachePolicy::useProtocolCachePolicy, kWebPageTimeout);
  request.setValue("text/html", "Accept");
  request.setMaximumBodyBytes(kLargestPage);
  std::weak_ptr<WebPage> weak = weak_from_this();
  auto task = net::URLSession::shared().dataTask(
      std::move(request),
      [weak, generation](std::optional<net::Bytes> body, std::optional<net::HTTPURLResponse> response,
                         std::optional<net::URLError> error) {
        std::string problem;
        std::optional<std::string> html;
        if (!error && refused(response) && isHtmlAnswer(response, body))
          html = std::string(body->begin(), body->end());
        else
          problem = webPageFailure(response, error, body);
        if (problem.empty() && !html) html = body ? std::string(body->begin(), body->end()) : std::string();
        foundation::DispatchQueue::main().async([weak, generation, html = std::move(html), problem] {
          if (auto page = weak.lock())
            page->finishWith(generation, html, problem.empty() ? std::nullopt : std::optional<std::string>(problem));
        });
      });
  task->resume();
}

void WebPage::finishWith(std::uint64_t generation, std::optional<std::string> html,
                         std::optional<std::string> problem) {
  if (generation != generation_) return;
  if (problem) {
    document = std::shared_ptr<HtmlDocument>();
    failure = problem;
    setLoading(false);
    return;
  }
  // The page is parsed and its styles matched off the main thread; one not built within the deadline is shown
  // as a page that could not be loaded, and what comes of it later is let go.
  std::weak_ptr<WebPage> weak = weak_from_this();
  const auto build = ++build_;
  pageQueue().async([weak, generation, build, html = std::move(*html), base = address.get()] {
    // Pictures are asked for while the document lays out, which may be in the middle of a redraw: the fetch
    // starts on a later turn of the main queue.
    auto built = std::make_shared<HtmlDocument>(html, base, [weak, generation](const std::string& picture) {
      foundation::DispatchQueue::main().async([weak, generation, picture] {
        if (auto page = weak.lock()) page->fetchPicture(generation, picture);
      });
    });
    if (!built->refusal()) built->layout(kFirstLayoutWidth);
    foundation::DispatchQueue::main().async([weak, generation, build, built] {
      if (auto page = weak.lock()) page->finishBuilding(generation, build, built);
    });
  });
  buildDeadline_.cancel();
  buildDeadline_ =
      foundation::RunLoop::main().postDelayed(yumbora::config::kPageCaps.buildDeadline, [weak, generation, build] {
        auto page = weak.lock();
        if (!page || generation != page->generation_ || build != page->build_) return;
        ++page->build_;
        foundation::logLine("Web page: " + page->address.get() + " was not built in time");
        page->document = std::shared_ptr<HtmlDocument>();
        page->failure = std::string("The page could not be shown: it took too long to lay out.");
        page->setLoading(false);
      });
}

void WebPage::finishBuilding(std::uint64_t generation, std::uint64_t build, std::shared_ptr<HtmlDocument> built) {
  if (generation != generation_ || build != build_) return;
  ++build_;
  buildDeadline_.cancel();
  auto early = std::exchange(earlyPictures_, {});
  if (auto refusal = built->refusal()) {
    foundation::logLine("Web page: " + address.get() + " was not shown: " + *refusal);
    document = std::shared_ptr<HtmlDocument>();
    failure = *refusal;
  } else {
    for (auto& [picture, decoded] : early) built->providePicture(picture, std::move(decoded));
    document = std::move(built);
  }
  setLoading(false);
}

void WebPage::providePicture(const std::string& picture, std::shared_ptr<const ui::ImageData> decoded) {
  // A picture may come before the page it is on is built.
  if (!document.get()) {
    earlyPictures_.emplace_back(picture, std::move(decoded));
    return;
  }
  document.get()->providePicture(picture, std::move(decoded));
  pictureRevision = pictureRevision.get() + 1;
}

void WebPage::fetchPicture(std::uint64_t generation, const std::string& picture) {
  if (generation != generation_) return;
  std::weak_ptr<WebPage> weak = weak_from_this();
  net::URLRequest request(picture, net::CachePolicy::useProtocolCachePolicy, kWebPageTimeout);
  request.setMaximumBodyBytes(kLargestPage);
  auto task = net::URLSession::shared().dataTask(
      std::move(request),
      [weak, generation, picture](std::optional<net::Bytes> body, std::optional<net::HTTPURLResponse> response,
                                  std::optional<net::URLError> error) {
        auto bytes = webPageFailure(response, error, body).empty() && body
                         ? std::make_shared<const net::Bytes>(std::move(*body))
                         : nullptr;
        pictureQueue().async([weak, generation, picture, bytes] {
          std::shared_ptr<const ui::ImageData> decoded = bytes ? ui::ImageData::decode(*bytes) : nullptr;
          // A page's documents may take long to draw: never in the middle of the app's frame. The first
          // raster is drawn here, before the page hears of the picture.
          if (decoded) {
            decoded->prepareRaster(1);
            decoded->rastersInBackground([weak, generation] {
              auto page = weak.lock();
              if (page && generation == page->generation_) page->pictureRevision = page->pictureRevision.get() + 1;
            });
          }
          if (bytes && (!decoded || decoded->refused()))
            foundation::logLine("Web page: the picture " + picture + " is not shown");
          foundation::DispatchQueue::main().async([weak, generation, picture, decoded] {
            auto page = weak.lock();
            if (page && generation == page->generation_) page->providePicture(picture, decoded);
          });
        });
      });
  task->resume();
}

}  // namespace platform::web
