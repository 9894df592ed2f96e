#pragma once

#include <optional>
#include <string>
#include <vector>

namespace yumbora {

struct LocationFix {
  double latitude = 0;
  double longitude = 0;
};

// The command line of `yumbora`.
struct ProgramOptions {
  // Another service instead of the embedded stand-in.
  std::optional<std::string> serviceUrl;
  // The app's data folder (keyed defaults, keychain file store, the embedded service's data).
  std::optional<std::string> dataDir;
  bool headless = false;
  bool automation = false;
  // The embedded stand-in accepts scripted answers and test pushes.
  bool testMode = false;
  // The location stand-in's fix.
  std::optional<LocationFix> location;
  bool help = false;
};

struct ParsedOptions {
  ProgramOptions options;
  // Empty when the line was understood.
  std::string error;
};

ParsedOptions parseProgramOptions(const std::vector<std::string>& arguments);
std::string programUsage();

// "LAT,LON" with a latitude within ±90 and a longitude within ±180; nothing otherwise.
std::optional<LocationFix> parseLocationFix(const std::string& text);

// The fix given on the command line, kept for the location layer.
std::optional<LocationFix>& configuredLocationFix();

}  // namespace yumbora
