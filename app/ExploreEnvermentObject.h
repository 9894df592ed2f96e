#pragma once

#include <memory>
#include <string>
#include <vector>

#include "models/MenuRecords.h"
#include "platform/ui/state/ObservableObject.h"

namespace yumbora {

// The app-wide object the app structure puts in the root view's environment; the tab shell passes it on.
class ExploreEnvermentObject : public platform::ui::ObservableObject {
public:
  platform::ui::Published<std::vector<std::shared_ptr<RestaurantMenuModel>>> restaurantCategoryAddCart{this};
  platform::ui::Published<int> total{this, 0};
  platform::ui::Published<std::string> titleName{this, "Jhon"};
};

}  // namespace yumbora
