/*
 * Points the notification center's extension host at a separate extension process and its plug-in,
 * both looked up at their built paths, and leaves the host untouched when either is missing.
 */
#include "program/PushExtension.h"

#include <filesystem>
#include <memory>

#include "platform/foundation/Files.h"
#include "platform/notifications/ProcessServiceExtension.h"
#include "platform/notifications/UserNotificationCenter.h"

namespace yumbora {

void installPushExtension(bool testMode, const std::string& testOrigin) {
  using platform::notifications::ProcessServiceExtension;
  ProcessServiceExtension::Options options;
  options.processPath = ProcessServiceExtension::builtProcessPath();
  options.pluginPath = ProcessServiceExtension::builtPluginPath();
  std::error_code error;
  // These overloads of exists report a failed lookup as false instead of throwing, so a path that
  // can't be examined also ends here.
  if (!std::filesystem::exists(options.processPath, error) || !std::filesystem::exists(options.pluginPath, error))
    return;
  options.attachmentsDir = platform::foundation::Files::appDataDirectory() / "push-attachments";
  if (testMode) options.testOrigin = testOrigin;
  platform::notifications::UserNotificationCenter::current().extensionHost().setExtension(
      std::make_shared<ProcessServiceExtension>(std::move(options)));
}

}  // namespace yumbora
