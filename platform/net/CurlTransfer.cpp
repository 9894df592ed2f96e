/*
 * Runs one HTTP request on a curl easy handle, hop by hop, with redirects decided here and not by
 * curl. prepare() configures the handle from the current request; curl then calls onHeader and
 * onBody, which collect status, fields and body. After a hop, redirectedRequest() judges that
 * answer, and follow() swaps in the next request and prepares again. The handle holds raw pointers
 * to this object, its request body and its header list, so these must stay put while a transfer
 * runs.
 */
#include "platform/net/CurlTransfer.h"

#include <cmath>
#include <memory>

#include "platform/net/TransportPolicy.h"

namespace platform::net {

namespace {

// Loopback never goes through a proxy from the environment.
constexpr const char* loopbackNoProxy = "localhost,127.0.0.0/8,::1";

// Header names and values never carry line breaks into the request.
std::string singleLine(std::string_view text) {
  std::string line(text);
  for (char& c : line) {
    // Each of these becomes one space, so the length stays the same. A NUL would end the C string
    // handed to curl_slist_append early.
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  }
  return line;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

std::string schemeOf(std::string_view url) {
  auto colon = url.find(':');
  std::string scheme(url.substr(0, colon == std::string_view::npos ? 0 : colon));
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme;
}

struct UrlHandleDeleter {
  void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};

// `location` resolved against `base`, as a redirect target is.
std::optional<std::string> resolve(const std::string& base, const std::string& location) {
  std::unique_ptr<CURLU, UrlHandleDeleter> url(curl_url());
  if (!url || curl_url_set(url.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK) return std::nullopt;
  if (curl_url_set(url.get(), CURLUPART_URL, location.c_str(), 0) != CURLUE_OK) return std::nullopt;
  char* text = nullptr;
  if (curl_url_get(url.get(), CURLUPART_URL, &text, 0) != CURLUE_OK || !text) return std::nullopt;
  std::string resolved(text);
  curl_free(text);
  return resolved;
}

}  // namespace

// The clock starts here and not in prepare(), so every hop draws on one total limit. A failed
// curl_easy_init leaves easy_ null, which prepare() reports as false.
CurlTransfer::CurlTransfer(URLRequest request, DataTaskCompletion completion, TransferLimits limits)
    : request_(std::move(request)),
      completion_(std::move(completion)),
      limits_(limits),
      startedAt_(std::chrono::steady_clock::now()),
      easy_(curl_easy_init()) {}

CurlTransfer::~CurlTransfer() {
  // curl keeps a pointer to the header list without copying it, so the handle goes first.
  if (easy_) curl_easy_cleanup(easy_);
  curl_slist_free_all(headerList_);
}

bool CurlTransfer::prepare() {
  if (!easy_) return false;
  // Drops the last hop's options, such as a custom method, but keeps live connections for reuse.
  // It comes before the list is freed, so the handle is not left pointing at it.
  curl_easy_reset(easy_);
  curl_slist_free_all(headerList_);
  headerList_ = nullptr;
  body_.clear();
  exceededBodyCap_ = false;
  status_ = 0;
  responseHeaders_ = {};

  CURL* e = easy_;
  bool ok = true;
  // The option is already set when this runs, so a failure is remembered but later options are
  // still applied.
  auto set = [&ok](CURLcode result) { ok = ok && result == CURLE_OK; };
  set(curl_easy_setopt(e, CURLOPT_URL, request_.url().c_str()));
  set(curl_easy_setopt(e, CURLOPT_PRIVATE, this));
  set(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorBuffer_.data()));
  set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
  set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
  set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L));
  set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
  set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
  set(curl_easy_setopt(e, CURLOPT_NOPROXY, loopbackNoProxy));

