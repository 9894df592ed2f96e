/*
 * Compares postcodes in one compact form, without spaces and in capitals, and searches the stored
 * records one by one, by text or by distance.
 */
#include "service/PostcodeTable.h"

#include <cctype>
#include <regex>

#include "service/GreatCircle.h"

namespace standin {

std::string PostcodeTable::normalised(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool PostcodeTable::isWellFormed(std::string_view text) {
  // "YB1 2AB" is matched as YB, 1, 2, AB, with the optional character left out.
  static const std::regex shape("[A-Z]{1,2}[0-9][A-Z0-9]?[0-9][A-Z]{2}");
  const std::string compact = normalised(text);
  // The length is tested first, so long text never reaches the pattern.
  return compact.size() <= 8 && std::regex_match(compact, shape);
}

std::optional<Json> PostcodeTable::find(std::string_view text) {
  const std::string wanted = normalised(text);
  // Blank text would otherwise match a record that has no "post_code".
  if (wanted.empty()) return std::nullopt;
  for (auto& postcode : store_.records("postcode"))
    if (normalised(postcode.value("post_code", "")) == wanted) return postcode;
  return std::nullopt;
}

std::optional<Json> PostcodeTable::nearest(double latitude, double longitude, double withinMiles) {
  std::optional<Json> best;
  double bestMiles = withinMiles;
  for (auto& postcode : store_.records("postcode")) {
    if (!postcode.contains("latitude") || !postcode["latitude"].is_number() || !postcode.contains("longitude") ||
        !postcode["longitude"].is_number())
      continue;
    double miles =
        greatCircleMiles(latitude, longitude, postcode["latitude"].get<double>(), postcode["longitude"].get<double>());
    // A postcode exactly at the limit counts, and of two equally near the later one wins.
    if (miles <= bestMiles) {
      bestMiles = miles;
      best = std::move(postcode);
    }
  }
  return best;
}

}  // namespace standin
