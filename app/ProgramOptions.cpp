/*
 * Turns the command line into ProgramOptions and answers the questions that depend on several
 * options at once. parseProgramOptions walks the arguments once and stops at the first one it
 * cannot accept, leaving a message in error. Options are only recorded here; locationFixFor and
 * logsRequests then combine them with the kind of run, and configuredLocationFix is the one piece
 * of state shared across calls.
 */
#include "app/ProgramOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace yumbora {

namespace {

// The whole text has to be a number: strtod stops at the first character it cannot use, so "12x"
// fails because the end pointer falls short of the text's end. The finite check turns away "inf",
// "nan" and overflowing input such as "1e999". Leading spaces are accepted.
std::optional<double> number(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The outside service a flag names; null for any other argument.
std::optional<std::string>* outsideAddressFor(OutsideServiceAddresses& outside, const std::string& flag) {
  // The result points into the caller's own options, so writing through it sets the address there.
  if (flag == "--payment-service") return &outside.payment;
  if (flag == "--push-service") return &outside.push;
  if (flag == "--remote-config") return &outside.remoteConfig;
  if (flag == "--store-lookup") return &outside.storeLookup;
  if (flag == "--sign-in-service") return &outside.signIn;
  if (flag == "--geocoder") return &outside.geocoder;
  return nullptr;
}

}  // namespace

// Splits at the first comma: "53.8008,-1.5491" gives latitude 53.8008 and longitude -1.5491.
// "91,0" fails on range, and "53.8," fails because the longitude is empty.
std::optional<LocationFix> parseLocationFix(const std::string& text) {
  const auto comma = text.find(',');
  if (comma == std::string::npos) return std::nullopt;
  auto latitude = number(text.substr(0, comma));
  auto longitude = number(text.substr(comma + 1));
  if (!latitude || !longitude || std::abs(*latitude) > 90 || std::abs(*longitude) > 180) return std::nullopt;
  return LocationFix{*latitude, *longitude};
}

// Returns a reference to the one stored value, so assigning to the result changes what later
// callers read. It is empty until then.
std::optional<LocationFix>& configuredLocationFix() {
  static std::optional<LocationFix> fix;
  return fix;
}

std::optional<LocationFix> locationFixFor(const ProgramOptions& options) {
  // A fix given explicitly comes first, so it also applies to headless and test runs.
  if (options.location) return options.location;
  if (options.headless || options.testMode) return std::nullopt;
  return kDemoTownFix;
}

bool logsRequests(const ProgramOptions& options, const char* verboseVariable) {
  if (options.headless || options.testMode || options.verbose) return true;
  // The pointer may be null, so it is tested before it is read. Only the exact text "0" counts as
  // off: "00" or "false" turns logging on.
  return verboseVariable && *verboseVariable && std::string(verboseVariable) != "0";
}

std::string programUsage() {
  return "usage: yumbora [--service URL] [--data-dir DIR] [--headless] [--automation] [--test-mode]\n"
         "               [--location LAT,LON] [--payment-service URL] [--push-service URL]\n"
         "               [--remote-config URL] [--store-lookup URL] [--sign-in-service URL] [--geocoder URL]\n"
         "               [--verbose]\n"
         "  --service URL      the restaurant-ordering service instead of the embedded stand-in\n"
         "  --payment-service URL, --push-service URL, --remote-config URL, --store-lookup URL,\n"
         "  --sign-in-service URL, --geocoder URL\n"
         "                     that outside service instead of the build configuration's (by default the\n"
         "                     embedded stand-in, which then runs beside --service)\n"
         "  --data-dir DIR     keep the app's data (and the embedded service's) in DIR\n"
         "  --headless         no window\n"
         "  --automation       JSON-line commands on standard input, one answer line each\n"
         "  --test-mode        the embedded stand-in accepts scripted answers and test pushes\n"
         "  --location LAT,LON the location stand-in's fix (a window run: the demo town, YB1 2AB)\n"
         "  --verbose          every request and answer on the console of a window run too\n"
         "                     (or YUMBORA_VERBOSE=1)\n";
}

ParsedOptions parseProgramOptions(const std::vector<std::string>& arguments) {
  ParsedOptions parsed;
  ProgramOptions& options = parsed.options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A value flag that comes last matches none of the branches needing a value and ends in the
    // final else, hence "incomplete" in that message.
    const bool hasValue = i + 1 < arguments.size();
    if (argument == "--headless") {
      options.headless = true;
    } else if (argument == "--automation") {
      options.automation = true;
    } else if (argument == "--test-mode") {
      options.testMode = true;
    } else if (argument == "--verbose") {
      options.verbose = true;
    } else if (argument == "--help" || argument == "-h") {
      // Parsing goes on after this, so a bad argument later in the line still sets error.
      options.help = true;
    } else if (auto* address = outsideAddressFor(options.outside, argument);
               (address || argument == "--service") && hasValue) {
      // Moves past the value so that the loop does not read it as a flag. When a flag is repeated,
      // the last value stays.
      const std::string& url = arguments[++i];
      if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        parsed.error = argument + " needs an http:// or https:// address";
        return parsed;
      }
      (address ? *address : options.serviceUrl) = url;
    } else if (argument == "--data-dir" && hasValue) {
      options.dataDir = arguments[++i];
      if (options.dataDir->empty()) {
        parsed.error = "--data-dir needs a folder";
        return parsed;
      }
    } else if (argument == "--location" && hasValue) {
      options.location = parseLocationFix(arguments[++i]);
      if (!options.location) {
        parsed.error = "--location needs LAT,LON (degrees)";
        return parsed;
      }
    } else {
      parsed.error = "unknown or incomplete argument: " + argument;
      return parsed;
    }
  }
  return parsed;
}

}  // namespace yumbora
