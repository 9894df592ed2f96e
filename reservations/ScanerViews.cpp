/*
 * Runs the dine-in scanner as a loop of permission, camera, code and answer. Appearing checks the
 * camera permission and, once it is granted, sets the camera up. A code published by the camera
 * delegate stops the camera and goes to the dine-in model, whose answer either swaps the dine-in
 * sheet for the table sheet or marks the scan for a restart. That restart waits until the model's
 * alert has closed, so the diner can read it first.
 */
#include "reservations/ScanerViews.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/CameraBackend.h"
#include "platform/ui/uikit/Application.h"
#include "reservations/CustomScanner.h"
#include "reservations/DineInSheets.h"
#include "ui/Buttons.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;
using platform::media::CameraAuthorizationStatus;
using platform::media::CaptureDevice;

namespace {

constexpr const char* kCameraAccessMessage = "Please Provide Access to Camera for scanning codes";

// What the callbacks need from the screen, held so that it can be copied: a copy shares the camera
// and the model through their pointers and the view's state through its bindings, so a late
// callback still writes to the same screen.
struct ScannerState {
  std::shared_ptr<QRScannerDelegate> camera;
  std::shared_ptr<DineInModel> dineIn;
  Binding<std::string> errorMessage;
  Binding<bool> showError;
  Binding<Permission> permission;
  Binding<std::string> scannedCode;
  Binding<bool> dineInSheet;
  Binding<bool> tableSheet;
  Binding<bool> scanAgain;

  void presentError(const std::string& message) const {
    errorMessage.set(message);
    showError.set(!showError.get());
  }

  // The delegate returns a message only when the setup failed; an empty result leaves the alert
  // alone.
  void setupCamera() const {
    if (auto failure = camera->setupCamera()) presentError(*failure);
  }

  void checkCameraPermission() const {
    switch (CaptureDevice::authorizationStatus()) {
      case CameraAuthorizationStatus::restricted:
      case CameraAuthorizationStatus::denied:
        permission.set(Permission::denied);
        presentError(kCameraAccessMessage);
        return;
      case CameraAuthorizationStatus::authorized:
        permission.set(Permission::approved);
        setupCamera();
        return;
      case CameraAuthorizationStatus::notDetermined: {
        // The answer arrives through a callback that may run after this object is gone, so it
        // works on a copy and not through `this`.
        auto self = *this;
        CaptureDevice::requestAccess([self](bool granted) {
          if (granted) {
            self.permission.set(Permission::approved);
            self.setupCamera();
          } else {
            self.permission.set(Permission::denied);
            self.presentError(kCameraAccessMessage);
          }
        });
        return;
      }
    }
    // Reached only by a status the switch does not name, since each case above returns.
    permission.set(Permission::unkwon);
  }

  void handleScannedCode(const std::optional<std::string>& code) const {
    // An empty value is the reset posted below, or no scan yet. It ends here, so clearing the code
    // does not start another lookup.
    if (!code) return;
    scannedCode.set(*code);
    camera->stopRunning();
    // Frames already on their way show the same code: it is read once, and once refused it stays refused until
    // the camera has seen something else.
    camera->setAside(*code);
    platform::foundation::logLine(*code);
    // Cleared once this announcement is over, so the clearing is not overwritten by the code being announced.
    platform::foundation::RunLoop::main().post([camera = camera] { camera->scannerCode = std::nullopt; });
    auto self = *this;
    dineIn->useCode(*code, [self](bool found) {
      if (found) {
        // A found table lifts the block on its code, so the same table can be scanned again later.
        // A refused code keeps the block.
        self.camera->forgetSetAside();
        self.tableSheet.set(true);
        self.dineInSheet.set(false);
      } else {
        // The dine-in model's alert says why; scanning starts again once it is closed.
        self.scanAgain.set(true);
      }
    });
  }
};

}  // namespace

