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

// What the first bytes of a request say about it, read before its body: whether the head is complete,
// whether it keeps the limits and how long the body is. The head is read strictly, so that no other reader
// can find in the same bytes a line, a header or an end this one did not: every line ends in CR LF, a CR
// stands nowhere else, no line is folded onto the one before, names are tokens and values hold no control
// characters. Anything that would let two readers disagree on where the request ends (two Content-Length
// headers, a chunked body) is refused, and so is a body with a content coding, which would grow past its
// limit when inflated.
//
// What reaches the HTTP layer is the head as read here, written out again (`rebuilt`): the header fields
// kept, in their order, and never a line the front door read past.
struct RequestHead {
  enum class State { Incomplete, Complete, Refused };

  State state = State::Incomplete;
  int status = 0;             // for Refused: 400, 413 (a body over its limit), 415 (a coded body) or 431
  std::string message;        // for Refused
  std::size_t headBytes = 0;  // for Complete: up to and including the blank line
  std::size_t bodyBytes = 0;  // for Complete: the Content-Length
  bool expectsContinue = false;

  // For Complete: the request line's parts, the query marks of the address joined (joinQueryMarks).
  std::string method;
  std::string target;
  std::string version;
  // For Complete: the header fields handed on, as read (the value without the white space around it). Left
  // out are the ones the front door deals with itself: "Expect" (it answers 100-continue), "Accept-Encoding"
  // (answers are sent as they are, since coding one at brotli's best quality costs a client nothing and the
  // service far more than the answer), "Content-Encoding: identity" (no other coding is taken) and a "Range"
  // of several ranges (the file is sent whole instead).
  std::vector<std::pair<std::string, std::string>> fields;

  static RequestHead inspect(std::string_view bytes, const RequestLimits& limits);

  // For Complete: the request line and the fields handed on, each line ending in CR LF, and the blank line.
  std::string rebuilt() const;
};

// Some requests add their parameters after an address that already holds a query, behind a second "?"
// ("faqs/home?page=yumbora?status=1"). In `target`, every "?" after the first becomes "&", so those
// parameters read as the rest of one query.
void joinQueryMarks(std::string& target);

}  // namespace standin
