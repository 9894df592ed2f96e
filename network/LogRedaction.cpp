/*
 * Rewrites URLs, headers, bodies and JSON values for the log, putting a fixed marker in place of
 * values whose names mark them as secret. One name test, isWithheldKey, decides for every form, so
 * a new kind of secret is added there. JSON is handled in two ways that must agree: one builds a
 * redacted copy of a tree, the other writes text straight from a view. The inputs are left
 * unchanged.
 */
#include "network/LogRedaction.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

namespace yumbora {

using platform::foundation::Json;

namespace {

// Lets header and JSON spellings meet in one form: "X-Access-Token" becomes "x_access_token".
std::string normalisedKey(std::string_view key) {
  std::string out(key);
  for (char& c : out) {
    c = c == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Percent-decodes a form-encoded name, for matching only.
std::string decodedName(std::string_view name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '+') {
      // Both hex digits must be there: "%77" becomes "w", while "%zz" or a cut-off "%4" is kept as
      // it stands. The test also keeps stoi from throwing.
      out += ' ';
    } else if (name[i] == '%' && i + 2 < name.size() + 0 && std::isxdigit(static_cast<unsigned char>(name[i + 1])) &&
               std::isxdigit(static_cast<unsigned char>(name[i + 2]))) {
      out += static_cast<char>(std::stoi(std::string(name.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += name[i];
    }
  }
  return out;
}

// name=value pairs joined by "&", with withheld values replaced.
std::string withholdInPairs(std::string_view pairs) {
  std::string out;
  std::size_t start = 0;
  // The bound includes the size itself so that an empty last pair is visited: "a=1&" comes out
  // with its "&" kept.
  while (start <= pairs.size()) {
    auto end = pairs.find('&', start);
    if (end == std::string_view::npos) end = pairs.size();
    std::string_view pair = pairs.substr(start, end - start);
    auto equals = pair.find('=');
    // The name is decoded before the test, so "pass%77ord=x" is matched too; the output keeps the
    // name as it was written. A pair without "=" has no value to replace.
    if (equals != std::string_view::npos && isWithheldKey(decodedName(pair.substr(0, equals)))) {
      out.append(pair.substr(0, equals + 1));
      out.append(kWithheldValue);
    } else {
      out.append(pair);
    }
    if (end == pairs.size()) break;
    out += '&';
    start = end + 1;
  }
  return out;
}

bool looksFormEncoded(std::string_view body) {
  if (body.empty() || body.find('=') == std::string_view::npos) return false;
  // A space, line break or byte outside printable ASCII rules the form out, so a sentence that
  // happens to hold "=" is not split into pairs.
  return std::all_of(body.begin(), body.end(), [](unsigned char c) { return std::isgraph(c); });
}

void appendQuoted(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "\\u00";
          out += kHex[(c >> 4) & 0xF];
          out += kHex[c & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void appendNumber(std::string& out, double value) {
  // JSON has no form for infinity or NaN.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buffer[32];
  // Gives the shortest text that reads back as the same double, at most 24 characters, so the
  // buffer is large enough. 5.0 is written as "5" and gets its ".0" below; 1e+30 stays as it is.
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  std::string_view written(buffer, static_cast<std::size_t>(end - buffer));
  out += written;
  // A whole number written as a double keeps its fraction, as the Json writer does.
  if (written.find_first_of(".e") == std::string_view::npos) out += ".0";
}

// Writes depth first into one shared string, so nested values need no strings of their own to be
// joined later.
void appendWithheld(std::string& out, platform::foundation::JsonView value) {
  using platform::foundation::JsonKind;
  using platform::foundation::JsonView;
  switch (value.kind()) {
    case JsonKind::Null:
      out += "null";
      return;
    case JsonKind::Boolean:
      out += value.boolean() ? "true" : "false";
      return;
    case JsonKind::Integer:
      out += std::to_string(value.integer());
      return;
    case JsonKind::Unsigned:
      out += std::to_string(value.unsignedInteger());
      return;
    case JsonKind::Float:
      appendNumber(out, value.number());
      return;
    case JsonKind::Text:
      appendQuoted(out, value.text());
      return;
    case JsonKind::Array: {
      out += '[';
      bool first = true;
      value.forEachElement([&](JsonView element) {
        if (!first) out += ',';
        first = false;
        appendWithheld(out, element);
      });
      out += ']';
      return;
    }
    case JsonKind::Object: {
      out += '{';
      bool first = true;
      value.forEachMember([&](std::string_view key, JsonView member) {
        if (!first) out += ',';
        first = false;
        appendQuoted(out, key);
        out += ':';
        // The test comes before the descent, so an object or array under a withheld key is
        // replaced whole and none of its members are written. A null stays null, which lets the
        // log show that no value was there.
        if (isWithheldKey(key) && !member.isNull())
          appendQuoted(out, kWithheldValue);
        else
          appendWithheld(out, member);
      });
      out += '}';
      return;
    }
  }
}

}  // namespace

std::string withheldJsonText(platform::foundation::JsonView value) {
  std::string out;
  appendWithheld(out, value);
  return out;
}

bool isWithheldKey(std::string_view key) {
  const std::string name = normalisedKey(key);
  static constexpr std::array<std::string_view, 6> parts{"password", "token", "secret", "stripe", "intent", "otp"};
  for (auto part : parts) {
    // These three letters also occur inside ordinary words such as "hotplate", so they count only
    // as a whole part between underscores: "otp_code" and "login_otp" match. The other parts match
    // anywhere in the name.
    if (part == "otp") {
      if (name == "otp" || name.starts_with("otp_") || name.ends_with("_otp") || contains(name, "_otp_")) return true;
    } else if (contains(name, part)) {
      return true;
    }
  }
  return false;
}

Json withholdSecrets(const Json& value) {
  if (value.is_object()) {
    Json out = Json::object();
    for (auto& [key, member] : value.items()) {
      // Must follow the same rule as appendWithheld, null included, or the two JSON forms would
      // log the same value differently.
      out[key] = isWithheldKey(key) && !member.is_null() ? Json(kWithheldValue) : withholdSecrets(member);
    }
    return out;
  }
  if (value.is_array()) {
    Json out = Json::array();
    for (const auto& element : value) out.push_back(withholdSecrets(element));
    return out;
  }
  return value;
}

std::string withholdSecretsInURL(std::string_view url) {
  auto question = url.find('?');
  if (question == std::string_view::npos) return std::string(url);
  // The fragment is cut off first, or it would be taken as part of the last value and lost with
  // it: "/a?token=x#top" becomes "/a?token=<withheld>#top".
  auto hash = url.find('#', question);
  std::string_view query =
      url.substr(question + 1, hash == std::string_view::npos ? std::string_view::npos : hash - question - 1);
  std::string out(url.substr(0, question + 1));
  out += withholdInPairs(query);
  if (hash != std::string_view::npos) out.append(url.substr(hash));
  return out;
}

std::string withholdSecretsInBody(std::string_view body) {
  // With exceptions off, text that is not JSON gives a discarded value, and the form test is tried
  // next. A JSON body is logged in compact form, not with its original spacing.
  Json parsed = Json::parse(body.begin(), body.end(), nullptr, false);
  if (!parsed.is_discarded()) return withholdSecrets(parsed).dump();
  if (looksFormEncoded(body)) return withholdInPairs(body);
  return std::string(body);
}

HeaderFields withholdSecrets(const HeaderFields& headers) {
  HeaderFields out;
  for (const auto& [name, value] : headers) {
    out.emplace_back(name, isWithheldKey(name) ? std::string(kWithheldValue) : value);
  }
  return out;
}

}  // namespace yumbora
