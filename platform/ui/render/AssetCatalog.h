#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/render/DisplayList.h"

namespace platform::ui {

// Where layout learns the size of an image and the value of a named colour. The resource-backed catalogue
// (colours.json, the SVG and raster images) is installed at start-up; until then nothing is known.
class AssetCatalog {
public:
  virtual ~AssetCatalog() = default;
  // The image's own size in points; nothing for an unknown or not yet loaded image.
  virtual std::optional<Size> imageSize(const ImageSource& source) const = 0;
  virtual std::optional<Color> color(const std::string& name) const = 0;

  static const AssetCatalog& current();
  static void install(std::shared_ptr<const AssetCatalog> catalog);
};

// A colour from the catalogue by name; an unknown name gives clear black, keeping the name for dumps.
Color namedColor(const std::string& name);

}  // namespace platform::ui
