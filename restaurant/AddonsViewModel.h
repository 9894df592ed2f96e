#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "models/MenuRecords.h"
#include "platform/ui/state/ObservableObject.h"

namespace yumbora {

// The variant and add-on choice behind the add-ons sheet of one menu item: loads the item, offers its
// variants with the first chosen, and clears the add-on marks of a variant when it is chosen. The diner's
// picks stay on the chosen variant's own add-on records. Make one with make() per sheet.
class AddonsViewModel : public platform::ui::ObservableObject, public std::enable_shared_from_this<AddonsViewModel> {
public:
  template <class T>
  using Published = platform::ui::Published<T>;

  Published<std::string> erroMessage{this};
  Published<bool> showError{this, false};
  Published<bool> inProgress{this, false};
  Published<std::vector<std::shared_ptr<VaraintModel>>> arrVairants{this};
  // Never null: a fresh empty variant until the item has loaded.
  Published<std::shared_ptr<VaraintModel>> selectedVaraint{this, std::make_shared<VaraintModel>()};

  static std::shared_ptr<AddonsViewModel> make() { return std::make_shared<AddonsViewModel>(); }

  void selectVariant(const std::shared_ptr<VaraintModel>& variant);
  // Loads the item; `completion` runs on the main queue once the answer has been applied, failed or not.
  void fetchMenuDetails(std::int64_t menuItemId, std::function<void()> completion);
  void onMenuDetailsResponse(const std::string& message, std::optional<std::shared_ptr<RestaurantMenuModel>> record,
                             const std::function<void()>& completion);
};

}  // namespace yumbora