AnyView ScanerViews::body() const {
  auto camera = qrDelegate.object();
  auto model = dineIn.object();
  const ScannerState state{camera,
                           model,
                           errorMessage.binding(),
                           showError.binding(),
                           cameraPermissions.binding(),
                           scannedCode.binding(),
                           ispresentSheet.binding(),
                           isRestaurantSheet.binding(),
                           scanAgain.binding()};
  auto dismiss = presentationMode.get();
  auto openSettings = [open = openUrl.get()] { open(platform::ui::uikit::Application::openSettingsURLString); };
  auto torch = isFlashlightOn.binding();
  AnyView screen = GeometryReader([camera, dismiss, torch](const GeometryProxy& proxy) {
    // Both sides of the preview take the height. In a space of 390 by 844 points the preview is
    // 844 by 844 and the frame shows its middle 390, cutting off 227 on either side.
    const double side = proxy.size.height;
    return ZStack(
        {.alignment = alignment::center},
        {// The square preview is wider than the screen: the screen shows its middle, so the target and the
         // buttons keep to the screen.
         AnyView(CustomScanner({side, side}, camera->preview)).frame(proxy.size.width, proxy.size.height).clipped(),
         RoundedRectangle(10, CornerStyle::Continuous)
             .stroke(theme::mainColor(), 2)
             .frame(220, 220)
             .offset(0, -80)
             .accessibilityIdentifier("scanner.target"),
         HStack({.alignment = Top}, {AnyView(RoundedButton{.imageName = {"ic_close"},
                                                           .backgroundColor = theme::backgroundColor(),
                                                           .size = 42,
                                                           .buttonPressed = [dismiss] { dismiss(); }})
                                         .accessibilityIdentifier("scanner.close"),
                                     Spacer(),
                                     AnyView(RoundedButton{.imageName = {"ic_flaselight"},
                                                           .backgroundColor = theme::backgroundColor(),
                                                           .size = 42,
                                                           .buttonPressed =
                                                               [camera, torch] {
                                                                 // The flag flips only when the camera reports that
                                                                 // the torch was switched, so a refused change leaves
                                                                 // the flag as it was. The new value is worked out at
                                                                 // the tap, not when the button is drawn.
                                                                 if (camera->setTorch(!torch.get()))
                                                                   torch.set(!torch.get());
                                                               }})
                                         .accessibilityIdentifier("scanner.torch")})
             .frame({.maxWidth = kInfinity, .maxHeight = kInfinity, .alignment = alignment::top})
             .padding()
             .padding(Top, 20)});
  });
  std::vector<AlertButton> alertButtons;
  // One alert serves both kinds of error. Without camera access, restricted or denied, it offers
  // the way to the settings; a failed camera setup gets a plain OK.
  if (cameraPermissions.get() == Permission::denied)
    alertButtons = {{"Settings", ButtonRole::Default, openSettings}, {"Cancel", ButtonRole::Cancel, {}}};
  else
    alertButtons = {{"OK", ButtonRole::Default, {}}};
  // Does nothing unless a code was refused. The flag is cleared before the setup, so one refusal
  // leads to one restart.
  auto again = [state] {
    if (!state.scanAgain.get()) return;
    state.scanAgain.set(false);
    state.setupCamera();
  };
  return AnyView(screen)
      .ignoresSafeArea()
      .background(colors::clear)
      .alert(errorMessage.get(), showError.binding(), alertButtons)
      .sheet(
          ispresentSheet.binding(),
          [model, code = scannedCode.binding()] { return AnyView(QRScannerBottomSheet(code, model)); },
          dineInSheetOptions(385))
      .sheet(
          isRestaurantSheet.binding(), [model] { return AnyView(RestaurantTableSelectionView(model)); },
          dineInSheetOptions(475))
      // A refused code's alert was read: scanning starts again.
      .onChange<bool>(*model->showError,
                      [again](const bool& shown) {
                        // The change is also reported when the alert opens; only its closing may
                        // restart the camera.
                        if (!shown) again();
                      })
      .onReceive(camera->scannerCode.publisher(),
                 [state](const std::optional<std::string>& code) { state.handleScannedCode(code); })
      .onAppear([state] { state.checkCameraPermission(); })
      .onDisappear([camera] { camera->stopRunning(); })
      .navigationBarBackButtonHidden(true)
      .accessibilityIdentifier("ScanerViews");
}

}  // namespace yumbora
