#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/render/DisplayList.h"

namespace platform::ui {
class ImageData;
}

namespace platform::web {

class HtmlContainer;

// One page parsed and laid out by litehtml, drawn as the UI layer's drawing commands (Pango text, Cairo fills,
// strokes and pictures). Nothing of the page runs: scripts are parsed as elements and never shown or run.
// It may be made and laid out on any thread, then used on another, by one thread at a time; it is drawn on the
// main thread.
class HtmlDocument {
public:
  struct Link {
    std::string href;     // as the page wrote it
    std::string address;  // resolved against the page's address
    std::string text;
    ui::Rect frame;  // in the document's own points, after layout
  };
  // Told the address of each picture the page needs, once per address.
  using PictureRequest = std::function<void(const std::string& address)>;

  // `baseAddress` resolves the page's relative links and pictures.
  HtmlDocument(const std::string& html, std::string baseAddress, PictureRequest requestPicture = {});
  ~HtmlDocument();
  HtmlDocument(const HtmlDocument&) = delete;
  HtmlDocument& operator=(const HtmlDocument&) = delete;

  // Lays the page out for `width` points (again only when the width or a picture changed); its height.
  double layout(double width);
  double height() const { return height_; }
  // Draws the laid-out page with its top-left at `origin`.
  void paint(ui::DisplayList& list, ui::Point origin) const;

  // A picture the page asked for has come (or failed: null); the next layout takes it.
  void providePicture(const std::string& address, std::shared_ptr<const ui::ImageData> picture);

  const std::string& title() const;
  // Why the page is not laid out: what it would cost past the caps. Nothing for a page that is.
  const std::optional<std::string>& refusal() const;
  const std::string& baseAddress() const;
  // The links with an href, in document order, placed by the last layout.
  std::vector<Link> links() const;
  // The text the page shows, blocks separated by new lines (hidden elements left out).
  std::string visibleText() const;

private:
  std::unique_ptr<HtmlContainer> container_;
  double laidOutWidth_ = -1;
  double height_ = 0;
};

}  // namespace platform::web
