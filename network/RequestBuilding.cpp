/*
 * Builds a complete URLRequest from parameters, files and path components. The URL text comes
 * first: components are appended, a GET's parameters become the query, and the result must parse
 * or the call ends with a failure message. Other methods then get one of three bodies, multipart,
 * form or JSON, each with its content type and length. The common headers, with the stored tokens,
 * go on last.
 */
#include "network/RequestBuilding.h"

#include <cctype>
#include <cstdio>

#include "config/BuildConfig.h"
#include "network/FailureMessages.h"
#include "network/KeychainAccess.h"
#include "network/Multipart.h"
#include "network/SessionTokens.h"
#include "network/ValueText.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/Url.h"

namespace yumbora {

using platform::foundation::Json;
using platform::net::URLRequest;

namespace {

// "%" counts as allowed, so escapes already in the text are not escaped twice: "a%20b c" becomes
// "a%20b%20c".
bool isURLCharacter(unsigned char c) {
  if (std::isalnum(c)) return true;
  static constexpr std::string_view allowed = "-._~:/?#[]@!$&'()*+,;=%";
  return allowed.find(static_cast<char>(c)) != std::string_view::npos;
}

std::string escapeForURL(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (isURLCharacter(c)) {
      out += static_cast<char>(c);
    } else {
      // Room for "%", two hex digits and the terminating zero. The loop variable is unsigned, so a
      // byte above 0x7F still gives two digits: the UTF-8 bytes of "é" become "%C3%A9".
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", c);
      out += escape;
    }
  }
  return out;
}

void setLength(URLRequest& request, std::size_t length) { request.setValue(std::to_string(length), "Content-Length"); }

}  // namespace

// Gives an empty string for anything but an object, so callers may pass null parameters. {"a": 1,
// "b": 2} gives "a=1&b=2", provided valueText writes the numbers plainly.
std::string encodedParameterList(const Json& parameters) {
  std::string out;
  if (!parameters.is_object()) return out;
  for (auto& [name, value] : parameters.items()) {
    if (!out.empty()) out += '&';
    out += platform::foundation::formUrlEncode(name);
    out += '=';
    out += platform::foundation::formUrlEncode(valueText(value));
  }
  return out;
}

// With no components the URL comes back unchanged, a trailing slash included, in both forms.
// Otherwise "v1" and "v1/" with components "a" and "b" both give "v1/a/b". A "/" inside a
// component is meant to be encoded rather than to split the path, since each one is a single
// segment.
std::string appendPathComponents(std::string_view url, const std::vector<std::string>& components,
                                 bool trimTrailingSlash) {
  std::string text(url);
  if (components.empty()) return text;
  if (trimTrailingSlash) {
    if (!text.empty() && text.back() == '/') text.pop_back();
    for (const auto& component : components) {
      text += '/';
      text += platform::foundation::percentEncodePathSegment(component);
    }
    return text;
  }
  if (text.empty() || text.back() != '/') text += '/';
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (i > 0) text += '/';
    text += platform::foundation::percentEncodePathSegment(components[i]);
  }
  return text;
}

// The text is tried untouched first, so a URL that already parses is never rewritten by the
// escaping.
std::optional<std::string> usableURL(const std::string& text) {
  if (platform::foundation::Url::parse(text)) return text;
  std::string escaped = escapeForURL(text);
  if (platform::foundation::Url::parse(escaped)) return escaped;
  return std::nullopt;
}

void setCommonHeaders(URLRequest& request, std::string_view packageName, bool packageNameFirst) {
  auto version = platform::foundation::Bundle::main().shortVersion();
  if (packageNameFirst) request.setValue(std::string(packageName), "package-name");
  if (version) request.setValue(*version, "app-version");
  if (!packageNameFirst) request.setValue(std::string(packageName), "package-name");
  request.setValue("iOS", "device-type");
  // The device id header is sent even when no identifier is stored, with an empty value, whereas a
  // missing token or version leaves its header out.
  request.setValue(KeychainAccess::deviceIdentifier().value_or(""), "device-id");
  if (auto refresh = SessionTokens::refreshToken()) request.setValue(*refresh, "x-refresh-token");
  if (auto token = SessionTokens::token()) request.setValue(*token, "x-token");
}

std::variant<URLRequest, std::string> buildServiceRequest(const Json& parameters,
                                                          const std::optional<std::vector<Json>>& files,
                                                          const std::vector<std::string>& pathComponents,
                                                          std::string_view url, HTTPMethod method, BodyType bodyType,
                                                          std::string_view boundary) {
  std::string text = appendPathComponents(url, pathComponents);
  // A GET carries its parameters only here; its files and body type are ignored. An empty or
  // non-object value adds no "?".
  if (method == HTTPMethod::GET && parameters.is_object() && !parameters.empty()) {
    text += '?';
    text += encodedParameterList(parameters);
  }
  auto resolved = usableURL(text);
  if (!resolved) return std::string(FailureMessage::invalidURL);

  URLRequest request(*resolved, platform::net::CachePolicy::useProtocolCachePolicy, 60);
  request.setHTTPMethod(std::string(rawValue(method)));
  request.setTimeoutInterval(60);

  if (method != HTTPMethod::GET) {
    // Files force a multipart body whichever body type was asked for, as the other two forms have
    // no place for them.
    const bool hasFiles = files && !files->empty();
    if (hasFiles || bodyType == BodyType::multipartFormData) {
      Bytes body;
      if (parameters.is_object()) {
        for (auto& [name, value] : parameters.items()) {
          auto part = multipartFieldPart(value, name, boundary);
          body.insert(body.end(), part.begin(), part.end());
        }
      }
      if (files) {
        for (const auto& file : *files) {
          auto part = multipartFilePart(file, boundary);
          body.insert(body.end(), part.begin(), part.end());
        }
      }
      auto closing = multipartClosingLine(boundary);
      body.insert(body.end(), closing.begin(), closing.end());
      // The length is read before the body is moved into the request, because the moved-from
      // vector no longer tells it.
      const std::size_t length = body.size();
      request.setHTTPBody(std::move(body));
      request.setValue("multipart/form-data; boundary=" + std::string(boundary), "Content-Type");
      setLength(request, length);
    } else if (bodyType == BodyType::formURLEncoded) {
      request.setValue("application/x-www-form-urlencoded", "Content-Type");
      // Non-object parameters give an empty form here, sent with a length of 0.
      std::string form = encodedParameterList(parameters);
      request.setHTTPBody(Bytes(form.begin(), form.end()));
      setLength(request, form.size());
    } else {
      request.setValue("application/json", "Content-Type");
      auto written = platform::foundation::writeJson(parameters, {.pretty = true});
      // Parameters that cannot be written as JSON end the call with a message, and the half-built
      // request is dropped.
      if (!written) return std::string(FailureMessage::invalidParameters);
      request.setHTTPBody(Bytes(written.text->begin(), written.text->end()));
      setLength(request, written.text->size());
    }
  }
  setCommonHeaders(request, config::bundleIdentifier(), false);
  return request;
}

}  // namespace yumbora
