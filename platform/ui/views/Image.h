#pragma once

#include <string>

#include "platform/ui/core/AnyView.h"
#include "platform/ui/render/DisplayList.h"

namespace platform::ui {

class Node;

enum class RenderingMode { Original, Template };

// An image from the asset catalogue, a system symbol, a URL or bytes. At its own size unless resizable; a
// resizable image takes the offer (scaledToFit / scaledToFill keep its aspect).
class Image : public ViewModifiers<Image> {
public:
  explicit Image(std::string name) : source_{ImageSource::Kind::Asset, std::move(name), nullptr} {}
  static Image systemName(std::string name);
  static Image url(std::string url);
  // With `decoded`, the bytes' pixels decoded beforehand: drawn and measured without decoding them again.
  static Image bytes(std::shared_ptr<const std::vector<std::uint8_t>> data,
                     std::shared_ptr<const ImageData> decoded = nullptr);

  Image resizable() const;
  Image renderingMode(RenderingMode mode) const;
  AnyView scaledToFit() const { return aspectRatio(std::nullopt, ContentModeOption::Fit); }
  AnyView scaledToFill() const { return aspectRatio(std::nullopt, ContentModeOption::Fill); }

  const ImageSource& source() const { return source_; }
  bool isResizable() const { return resizable_; }
  AnyView makeView() const;

private:
  Image() = default;
  ImageSource source_;
  bool resizable_ = false;
  std::optional<RenderingMode> mode_;
  friend class ImageView;
};

// What an Image node shows, or null for any other node.
const ImageSource* imageSourceOf(const Node& node);

}  // namespace platform::ui
