#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "platform/ui/render/AssetCatalog.h"
#include "platform/ui/render/ImageProvider.h"

namespace platform::ui {

// The app's resources: named colours from `<folder>/colors.json` ({"Name": "#RRGGBB" or "#RRGGBBAA"}) and
// named images and symbols: an SVG icon of `<folder>/images/` as the build compiled it into `iconFolder`
// (`NAME.icon`), or a PNG / JPEG of `<folder>/images/` with an optional @2x or @3x suffix. A name that isn't
// there, or whose compiled icon is missing or unreadable, gives nothing and is logged once.
class ResourceCatalog final : public AssetCatalog, public ImageProvider {
public:
  explicit ResourceCatalog(std::string folder, std::string iconFolder = defaultIconFolder());

  // The resources of this build (YUMBORA_RESOURCES overrides where they are).
  static std::string defaultFolder();
  // The icons this build compiled from the resources' SVG images (YUMBORA_COMPILED_ICONS overrides where).
  static std::string defaultIconFolder();
  // Makes a catalogue of `folder` the one layout and painting use.
  static std::shared_ptr<ResourceCatalog> install(std::string folder = defaultFolder(),
                                                  std::string iconFolder = defaultIconFolder());

  std::optional<Size> imageSize(const ImageSource& source) const override;
  std::optional<Color> color(const std::string& name) const override;
  std::shared_ptr<const ImageData> image(const ImageSource& source) const override;

  const std::string& folder() const { return folder_; }

private:
  std::shared_ptr<const ImageData> named(const std::string& name) const;
  void logMissingOnce(const std::string& what, const std::string& name) const;

  std::string folder_;
  std::string iconFolder_;
  std::map<std::string, Color> colors_;
  // Every colour of a well-formed colours file was read: a name it lacks is then a misspelt one.
  bool colorsComplete_ = false;
  BytesImageProvider bytes_;
  mutable std::mutex mutex_;
  mutable std::map<std::string, std::shared_ptr<const ImageData>> images_;
  mutable std::set<std::string> missing_;
};

// "#RRGGBB" or "#RRGGBBAA" (the hash optional); nothing for any other text.
std::optional<Color> parseHexColor(const std::string& text);

}  // namespace platform::ui
