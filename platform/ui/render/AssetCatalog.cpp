/*
 * Keeps one process-wide catalogue in a slot that is never null, so lookups need no check.
 */
#include "platform/ui/render/AssetCatalog.h"

namespace platform::ui {

namespace {
class EmptyCatalog final : public AssetCatalog {
public:
  std::optional<Size> imageSize(const ImageSource&) const override { return std::nullopt; }
  std::optional<Color> color(const std::string&) const override { return std::nullopt; }
};

std::shared_ptr<const AssetCatalog>& installed() {
  static std::shared_ptr<const AssetCatalog> catalog = std::make_shared<EmptyCatalog>();
  return catalog;
}
}  // namespace

const AssetCatalog& AssetCatalog::current() { return *installed(); }

// Null puts the empty catalogue back. References from current() may dangle once the old catalogue
// is released.
void AssetCatalog::install(std::shared_ptr<const AssetCatalog> catalog) {
  installed() = catalog ? std::move(catalog) : std::make_shared<EmptyCatalog>();
}

Color namedColor(const std::string& name) {
  Color c = AssetCatalog::current().color(name).value_or(Color::rgb(0, 0, 0, 0));
  // Set after the lookup, so found and fallback colours both carry the requested name.
  c.name = name;
  return c;
}

}  // namespace platform::ui
