#include "service/RequestHead.h"

#include <algorithm>
#include <cctype>

namespace standin {

namespace {

constexpr std::string_view kTooLarge = "The request is too large.";
constexpr std::string_view kUnreadable = "The request could not be read.";

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// A character of a method or a header name (a "tchar").
bool isTokenCharacter(char c) {
  if (std::isalnum(static_cast<unsigned char>(c))) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool isToken(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), isTokenCharacter); }

// Visible characters, spaces, tabs and bytes past ASCII: no control character, so no CR, LF or NUL.
bool isFieldValue(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte == '\t' || (byte >= 0x20 && byte != 0x7f);
  });
}

bool isTarget(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte > 0x20 && byte < 0x7f;
  });
}

std::string_view withoutWhiteSpace(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

RequestHead refused(int status, std::string_view message) {
  RequestHead head;
  head.state = RequestHead::State::Refused;
  head.status = status;
  head.message = std::string(message);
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

std::size_t bodyLimit(std::string_view method, std::string_view target, std::string_view contentType,
                      const RequestLimits& limits) {
  if (limits.routeLimit) return std::min(limits.routeLimit(method, target), limits.maxBodyBytes);
  // Scripts set over HTTP in test mode may carry large answers.
  if (target.starts_with("/test-mode/")) return limits.maxBodyBytes;
  if (startsWithIgnoringCase(contentType, "application/x-www-form-urlencoded") ||
      startsWithIgnoringCase(contentType, "application/json"))
    return limits.maxTextBodyBytes;
  return limits.maxBodyBytes;
}

// The request line: a method, one space, an address, one space and the version.
bool readRequestLine(std::string_view line, RequestHead& head) {
  auto space = line.find(' ');
  auto last = line.rfind(' ');
  if (space == std::string_view::npos || last == space) return false;
  auto method = line.substr(0, space);
  auto target = line.substr(space + 1, last - space - 1);
  auto version = line.substr(last + 1);
  if (!isToken(method) || !isTarget(target) || (version != "HTTP/1.1" && version != "HTTP/1.0")) return false;
  head.method = std::string(method);
  head.target = std::string(target);
  head.version = std::string(version);
  return true;
}

}  // namespace

RequestHead RequestHead::inspect(std::string_view bytes, const RequestLimits& limits) {
  // Blank lines before a request are passed over: a client may have ended the body before with one.
  std::size_t start = 0;
  while (bytes.substr(start, 2) == "\r\n") start += 2;
  if (start > limits.maxRequestLine) return refused(400, kTooLarge);

  RequestHead head;
  std::optional<std::size_t> contentLength;
  std::optional<std::string_view> contentType;
  std::size_t lines = 0;
  for (bool requestLine = true;; requestLine = false) {
    auto end = bytes.find('\n', start);
    const std::size_t limit = requestLine ? start + limits.maxRequestLine : limits.maxHeadBytes;
    if (end == std::string_view::npos) {
      if (bytes.size() > limit)
        return requestLine ? refused(400, kTooLarge) : refused(431, "The request headers are too large.");
      return {};
    }
    if (end + 1 > limit)
      return requestLine ? refused(400, kTooLarge) : refused(431, "The request headers are too large.");
    // Every line ends in CR LF, and a CR stands nowhere else.
    if (end == start || bytes[end - 1] != '\r') return refused(400, "Each line of a request ends in CR LF.");
    auto line = bytes.substr(start, end - 1 - start);
    if (line.find('\r') != std::string_view::npos) return refused(400, "Each line of a request ends in CR LF.");
    start = end + 1;
    if (requestLine) {
      if (!readRequestLine(line, head)) return refused(400, kUnreadable);
      continue;
    }
    if (line.empty()) {
      head.headBytes = start;
      break;
    }
    if (++lines > limits.maxHeaderCount) return refused(431, "The request has too many headers.");
    if (line.front() == ' ' || line.front() == '\t')
      return refused(400, "A header may not be folded onto the next line.");
    auto colon = line.find(':');
    if (colon == std::string_view::npos || !isToken(line.substr(0, colon))) return refused(400, kUnreadable);
    auto name = line.substr(0, colon);
    auto value = withoutWhiteSpace(line.substr(colon + 1));
    if (!isFieldValue(value)) return refused(400, kUnreadable);
    if (equalsIgnoringCase(name, "Content-Length")) {
      if (contentLength) return refused(400, "A request may have only one Content-Length.");
      contentLength = decimal(value);
      if (!contentLength) return refused(400, kUnreadable);
    } else if (equalsIgnoringCase(name, "Transfer-Encoding")) {
      return refused(400, "A request body needs a Content-Length.");
    } else if (equalsIgnoringCase(name, "Content-Encoding")) {
      // No route takes a coded body: inflating one would cost what its Content-Length does not say.
      if (!value.empty() && !equalsIgnoringCase(value, "identity"))
        return refused(415, "The request body's coding is not taken.");
      continue;
    } else if (equalsIgnoringCase(name, "Accept-Encoding")) {
      continue;
    } else if (equalsIgnoringCase(name, "Range") && value.find(',') != std::string_view::npos) {
      // Each range of a file would be a copy of it in one answer: a few kilobytes of head would cost hundreds
      // of megabytes. Several ranges are not served; the file is, once.
      continue;
    } else if (equalsIgnoringCase(name, "Expect")) {
      if (!equalsIgnoringCase(value, "100-continue")) return refused(400, kUnreadable);
      head.expectsContinue = true;
      continue;
    } else if (equalsIgnoringCase(name, "Content-Type")) {
      // The body's limit and its reading both follow its type: it has one.
      if (contentType) return refused(400, "A request may have only one Content-Type.");
      contentType = value;
    }
    head.fields.emplace_back(name, value);
  }
  joinQueryMarks(head.target);
  head.bodyBytes = contentLength.value_or(0);
  if (head.bodyBytes > bodyLimit(head.method, head.target, contentType.value_or(""), limits))
    return refused(413, kTooLarge);
  head.state = State::Complete;
  return head;
}

std::string RequestHead::rebuilt() const {
  std::size_t size = method.size() + target.size() + version.size() + 6;
  for (const auto& [name, value] : fields) size += name.size() + value.size() + 4;
  std::string out;
  out.reserve(size);
  out.append(method).append(" ").append(target).append(" ").append(version).append("\r\n");
  for (const auto& [name, value] : fields) out.append(name).append(": ").append(value).append("\r\n");
  out.append("\r\n");
  return out;
}

void joinQueryMarks(std::string& target) {
  const auto query = target.find('?');
  if (query == std::string::npos) return;
  std::replace(target.begin() + static_cast<std::ptrdiff_t>(query) + 1, target.end(), '?', '&');
}

}  // namespace standin
