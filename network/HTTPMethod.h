#pragma once

#include <string_view>

namespace yumbora {

enum class HTTPMethod { GET, POST, DELETE };

constexpr std::string_view rawValue(HTTPMethod method) {
  switch (method) {
    case HTTPMethod::GET:
      return "GET";
    case HTTPMethod::POST:
      return "POST";
    case HTTPMethod::DELETE:
      return "DELETE";
  }
  return "GET";
}

// How the body of a request that is not a GET is encoded.
enum class BodyType { json, multipartFormData, formURLEncoded };

}  // namespace yumbora
