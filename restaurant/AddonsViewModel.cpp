/*
 * Loads one menu item and holds the variant being configured. The answer to fetchMenuDetails goes
 * through onMenuDetailsResponse, which either records the error or publishes the variants with the
 * first one chosen, then calls the completion. Later choices go through selectVariant, which
 * unmarks the add-ons of the variant it takes.
 */
#include "restaurant/AddonsViewModel.h"

#include "network/AppConstants.h"
#include "restaurant/MenuRequests.h"

namespace yumbora {

void AddonsViewModel::selectVariant(const std::shared_ptr<VaraintModel>& variant) {
  selectedVaraint = variant ? variant : std::make_shared<VaraintModel>();
  for (const auto& group : selectedVaraint.get()->arrMainAddOns) {
    if (!group) continue;
    group->isSelected = 0;
    for (const auto& option : group->arrSubAdons)
      if (option) option->isSelected = 0;
  }
}

void AddonsViewModel::fetchMenuDetails(std::int64_t menuItemId, std::function<void()> completion) {
  inProgress = true;
  // The callback shares ownership of the model, so it outlives a sheet closed before the answer
  // arrives. shared_from_this needs an object already held by a shared_ptr, as make() gives.
  auto self = shared_from_this();
  sendMenuRequest<std::shared_ptr<RestaurantMenuModel>>(
      platform::foundation::Json::object(), {}, AppConstants::apiBase() + "menu/" + std::to_string(menuItemId),
      HTTPMethod::GET,
      [self, completion = std::move(completion)](std::string message,
                                                 std::optional<std::shared_ptr<RestaurantMenuModel>> record) {
        self->onMenuDetailsResponse(message, std::move(record), completion);
      });
}

void AddonsViewModel::onMenuDetailsResponse(const std::string& message,
                                            std::optional<std::shared_ptr<RestaurantMenuModel>> record,
                                            const std::function<void()>& completion) {
  inProgress = false;
  // A null record counts as a failure too; the variants already held are then left as they were.
  if (!record || !*record) {
    erroMessage = message;
    showError = true;
  } else {
    arrVairants = (*record)->arrVariant;
    const auto& variants = arrVairants.get();
    selectedVaraint = !variants.empty() && variants.front() ? variants.front() : std::make_shared<VaraintModel>();
  }
  if (completion) completion();
}

}  // namespace yumbora
