#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "platform/ui/render/DisplayList.h"
#include "platform/ui/render/ImageData.h"

namespace platform::ui {

// Where the painter gets the pictures an image command names. Null means nothing is drawn.
class ImageProvider {
public:
  virtual ~ImageProvider() = default;
  virtual std::shared_ptr<const ImageData> image(const ImageSource& source) const = 0;

  // The provider installed at start-up (the resource catalogue); until then only inline bytes decode.
  static const ImageProvider& current();
  static void install(std::shared_ptr<const ImageProvider> provider);
};

// Decodes inline bytes and knows no names. Bytes that come decoded are drawn as they are; the others are
// decoded when first drawn and kept, the most recently drawn first, within one byte budget for all.
class BytesImageProvider : public ImageProvider {
public:
  static constexpr std::size_t kDecodedByteBudget = 16 * 1024 * 1024;

  std::shared_ptr<const ImageData> image(const ImageSource& source) const override;
  // The bytes' own size in points, from what was decoded or else from their header.
  static std::optional<Size> imageSize(const ImageSource& source);
  // The decoded pictures kept now and the bytes they take (tests).
  static std::size_t keptBytes();
  static void clearKept();
};

}  // namespace platform::ui
