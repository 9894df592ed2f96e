#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/InputCaps.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/state/ObservableObject.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/WebNavigationPolicy.h"

namespace platform::web {

// What a web view shows and how it got there: the page's address, its parsed document, whether a load is under
// way, and why the last one failed. Pages are fetched by the URL session and their pictures after them; an
// answer for a page that was left in the meantime is dropped. Every load ends, in a document or in a failure,
// so the loading flag always clears. Make one with make(); it changes on the main queue only.
class WebPage : public ui::ObservableObject, public std::enable_shared_from_this<WebPage> {
public:
  template <class T>
  using Published = ui::Published<T>;

  // Hands an address that leaves the app to the outside opener; the default is ExternalOpener::shared().
  using OutsideOpener = std::function<void(const std::string& address)>;

  static std::shared_ptr<WebPage> make(WebNavigationPolicy policy, OutsideOpener openOutside = {});

  Published<std::string> address{this};
  Published<std::shared_ptr<HtmlDocument>> document{this};
  Published<bool> isLoading{this, false};
  // Why the last load failed; nothing while it did not.
  Published<std::optional<std::string>> failure{this};
  // Counts the pictures that came for the document, so a view lays it out again.
  Published<int> pictureRevision{this, 0};
  // Told each time a load starts (true) and ends (false).
  std::function<void(bool)> loadingChanged;

  // A navigation by address: loads it when the policy allows, hands it to the opener when it leaves the app,
  // and otherwise does nothing. The first page goes the same way.
  NavigationDecision navigate(const std::string& address);
  // Loads the current address again (after a failure, say); nothing when there is none.
  void reload();
  // Shows `html` as the page, its relative links resolved against `baseAddress`.
  void loadHTML(const std::string& html, const std::string& baseAddress = {});

  const WebNavigationPolicy& policy() const { return policy_; }

  // The most a page or a picture may weigh.
  static constexpr std::size_t kLargestPage = yumbora::config::kPageCaps.maximumBytes;

  explicit WebPage(WebNavigationPolicy policy, OutsideOpener openOutside);

private:
  void load(const std::string& address);
  void setLoading(bool loading);
  void finishWith(std::uint64_t generation, std::optional<std::string> html, std::optional<std::string> failure);
  void finishBuilding(std::uint64_t generation, std::uint64_t build, std::shared_ptr<HtmlDocument> built);
  void fetchPicture(std::uint64_t generation, const std::string& address);
  void providePicture(const std::string& address, std::shared_ptr<const ui::ImageData> picture);

  WebNavigationPolicy policy_;
  OutsideOpener openOutside_;
  std::uint64_t generation_ = 0;
  // Counts the documents built; one that ends or runs out of time moves it on, so only the newest counts.
  std::uint64_t build_ = 0;
  foundation::DelayedTask buildDeadline_;
  std::vector<std::pair<std::string, std::shared_ptr<const ui::ImageData>>> earlyPictures_;
};

}  // namespace platform::web