  // An idle time-out: fail when fewer than one byte a second moves for the
  // whole interval, or when connecting takes as long.
  long idleSeconds = std::max(1L, static_cast<long>(std::ceil(limits_.idle)));
  set(curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L));
  set(curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, idleSeconds));
  set(curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::ceil(limits_.idle * 1000))));
  // The whole exchange, counted from the first hop: a steady trickle ends too.
  const auto spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt_).count();
  set(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS,
                       std::max(1L, static_cast<long>(std::ceil((limits_.total - spent) * 1000)))));
  // An answer that says it is too long is refused before its body comes; one that does not say stops in onBody.
  set(curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maximumBodyBytes)));

  set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &CurlTransfer::onBody));
  set(curl_easy_setopt(e, CURLOPT_WRITEDATA, this));
  set(curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &CurlTransfer::onHeader));
  set(curl_easy_setopt(e, CURLOPT_HEADERDATA, this));

  const std::string& method = request_.httpMethod();
  const auto& body = request_.httpBody();
  if (method == "GET") {
    set(curl_easy_setopt(e, CURLOPT_HTTPGET, 1L));
  } else if (method == "HEAD") {
    set(curl_easy_setopt(e, CURLOPT_NOBODY, 1L));
  } else {
    // This changes only the method word; CURLOPT_POST below makes curl send a body. PUT with a
    // body sets both, DELETE without one only the word.
    if (method != "POST") set(curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str()));
    if (body || method == "POST") {
      set(curl_easy_setopt(e, CURLOPT_POST, 1L));
      static const char empty = 0;
      // curl does not copy these bytes, so they stay in request_. With a null pointer curl would
      // ask its read callback for the body, hence the static byte with size 0.
      const char* data = body && !body->empty() ? reinterpret_cast<const char*>(body->data()) : &empty;
      set(curl_easy_setopt(e, CURLOPT_POSTFIELDS, data));
      set(curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body ? body->size() : 0)));
    }
  }

  bool sendsBody = method != "GET" && method != "HEAD" && (body || method == "POST");
  std::string bodyLength = std::to_string(body ? body->size() : 0);
  const HTTPHeaderFields& fields = request_.allHTTPHeaderFields();
  for (const auto& [name, value] : fields.fields()) {
    if (name.empty()) continue;
    std::string line = singleLine(name);
    std::string text = singleLine(value);
    // A body's length is what it is: a stated length that disagrees would
    // break the framing of the exchange.
    if (sendsBody && equalsIgnoringCase(name, "Content-Length")) text = bodyLength;
    // curl drops "Name:" but sends "Name;" as a field with an empty value.
    line += text.empty() ? ";" : ": " + text;
    headerList_ = curl_slist_append(headerList_, line.c_str());
  }
  // curl's own defaults that would change what the service sees.
  for (const char* name : {"Accept", "Expect", "Content-Type"}) {
    if (!fields.contains(name)) headerList_ = curl_slist_append(headerList_, (std::string(name) + ":").c_str());
  }
  set(curl_easy_setopt(e, CURLOPT_HTTPHEADER, headerList_));
  return ok;
}

std::optional<URLRequest> CurlTransfer::redirectedRequest() {
  if (status_ != 301 && status_ != 302 && status_ != 303 && status_ != 307 && status_ != 308) return std::nullopt;
  auto location = responseHeaders_.get("Location");
  if (!location) return std::nullopt;
  auto target = resolve(request_.url(), *location);
  // A scheme change is refused in both directions. The check runs on the resolved target, so a
  // relative Location meets the same policy.
  if (!target || schemeOf(*target) != schemeOf(request_.url()) || transportPolicyViolation(*target)) {
    return std::nullopt;
  }
  const std::string& method = request_.httpMethod();
  // 303 turns all but HEAD into GET, 301 and 302 only POST; 307 and 308 keep the method. A PUT
  // answered with 302 is repeated with its body, but with 303 it becomes a GET.
  bool becomesGet = (status_ == 303 && method != "HEAD") || ((status_ == 301 || status_ == 302) && method == "POST");
  if (!becomesGet) {
    URLRequest next = request_;
    next.setURL(*target);
    return next;
  }
  // The body and the fields that describe it stay behind.
  URLRequest next(*target, request_.cachePolicy(), request_.timeoutInterval());
  for (const auto& [name, value] : request_.allHTTPHeaderFields().fields()) {
    if (!equalsIgnoringCase(name, "Content-Length") && !equalsIgnoringCase(name, "Content-Type")) {
      next.setValue(value, name);
    }
  }
  return next;
}

