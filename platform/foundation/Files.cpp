/*
 * Works out where the app keeps its data and creates each folder on request. Environment variables
 * are tried first, then the user's home or the system's temporary directory. Every public method
 * passes its path through created(), which logs a failure and still returns the path.
 */
#include "platform/foundation/Files.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/foundation/Log.h"

namespace platform::foundation {

namespace {
namespace fs = std::filesystem;

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

fs::path homeDirectory() {
  auto home = environment("HOME");
  if (!home.empty()) return home;
  // Without HOME, the user database supplies the home directory.
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return fs::temp_directory_path();
}

fs::path created(fs::path folder) {
  std::error_code error;
  // True only when the folder was newly made, so one that already exists keeps its permissions.
  // Parents created along the way are not restricted either.
  if (fs::create_directories(folder, error)) {
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
  }
  if (error) logLine("Cannot create folder " + folder.string() + ": " + error.message());
  return folder;
}
}  // namespace

fs::path Files::appDataDirectory() {
  fs::path folder;
  if (auto data = environment("YUMBORA_DATA_DIR"); !data.empty()) {
    folder = data;
  } else if (auto xdg = environment("XDG_DATA_HOME"); !xdg.empty()) {
    folder = fs::path(xdg) / "yumbora";
  } else {
    folder = homeDirectory() / ".local" / "share" / "yumbora";
  }
  return created(folder);
}

fs::path Files::documentsDirectory() { return created(appDataDirectory() / "Documents"); }

fs::path Files::temporaryDirectory() {
  std::error_code error;
  fs::path base = fs::temp_directory_path(error);
  if (error) base = "/tmp";
  // The user id in the name gives users who share the temporary directory separate folders.
  return created(base / ("yumbora-" + std::to_string(getuid())));
}

}  // namespace platform::foundation
