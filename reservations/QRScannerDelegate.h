#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/media/CameraPreview.h"
#include "platform/media/CaptureSession.h"
#include "platform/media/QRCodeReader.h"
#include "platform/ui/state/ObservableObject.h"

namespace yumbora {

// The camera permission as the scanner sees it.
enum class Permission { idle, approved, denied, unkwon };
std::string_view permissionRawValue(Permission permission);
std::optional<Permission> permissionFromRawValue(std::string_view text);

// The delegate of the scanner's QR reader, with the camera it reads: a capture session reading QR codes, its
// preview, and the last code seen (published on the main run loop, again for every frame that shows it, until the
// scanner clears it). A code set aside is not published again while the camera keeps seeing it.
class QRScannerDelegate : public platform::ui::ObservableObject {
public:
  QRScannerDelegate();
  ~QRScannerDelegate() override;

  platform::ui::Published<std::optional<std::string>> scannerCode{this};
  std::shared_ptr<platform::media::CaptureSession> sesstion = std::make_shared<platform::media::CaptureSession>();
  std::shared_ptr<platform::media::MetadataOutput> qrOutPut = std::make_shared<platform::media::MetadataOutput>();
  std::shared_ptr<platform::media::CameraPreviewModel> preview;

  // Configures the back camera and the QR reader once (a second set-up keeps them) and starts the camera.
  // Nothing when it runs, else the alert's title: "Unknown Error" or the camera's own reason.
  std::optional<std::string> setupCamera();
  void stopRunning() { sesstion->stopRunning(); }
  // The torch of the default camera; true when it changed, else one of the log lines is written.
  bool setTorch(bool on);

  // `code` is being read or was refused: frames that show it again publish nothing, until a frame shows no code
  // or another one (the diner moved the camera), or it is forgotten.
  void setAside(const std::string& code) { setAside_ = code; }
  void forgetSetAside() { setAside_.reset(); }

private:
  void read(const std::vector<platform::media::MachineReadableCode>& codes);

  std::optional<std::string> setAside_;
};

}  // namespace yumbora
