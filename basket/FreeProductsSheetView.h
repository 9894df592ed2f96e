#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cart/CartManager.h"
#include "platform/ui/UI.h"

namespace yumbora {

// The three choices of a free-products row, each on the row's line and the running total; each says whether
// it changed anything (a choice over the allowance is refused).
// A tap: an unchosen line takes 1 while there is room; a chosen one is cleared whatever its quantity.
bool tapFreeProduct(std::int64_t& totalItems, std::int64_t requiredItems, UserCartModel& line);
// Plus: one more while there is room.
bool addFreeProduct(std::int64_t& totalItems, std::int64_t requiredItems, UserCartModel& line);
// Minus: one fewer while the line has any.
bool removeFreeProduct(std::int64_t& totalItems, UserCartModel& line);
// What a refused choice says: "You can select only 2 products".
std::string freeProductsLimitText(std::int64_t requiredItems);

// One eligible line: its tick box, its name with " (Free)", minus, the chosen quantity and plus.
struct QualifiedProductRowView {
  platform::ui::Binding<std::int64_t> totalItems;
  platform::ui::Binding<std::int64_t> requiredItems;
  std::shared_ptr<UserCartModel> userCard;
  // Told of a choice the allowance refused.
  std::function<void()> refused;

  platform::ui::AnyView body() const;
};

// The free products an offer lets the diner take: rows until the allowance is reached, then "Add Product"
// hands the chosen lines to the engine. The lines are the engine's own, so a quantity changed here stays on
// them even when the sheet is closed without confirming.
struct FreeProductsSheetView : platform::ui::View<FreeProductsSheetView> {
  platform::ui::Environment<platform::ui::PresentationMode> presentationMode{
      &platform::ui::EnvironmentValues::presentationMode};
  platform::ui::State<std::int64_t> requiredItems;
  platform::ui::State<std::int64_t> totalItems;
  platform::ui::State<std::vector<std::shared_ptr<UserCartModel>>> OfferCart;
  platform::ui::State<bool> showTostError{false};
  platform::ui::State<std::string> errorMess{std::string("You can select only 2 products")};
  CartManager* engine = &CartManager::shared();

  FreeProductsSheetView(std::int64_t requiredItems, std::int64_t totalItems,
                        std::vector<std::shared_ptr<UserCartModel>> offerCart,
                        CartManager& engine = CartManager::shared())
      : requiredItems(requiredItems), totalItems(totalItems), OfferCart(std::move(offerCart)), engine(&engine) {}

  platform::ui::AnyView body() const;
  void addProducts() const;
};

}  // namespace yumbora
