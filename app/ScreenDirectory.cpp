#include "app/ScreenDirectory.h"

#include "app/UnavailableScreen.h"

namespace yumbora {

ScreenDirectory& ScreenDirectory::shared() {
  static ScreenDirectory directory;
  return directory;
}

void ScreenDirectory::add(const std::string& screenName, Factory factory) {
  factories_[screenName] = std::move(factory);
}

bool ScreenDirectory::has(const std::string& screenName) const { return factories_.contains(screenName); }

platform::ui::AnyView ScreenDirectory::make(const std::string& screenName, const Page& page,
                                            const std::string& detail) const {
  auto found = factories_.find(screenName);
  if (found == factories_.end() || !found->second) return UnavailableScreen(screenName, detail);
  return found->second(page);
}

}  // namespace yumbora
