/*
 * Keeps the screen factories in one shared directory and builds screens from them on request,
 * falling back to the unavailable page. Nothing here locks the maps.
 */
#include "app/ScreenDirectory.h"

#include "app/Coordinator.h"
#include "app/UnavailableScreen.h"

namespace yumbora {

ScreenDirectory& ScreenDirectory::shared() {
  static ScreenDirectory directory;
  return directory;
}

// Adding a case again replaces its earlier factory.
void ScreenDirectory::addPage(PageCase kind, PageFactory factory) { pages_[kind] = std::move(factory); }

bool ScreenDirectory::has(PageCase kind) const { return pages_.contains(kind); }

platform::ui::AnyView ScreenDirectory::make(const Page& page, const std::string& detail) const {
  auto found = pages_.find(page.kind());
  // An empty factory is treated like a missing one, since calling it would throw.
  if (found == pages_.end() || !found->second) return UnavailableScreen(destinationScreenName(page.kind()), detail);
  return found->second(page);
}

void ScreenDirectory::clear() {
  pages_.clear();
  routes_.clear();
}

platform::ui::AnyView ScreenDirectory::unavailable(const std::string& screenName, const std::string& detail) {
  return UnavailableScreen(screenName, detail);
}

}  // namespace yumbora
