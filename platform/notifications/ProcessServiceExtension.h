#pragma once

#include <chrono>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <sys/types.h>

#include "platform/notifications/NotificationServiceExtension.h"

namespace platform::notifications {

// A service extension plug-in (a shared library with the C interface of ExtensionInterface.h) run in a
// process of its own for each push: the extension process loads the plug-in, hands it the push and writes
// back what it delivers. A plug-in that crashes, hangs or answers nonsense costs that process only; the
// push then goes on as it came.
class ProcessServiceExtension final : public NotificationServiceExtension {
public:
  struct Options {
    std::filesystem::path processPath;  // the extension process (yumbora-extension-process)
    std::filesystem::path pluginPath;   // the plug-in it loads
    std::filesystem::path attachmentsDir;
    // The plug-in's time for a push; the process is ended when it has not answered a little later. Both
    // below the host's limit.
    std::chrono::milliseconds pluginDeadline{20'000};
    std::chrono::milliseconds processDeadline{25'000};
    std::string testOrigin;
  };

  explicit ProcessServiceExtension(Options options);

  void didReceiveNotificationRequest(const NotificationRequest& request, ContentHandler handler) override;
  // Ends the processes still running.
  void serviceExtensionTimeWillExpire() override;
  // Removes from the attachments folder every file that none of `inUse` names.
  void keepOnlyAttachments(const std::vector<std::string>& inUse) override;

  const Options& options() const { return options_; }

  // The build's extension process and plug-in, where the build puts them.
  static std::filesystem::path builtProcessPath();
  static std::filesystem::path builtPluginPath();

private:
  // What the process wrote, or nothing when it failed, crashed or ran out of time.
  std::optional<std::string> run(const std::string& input);

  Options options_;
  std::mutex mutex_;
  std::set<pid_t> running_;
};

}  // namespace platform::notifications
