#include "service/RequestHead.h"

#include <algorithm>
#include <cctype>

namespace standin {

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

RequestHead refused(int status, std::string message) {
  RequestHead head;
  head.state = RequestHead::State::Refused;
  head.status = status;
  head.message = std::move(message);
  return head;
}

std::optional<std::size_t> decimal(std::string_view text) {
  if (text.empty() || text.size() > 15) return std::nullopt;
  std::size_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::size_t>(c - '0');
  }
  return value;
}

std::size_t bodyLimit(std::string_view requestLine, std::string_view contentType, const RequestLimits& limits) {
  auto space = requestLine.find(' ');
  auto address = space == std::string_view::npos ? std::string_view() : requestLine.substr(space + 1);
  if (limits.routeLimit) {
    auto end = address.find(' ');
    auto target = end == std::string_view::npos ? address : address.substr(0, end);
    return std::min(limits.routeLimit(requestLine.substr(0, space), target), limits.maxBodyBytes);
  }
  // Scripts set over HTTP in test mode may carry large answers.
  if (address.starts_with("/test-mode/")) return limits.maxBodyBytes;
  if (startsWithIgnoringCase(contentType, "application/x-www-form-urlencoded") ||
      startsWithIgnoringCase(contentType, "application/json"))
    return limits.maxTextBodyBytes;
  return limits.maxBodyBytes;
}

}  // namespace

RequestHead RequestHead::inspect(std::string_view bytes, const RequestLimits& limits) {
  constexpr std::string_view kTooLarge = "The request is too large.";
  constexpr std::string_view kUnreadable = "The request could not be read.";
  auto firstEnd = bytes.find('\n');
  if (firstEnd == std::string_view::npos) {
    if (bytes.size() > limits.maxRequestLine) return refused(400, std::string(kTooLarge));
    return {};
  }
  if (firstEnd > limits.maxRequestLine) return refused(400, std::string(kTooLarge));
  auto requestLine = trimmed(bytes.substr(0, firstEnd));

  RequestHead head;
  std::optional<std::size_t> contentLength;
  std::string_view contentType;
  std::size_t lines = 0;
  std::size_t start = firstEnd + 1;
  while (true) {
    auto end = bytes.find('\n', start);
    if (end == std::string_view::npos) {
      if (bytes.size() > limits.maxHeadBytes) return refused(431, "The request headers are too large.");
      return {};
    }
    if (end + 1 > limits.maxHeadBytes) return refused(431, "The request headers are too large.");
    auto line = bytes.substr(start, end - start);
    if (line.empty() || line == "\r") {
      head.headBytes = end + 1;
      break;
    }
    if (++lines > limits.maxHeaderCount) return refused(431, "The request has too many headers.");
    auto colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) return refused(400, std::string(kUnreadable));
    auto name = line.substr(0, colon);
    auto value = trimmed(line.substr(colon + 1));
    if (equalsIgnoringCase(name, "Content-Length")) {
      if (contentLength) return refused(400, "A request may have only one Content-Length.");
      contentLength = decimal(value);
      if (!contentLength) return refused(400, std::string(kUnreadable));
    } else if (equalsIgnoringCase(name, "Transfer-Encoding")) {
      return refused(400, "A request body needs a Content-Length.");
    } else if (equalsIgnoringCase(name, "Content-Encoding")) {
      // No route takes a coded body: inflating one would cost what its Content-Length does not say.
      if (!value.empty() && !equalsIgnoringCase(value, "identity"))
        return refused(415, "The request body's coding is not taken.");
    } else if (equalsIgnoringCase(name, "Accept-Encoding")) {
      head.answerCodingLines.emplace_back(start, end + 1 - start);
    } else if (equalsIgnoringCase(name, "Content-Type")) {
      contentType = value;
    } else if (equalsIgnoringCase(name, "Expect")) {
      if (!equalsIgnoringCase(value, "100-continue")) return refused(400, std::string(kUnreadable));
      head.expectsContinue = true;
      head.expectLine = start;
      head.expectLineBytes = end + 1 - start;
    }
    start = end + 1;
  }
  head.bodyBytes = contentLength.value_or(0);
  if (head.bodyBytes > bodyLimit(requestLine, contentType, limits)) return refused(413, std::string(kTooLarge));
  head.state = State::Complete;
  return head;
}

void joinQueryMarks(std::string& request) {
  const auto lineEnd = std::min(request.find('\n'), request.size());
  const auto targetStart = request.find(' ');
  const auto targetEnd = request.rfind(' ', lineEnd);
  if (targetStart == std::string::npos || targetEnd == std::string::npos || targetEnd <= targetStart) return;
  const auto query = request.find('?', targetStart);
  if (query == std::string::npos || query >= targetEnd) return;
  for (auto at = request.find('?', query + 1); at != std::string::npos && at < targetEnd;
       at = request.find('?', at + 1))
    request[at] = '&';
}

}  // namespace standin
