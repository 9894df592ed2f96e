#pragma once

#include <string>
#include <vector>

#include "cart/CartManager.h"
#include "platform/ui/UI.h"

namespace yumbora {

// A tap on a checkout extra's chip: the first chosen extra with its id is taken out, or, when none has it, the
// extra is added at the end.
void toggleCheckoutExtra(std::vector<CheckOutListModel>& chosen, const CheckOutListModel& extra);
// "Add Note" needs some text (spaces count) or at least one chosen extra.
bool orderNoteCanBeAdded(const std::string& typed, const std::vector<CheckOutListModel>& chosen);

inline constexpr const char* kPleaseEnterYourNote = "Please enter your note";

// The note for the restaurant and the restaurant's ready-made extras for this order type. Chip taps change the
// engine's chosen extras at once; the typed text reaches the engine only through "Add Note".
struct OrderNoteBottomSheetView : platform::ui::View<OrderNoteBottomSheetView> {
  platform::ui::Environment<platform::ui::PresentationMode> presentationMode{
      &platform::ui::EnvironmentValues::presentationMode};
  platform::ui::State<std::string> txtNote{std::string()};
  platform::ui::ObservedObject<CartManager> cartVM;
  platform::ui::State<bool> showError{false};
  platform::ui::State<std::string> errorMess{std::string()};

  explicit OrderNoteBottomSheetView(CartManager& engine = CartManager::shared());

  platform::ui::AnyView body() const;
  void appeared() const;
  void chipTapped(const CheckOutListModel& extra) const;
  void addNote() const;
};

}  // namespace yumbora
