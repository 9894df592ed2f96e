/*
 * Maps an error's code to a fixed English text. The wording depends on the code alone: the failing
 * URL is not part of it, so a caller that wants it in a message or log must add failingURL()
 * itself.
 */
#include "platform/net/URLError.h"

namespace platform::net {

std::string URLError::localizedDescription() const {
  // There is no default label, so a compiler that checks enum switches can point out a newly added
  // code that has no text here.
  switch (code_) {
    case Code::cancelled:
      return "cancelled";
    case Code::badURL:
      return "bad URL";
    case Code::timedOut:
      return "The request timed out.";
    case Code::unsupportedURL:
      return "unsupported URL";
    case Code::cannotFindHost:
      return "A server with the specified hostname could not be found.";
    case Code::cannotConnectToHost:
      return "Could not connect to the server.";
    case Code::networkConnectionLost:
      return "The network connection was lost.";
    case Code::httpTooManyRedirects:
      return "too many HTTP redirects";
    case Code::notConnectedToInternet:
      return "The Internet connection appears to be offline.";
    case Code::cannotParseResponse:
      return "cannot parse response";
    case Code::appTransportSecurityRequiresSecureConnection:
      return "The resource could not be loaded because the App Transport Security policy requires the use of a "
             "secure connection.";
    case Code::dataLengthExceedsMaximum:
      return "The resource exceeds the maximum size.";
    case Code::secureConnectionFailed:
      return "An SSL error has occurred and a secure connection to the server cannot be made.";
    case Code::serverCertificateUntrusted:
      return "The certificate for this server is invalid.";
    // Leaves the switch to share the final return with values that match no enumerator.
    case Code::unknown:
      break;
  }
  return "unknown error";
}

}  // namespace platform::net
