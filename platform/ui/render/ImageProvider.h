#pragma once

#include <memory>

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

// Decodes inline bytes and knows no names.
class BytesImageProvider : public ImageProvider {
public:
  std::shared_ptr<const ImageData> image(const ImageSource& source) const override;
};

}  // namespace platform::ui
