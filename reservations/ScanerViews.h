#pragma once

#include <optional>
#include <string>

#include "platform/ui/UI.h"
#include "reservations/DineInModel.h"
#include "reservations/QRScannerDelegate.h"

namespace yumbora {

// The dine-in scanner: the back camera's live picture under a target frame, close and torch buttons, and the
// dine-in sheet from arrival. A table's code opens the table selection for its restaurant and table; any other
// code is refused with a message, and scanning starts again once it is read. The camera stops when the scanner
// leaves the screen.
struct ScanerViews : platform::ui::View<ScanerViews> {
  // "Settings" in the camera alert opens the app's page of the device's settings through it.
  platform::ui::Environment<platform::ui::OpenURLAction> openUrl{&platform::ui::EnvironmentValues::openURL};
  platform::ui::Environment<platform::ui::DismissAction> presentationMode{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::State<bool> ispresentSheet{true};
  platform::ui::State<bool> isRestaurantSheet{false};
  platform::ui::State<std::string> errorMessage{""};
  platform::ui::State<bool> showError{false};
  platform::ui::State<Permission> cameraPermissions{Permission::idle};
  platform::ui::StateObject<QRScannerDelegate> qrDelegate;
  platform::ui::StateObject<DineInModel> dineIn;
  platform::ui::State<std::string> scannedCode{""};
  platform::ui::State<bool> isFlashlightOn{false};
  // A refused code: scanning starts again when its alert is closed.
  platform::ui::State<bool> scanAgain{false};

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
