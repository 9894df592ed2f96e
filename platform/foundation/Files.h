#pragma once

#include <filesystem>

namespace platform::foundation {

// The app's folders on this machine. Each is created (mode 0700) when asked for.
class Files {
public:
  // $YUMBORA_DATA_DIR, else $XDG_DATA_HOME/yumbora, else ~/.local/share/yumbora.
  static std::filesystem::path appDataDirectory();
  // "Documents" inside the app data folder.
  static std::filesystem::path documentsDirectory();
  // A per-user folder under the system's temporary directory.
  static std::filesystem::path temporaryDirectory();
};

}  // namespace platform::foundation