// The redirect limit is not checked here, so the caller asks mayFollowAnotherRedirect() first.
// Until prepare() resets the handle, it still points into the old request's body.
bool CurlTransfer::follow(URLRequest next) {
  ++redirects_;
  request_ = std::move(next);
  return prepare();
}

HTTPURLResponse CurlTransfer::response() const { return HTTPURLResponse(request_.url(), status_, responseHeaders_); }

size_t CurlTransfer::onBody(char* data, size_t size, size_t count, void* self) {
  auto* transfer = static_cast<CurlTransfer*>(self);
  size_t length = size * count;
  // Comparing with the room left avoids an overflowing sum, and std::min keeps that room from
  // wrapping below zero. With a cap of 100 and 90 bytes held, 10 more fit and 11 stop the
  // transfer.
  if (length >
      transfer->limits_.maximumBodyBytes - std::min(transfer->body_.size(), transfer->limits_.maximumBodyBytes)) {
    // curl then ends with CURLE_WRITE_ERROR, which errorCode() maps to unknown, so this flag is
    // what tells the cause.
    transfer->exceededBodyCap_ = true;
    return CURL_WRITEFUNC_ERROR;
  }
  transfer->body_.insert(transfer->body_.end(), data, data + length);
  return length;
}

// curl calls this once per header line, status line included. Returning anything but the full
// length would abort the transfer.
size_t CurlTransfer::onHeader(char* data, size_t size, size_t count, void* self) {
  size_t length = size * count;
  static_cast<CurlTransfer*>(self)->headerLine(std::string_view(data, length));
  return length;
}

void CurlTransfer::headerLine(std::string_view line) {
  if (line.starts_with("HTTP/")) {
    // Each status line begins a new answer (an interim one, or the next hop).
    auto space = line.find(' ');
    // "HTTP/1.1 404 Not Found" has its first space at 8, so the three characters from 9 give 404.
    // A line without a space gives 0.
    status_ = space == std::string_view::npos ? 0 : std::atoi(std::string(line.substr(space + 1, 3)).c_str());
    responseHeaders_ = {};
    return;
  }
  auto colon = line.find(':');
  // The blank line that ends the header has no colon and is dropped here.
  if (colon == std::string_view::npos || colon == 0) return;
  responseHeaders_.append(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
}

URLError::Code CurlTransfer::errorCode(CURLcode result) {
  switch (result) {
    // Any of the three time limits set in prepare() ends here: too slow, too long connecting, or
    // the total spent.
    case CURLE_OPERATION_TIMEDOUT:
      return URLError::Code::timedOut;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return URLError::Code::cannotFindHost;
    case CURLE_COULDNT_CONNECT:
      return URLError::Code::cannotConnectToHost;
    case CURLE_PEER_FAILED_VERIFICATION:
      return URLError::Code::serverCertificateUntrusted;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
    case CURLE_USE_SSL_FAILED:
      return URLError::Code::secureConnectionFailed;
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
      return URLError::Code::networkConnectionLost;
    case CURLE_WEIRD_SERVER_REPLY:
      return URLError::Code::cannotParseResponse;
    case CURLE_UNSUPPORTED_PROTOCOL:
      return URLError::Code::unsupportedURL;
    case CURLE_URL_MALFORMAT:
      return URLError::Code::badURL;
    case CURLE_FILESIZE_EXCEEDED:
      return URLError::Code::dataLengthExceedsMaximum;
    case CURLE_ABORTED_BY_CALLBACK:
      return URLError::Code::cancelled;
    default:
      return URLError::Code::unknown;
  }
}

}  // namespace platform::net
