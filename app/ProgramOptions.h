#pragma once

#include <optional>
#include <string>
#include <vector>

namespace yumbora {

struct LocationFix {
  double latitude = 0;
  double longitude = 0;
};

// The addresses of the services outside the restaurant-ordering one; nothing: not given here.
struct OutsideServiceAddresses {
  std::optional<std::string> payment;
  std::optional<std::string> push;
  std::optional<std::string> remoteConfig;
  std::optional<std::string> storeLookup;
  std::optional<std::string> signIn;
  std::optional<std::string> geocoder;

  bool allGiven() const { return payment && push && remoteConfig && storeLookup && signIn && geocoder; }
};

// Market Street in the demo town (postcode YB1 2AB): where a window run's diner is, unless --location says.
inline constexpr LocationFix kDemoTownFix{53.8008, -1.5491};

// The command line of `yumbora`.
struct ProgramOptions {
  // Another restaurant-ordering service instead of the embedded stand-in.
  std::optional<std::string> serviceUrl;
  // Other outside services; each not given is the build configuration's, else the embedded stand-in.
  OutsideServiceAddresses outside;
  // The app's data folder (keyed defaults, keychain file store, the embedded service's data).
  std::optional<std::string> dataDir;
  bool headless = false;
  bool automation = false;
  // The embedded stand-in accepts scripted answers and test pushes.
  bool testMode = false;
  // The location stand-in's fix.
  std::optional<LocationFix> location;
  // Every request, answer and parameter on the console of a window run too ($YUMBORA_VERBOSE=1 the same).
  bool verbose = false;
  bool help = false;
};

struct ParsedOptions {
  ProgramOptions options;
  // Empty when the line was understood.
  std::string error;
};

ParsedOptions parseProgramOptions(const std::vector<std::string>& arguments);

// Where the location stand-in puts the diner: the fix given, else in a window run the demo town; a headless
// or test run without one has no fix.
std::optional<LocationFix> locationFixFor(const ProgramOptions& options);
// Whether the console shows each request and answer: always headless or in test mode (scripted runs read them), in a
// window only when asked by --verbose or by `verboseVariable` ($YUMBORA_VERBOSE) set to anything but "" or "0".
bool logsRequests(const ProgramOptions& options, const char* verboseVariable);
std::string programUsage();

// "LAT,LON" with a latitude within ±90 and a longitude within ±180; nothing otherwise.
std::optional<LocationFix> parseLocationFix(const std::string& text);

// The fix given on the command line, kept for the location layer.
std::optional<LocationFix>& configuredLocationFix();

}  // namespace yumbora
