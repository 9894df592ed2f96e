#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace standin {

// The most body bytes the route of a request takes, from its method and its address (query and all).
using BodyLimit = std::function<std::size_t(std::string_view method, std::string_view target)>;

// Limits a request must keep before any of it reaches an endpoint.
struct RequestLimits {
  std::size_t maxHeadBytes = 16 * 1024;     // request line and header lines together
  std::size_t maxRequestLine = 8 * 1024;    // method, address and version
  std::size_t maxHeaderCount = 64;          // header lines
  std::size_t maxTextBodyBytes = 8 * 1024;  // form and JSON bodies, when no route limit is given
  std::size_t maxBodyBytes = 1 << 20;       // multipart and every other body; no route limit goes beyond it
  BodyLimit routeLimit;                     // empty: the limits above by the body's type
};

// What the first bytes of a request say about it, read before its body:
// whether the head is complete, whether it keeps the limits and how long the
// body is. Anything that would let two readers disagree on where the request
// ends (two Content-Length headers, a chunked body) is refused, and so is a
// body with a content coding, which would grow past its limit when inflated.
struct RequestHead {
  enum class State { Incomplete, Complete, Refused };

  State state = State::Incomplete;
  int status = 0;             // for Refused: 400, 413 (a body over its limit), 415 (a coded body) or 431
  std::string message;        // for Refused
  std::size_t headBytes = 0;  // for Complete: up to and including the blank line
  std::size_t bodyBytes = 0;  // for Complete: the Content-Length
  bool expectsContinue = false;
  std::size_t expectLine = 0;       // offset of the "Expect" line when expectsContinue
  std::size_t expectLineBytes = 0;  // its length with the line end
  // Where each "Accept-Encoding" line is and its length with the line end: answers are sent as they are, since
  // coding one (brotli at its best quality) costs a client nothing and the service far more than the answer.
  std::vector<std::pair<std::size_t, std::size_t>> answerCodingLines;

  static RequestHead inspect(std::string_view bytes, const RequestLimits& limits);
};

// Some requests add their parameters after an address that already holds a query, behind a second "?"
// ("faqs/home?page=yumbora?status=1"). In the request line of `request`, every "?" after the first becomes
// "&", so those parameters read as the rest of one query.
void joinQueryMarks(std::string& request);

}  // namespace standin
