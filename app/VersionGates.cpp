/*
 * Turns version texts into lists of numbers and their comparison into the flags that gate the app.
 * Both checks parse the app's version and the other side's with `parseVersion`, order them with
 * `compareVersions` and write to the view model they are given. A side that does not parse ends
 * the check before its update flag is written, so the earlier decision stands.
 */
#include "app/VersionGates.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/foundation/JsonText.h"
#include "platform/foundation/Log.h"

namespace yumbora {

using platform::foundation::Json;
using platform::foundation::logLine;

std::optional<std::vector<long long>> parseVersion(std::string_view text) {
  std::vector<long long> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = text.find('.', start);
    const std::string_view part = text.substr(start, dot == std::string_view::npos ? text.size() - start : dot - start);
    // Rejects the empty text as well as "1.", ".1" and "1..2".
    if (part.empty()) return std::nullopt;
    long long value = 0;
    auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // `from_chars` stops at the first character that is no digit, so the end is compared to reject
    // "1a". It reports overflow as an error, and it accepts a minus sign, hence the test for "-1".
    if (error != std::errc() || end != part.data() + part.size() || value < 0) return std::nullopt;
    parts.push_back(value);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts;
}

int compareVersions(const std::vector<long long>& a, const std::vector<long long>& b) {
  const std::size_t n = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Parts compare as numbers, not text: "1.10" is newer than "1.9" because 10 > 9, and "1"
    // equals "1.0".
    const long long x = i < a.size() ? a[i] : 0, y = i < b.size() ? b[i] : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

std::string versionTextOfNumber(double value) {
  // The empty text fails in `parseVersion`, so such a number changes no gate.
  if (!std::isfinite(value)) return {};
  // The size limit keeps the cast within the range of `long long`.
  if (value == std::floor(value) && std::abs(value) < 1e15) return std::to_string(static_cast<long long>(value));
  char buffer[32];
  // Takes the first precision whose text reads back as the same double: 1.6 stops at two digits,
  // where 17 would print 1.6000000000000001.
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
    if (std::strtod(buffer, nullptr) == value) break;
  }
  return buffer;
}

namespace {
// "0" and "0.0" both count. An empty list would too, but `parseVersion` returns at least one part.
bool isZero(const std::vector<long long>& version) {
  for (long long part : version)
    if (part != 0) return false;
  return true;
}
}  // namespace

void VersionChecks::applyRemoteVersion(RootPopupViewModel& gates, const std::string& remoteVersion,
                                       const std::optional<std::string>& appVersion) {
  auto remote = parseVersion(remoteVersion);
  if (!remote) {
    logLine("yumboura_version is not a version: " + remoteVersion);
    return;
  }
  // Returns before the comparison, so the forced-update flag keeps its value during maintenance.
  if (isZero(*remote)) {
    gates.isAppInMaintenance = true;
    return;
  }
  // Done before the app's version is parsed, so maintenance ends even when that version is
  // unreadable.
  if (gates.isAppInMaintenance.get()) gates.isAppInMaintenance = false;
  auto app = appVersion ? parseVersion(*appVersion) : std::nullopt;
  if (!app) return;
  // Assigned both ways: app 1.9 against remote 1.10 sets the flag, and app 1.10 clears it.
  gates.isForceFullyUpdate = compareVersions(*app, *remote) < 0;
}

void VersionChecks::applyAppStoreVersion(RootPopupViewModel& gates, const std::optional<std::string>& error,
                                         const std::optional<std::string>& body, const std::string& appVersion) {
  if (error) {
    logLine(*error);
    return;
  }
  if (!body) return;
  auto parsed = platform::foundation::parseJson(*body);
  if (!parsed) {
    logLine("The store answer is not JSON.");
    return;
  }
  const Json& answer = *parsed.value;
  if (!answer.is_object()) return;
  auto results = answer.find("results");
  // An empty result list ends here too and leaves the prompt as it was.
  if (results == answer.end() || !results->is_array() || results->empty() || !results->front().is_object()) return;
  logLine("appVerion " + appVersion);
  const Json& first = results->front();
  auto version = first.find("version");
  if (version == first.end()) return;
  // Stays empty when "version" is neither text nor number. A number loses trailing zeros: 1.10
  // arrives as 1.1 and compares as 1 and 1, while the text "1.10" gives 1 and 10.
  std::optional<std::vector<long long>> store;
  if (version->is_string())
    store = parseVersion(version->get<std::string>());
  else if (version->is_number())
    store = parseVersion(versionTextOfNumber(version->get<double>()));
  auto app = parseVersion(appVersion);
  if (!store || !app) return;
  gates.isInAppUpdate = compareVersions(*app, *store) < 0;
}

}  // namespace yumbora
