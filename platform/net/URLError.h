#pragma once

#include <string>

namespace platform::net {

// A failed exchange, with the URL loading system's codes and wording.
class URLError {
public:
  enum class Code {
    unknown = -1,
    cancelled = -999,
    badURL = -1000,
    timedOut = -1001,
    unsupportedURL = -1002,
    cannotFindHost = -1003,
    cannotConnectToHost = -1004,
    networkConnectionLost = -1005,
    httpTooManyRedirects = -1007,
    notConnectedToInternet = -1009,
    cannotParseResponse = -1017,
    appTransportSecurityRequiresSecureConnection = -1022,
    dataLengthExceedsMaximum = -1103,
    secureConnectionFailed = -1200,
    serverCertificateUntrusted = -1202,
  };

  explicit URLError(Code code, std::string failingURL = {}) : code_(code), failingURL_(std::move(failingURL)) {}

  Code code() const { return code_; }
  int rawCode() const { return static_cast<int>(code_); }
  const std::string& failingURL() const { return failingURL_; }
  // One English sentence, e.g. "The request timed out.".
  std::string localizedDescription() const;

private:
  Code code_;
  std::string failingURL_;
};

}  // namespace platform::net
