#include "platform/web/WebPage.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/Log.h"
#include "platform/net/URLSession.h"
#include "platform/services/ExternalOpener.h"
#include "platform/ui/render/ImageData.h"

namespace platform::web {

namespace {

constexpr double kWebPageTimeout = 60;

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
  } else {
    std::weak_ptr<WebPage> weak = weak_from_this();
    // Pictures are asked for while the document lays out, which may be in the middle of a redraw: the fetch
    // starts on the next turn of the main queue.
    document = std::make_shared<HtmlDocument>(*html, address.get(), [weak](const std::string& picture) {
      foundation::DispatchQueue::main().async([weak, picture] {
        if (auto page = weak.lock()) page->fetchPicture(picture);
      });
    });
  }
  setLoading(false);
}

void WebPage::fetchPicture(const std::string& picture) {
  auto owner = document.get();
  if (!owner) return;
  auto generation = generation_;
  std::weak_ptr<WebPage> weak = weak_from_this();
  net::URLRequest request(picture, net::CachePolicy::useProtocolCachePolicy, kWebPageTimeout);
  request.setMaximumBodyBytes(kLargestPage);
  auto task = net::URLSession::shared().dataTask(
      std::move(request),
      [weak, generation, picture](std::optional<net::Bytes> body, std::optional<net::HTTPURLResponse> response,
                                  std::optional<net::URLError> error) {
        std::shared_ptr<const ui::ImageData> decoded;
        if (webPageFailure(response, error, body).empty() && body) decoded = ui::ImageData::decode(*body);
        // A page's documents may take long to draw: never in the middle of the app's frame. The first
        // raster is drawn here, before the page hears of the picture.
        if (decoded) {
          decoded->prepareRaster(1);
          decoded->rastersInBackground([weak, generation] {
            auto page = weak.lock();
            if (page && generation == page->generation_) page->pictureRevision = page->pictureRevision.get() + 1;
          });
        }
        foundation::DispatchQueue::main().async([weak, generation, picture, decoded] {
          auto page = weak.lock();
          if (!page || generation != page->generation_ || !page->document.get()) return;
          page->document.get()->providePicture(picture, decoded);
          page->pictureRevision = page->pictureRevision.get() + 1;
        });
      });
  task->resume();
}

}  // namespace platform::web
