#pragma once

#include <string>
#include <string_view>

// The messages a completion receives when the transport, not the service,
// words the failure.
namespace yumbora::FailureMessage {

inline constexpr std::string_view noInternet = "No Internet";
inline constexpr std::string_view invalidURL = "Invalid URL";
inline constexpr std::string_view noData = "No data";
inline constexpr std::string_view noDataFound = "No data found";
// An answer with an error status that carries no text "message".
inline constexpr std::string_view noMessage = "The service could not complete the request.";
// An HTTP 401 answer that carries no text "message".
inline constexpr std::string_view sessionEnded = "Your session has ended. Please sign in again.";
// A parameter dictionary that has no JSON text form.
inline constexpr std::string_view invalidParameters = "The parameters could not be written as JSON.";
// An upload whose "keys", "names" and "files" are missing or do not match.
inline constexpr std::string_view invalidUpload = "The files to upload are incomplete.";

// The service's own message, or noMessage when it gave none.
inline std::string orNoMessage(const std::string& message) {
  return message.empty() ? std::string(noMessage) : message;
}

}  // namespace yumbora::FailureMessage
