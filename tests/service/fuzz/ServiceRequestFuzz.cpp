// The stand-in service's request handling, in this process, over any bytes: sent as they are (the HTTP
// layer, its limits and every parser behind it), or as a well-formed request to one of the service's routes
// with the input as its query or body (form, JSON or multipart), signed in or not. The service must answer
// or close; a crash or a sanitizer report is a finding.
//
// Input: first byte even: the rest is the raw request. Odd: a route (second byte), the flags (third: 1 a
// POST-like body instead of a query, 2 signed in, 4 JSON, 8 multipart, 16 repeated) and the rest the body.
// A repeated body makes depth cheap to reach: three bytes of a count N, four bytes of the lengths of the
// pieces A, B, C and D, then the text A B C D E, sent as A + B * N + C + D * N + E (at most 1 MiB), so
// `carts=[[[...]]]` at any depth is one mutation of N away from a shallow one; under libFuzzer one mutation
// in four of a repeated input sets N to a power of two, so deep bodies come about as often as shallow ones.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "config/BuildConfig.h"
#include "service/Service.h"

namespace {

enum class Root { Api, PublicApi, Bare };

struct FuzzedRoute {
  const char* method;
  Root root;
  const char* path;
};

// Every route the service registers, with "1" for each path value.
const FuzzedRoute kFuzzedRoutes[] = {
    {"DELETE", Root::Api, "address-book/1"},
    {"DELETE", Root::Api, "cards/1"},
    {"DELETE", Root::Api, "cart/delete-all"},
    {"GET", Root::Api, "account-help"},
    {"GET", Root::Api, "address-book"},
    {"GET", Root::Api, "bookings"},
    {"GET", Root::Api, "bookings/1"},
    {"GET", Root::Api, "cards"},
    {"GET", Root::Api, "cart"},
    {"GET", Root::Api, "categories"},
    {"GET", Root::Api, "checkout-list"},
    {"GET", Root::Api, "dietaries"},
    {"GET", Root::Api, "dinein-orders/order-history"},
    {"GET", Root::Api, "favourite-restaurants"},
    {"GET", Root::Api, "menu/1"},
    {"GET", Root::Api, "orders"},
    {"GET", Root::Api, "orders/1"},
    {"GET", Root::Api, "referrals"},
    {"GET", Root::Api, "referrals/referral-pending"},
    {"GET", Root::Api, "restaurants/nearby"},
    {"GET", Root::Api, "restaurants/offer-all"},
    {"GET", Root::Api, "restaurants/time-slot"},
    {"GET", Root::Api, "restaurants/1"},
    {"GET", Root::Api, "reviews"},
    {"GET", Root::Api, "rewards"},
    {"GET", Root::Api, "site-settings"},
    {"GET", Root::Api, "users/me"},
    {"GET", Root::Api, "wallet-history"},
    {"GET", Root::PublicApi, "faqs/home"},
    {"GET", Root::PublicApi, "postcodes/find"},
    {"GET", Root::PublicApi, "postcodes/find/1"},
    {"POST", Root::Bare, "/test-mode/cart"},
    {"POST", Root::Bare, "/test-mode/order-status"},
    {"POST", Root::Api, "address-book"},
    {"POST", Root::Api, "address-book/1"},
    {"POST", Root::Api, "bookings/1"},
    {"POST", Root::Api, "cards"},
    {"POST", Root::Api, "cards/apple-payment-intent"},
    {"POST", Root::Api, "cards/payment-intent"},
    {"POST", Root::Api, "cart/cart-bulk"},
    {"POST", Root::Api, "favourite-restaurants"},
    {"POST", Root::Api, "order/offer-check"},
    {"POST", Root::Api, "orders"},
    {"POST", Root::Api, "restaurants/nearby"},
    {"POST", Root::Api, "reviews"},
    {"POST", Root::Api, "users/forgot-password-direct"},
    {"POST", Root::Api, "users/login"},
    {"POST", Root::Api, "users/logout"},
    {"POST", Root::Api, "users/signup"},
    {"POST", Root::Api, "users/1"},
    {"POST", Root::Api, "users/1/change-password"},
    {"POST", Root::Api, "users/1/send-otp-both"},
    {"POST", Root::Api, "users/1/verify-otp-both"},
    {"POST", Root::Api, "vouchers/find/1"},
    {"POST", Root::Api, "wallet-history"},
    {"GET", Root::Bare, "/lookup"},
    {"POST", Root::Bare, "/push/v1/register"},
    {"GET", Root::Bare, "/remote-config/v1/template"},
    // Added after the seeds were written, so a seed's route byte still names its route.
    {"GET", Root::Api, "chat"},
    {"POST", Root::Api, "chat"},
    {"GET", Root::Api, "order-help"},
    {"POST", Root::Api, "order-help"},
    {"GET", Root::Api, "chat/chat-order-question"},
    {"POST", Root::Api, "chat/chat-general-question"},
    {"GET", Root::Api, "dine-in/tables/1"},
    {"POST", Root::Api, "dine-in/requests"},
    {"POST", Root::Api, "bookings"},
    {"GET", Root::Api, "restaurants/booking-time-slot"},
    {"GET", Root::Api, "system-notifications"},
    {"POST", Root::Api, "app-feedback"},
    {"DELETE", Root::Api, "users/1"},
    {"POST", Root::Api, "users/1/remove-image"},
    {"POST", Root::Bare, "/test-mode/booking-status"},
    {"POST", Root::Bare, "/test-mode/booking-verification"},
    {"POST", Root::Bare, "/test-mode/chat/reply"},
};

struct RunningService {
  std::filesystem::path folder;
  std::unique_ptr<standin::Service> service;
  std::string token, refreshToken;

  RunningService() {
    folder = std::filesystem::temp_directory_path() / ("yumbora-service-fuzz-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    standin::ServiceOptions options;
    options.dataDir = folder;
    options.passwordIterations = 1000;
    // The test-mode routes are routes too.
    options.testMode = true;
    // Answers are read within this; a request that keeps the service busy longer is a finding of its own.
    options.connections.requestDeadline = std::chrono::milliseconds(2000);
    service = std::make_unique<standin::Service>(options);
    service->start();
    httplib::Client client("127.0.0.1", service->port());
    auto signedIn = client.Post(std::string(yumbora::config::apiPath()) + "users/login/",
                                httplib::Headers{{"package-name", "com.yumbora"}, {"device-type", "iOS"}},
                                httplib::Params{{"username", "diner@yumbora.test"},
                                                {"password", "demo-diner-1"},
                                                {"device_name", "iOS"},
                                                {"device_id", ""},
                                                {"role_id", "5"}});
    if (signedIn) {
      token = signedIn->get_header_value("x-token");
      refreshToken = signedIn->get_header_value("x-refresh-token");
    }
  }
  ~RunningService() {
    service.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  // A signed-in answer hands out the next tokens.
  void keepTokens(const std::string& answer) {
    auto headerValue = [&](std::string_view name) -> std::string {
      auto at = answer.find(name);
      if (at == std::string::npos) return {};
      at += name.size();
      auto end = answer.find("\r\n", at);
      return answer.substr(at, end == std::string::npos ? std::string::npos : end - at);
    };
    auto next = headerValue("\r\nx-token: ");
    if (!next.empty()) token = next;
    auto nextRefresh = headerValue("\r\nx-refresh-token: ");
    if (!nextRefresh.empty()) refreshToken = nextRefresh;
  }
};

constexpr std::size_t kLargestBody = 1 << 20;

// The body a repeated input stands for; the input as it is when it is too short to say.
std::string expandedBody(std::string_view input) {
  if (input.size() < 7) return std::string(input);
  const auto byte = [&](std::size_t at) { return static_cast<std::size_t>(static_cast<std::uint8_t>(input[at])); };
  std::size_t count = byte(0) | byte(1) << 8 | byte(2) << 16;
  std::string_view text = input.substr(7);
  std::string_view pieces[5];
  for (std::size_t i = 0; i < 4; ++i) {
    pieces[i] = text.substr(0, std::min(byte(3 + i), text.size()));
    text.remove_prefix(pieces[i].size());
  }
  pieces[4] = text;
  const std::size_t once = pieces[0].size() + pieces[2].size() + pieces[4].size();
  const std::size_t repeated = pieces[1].size() + pieces[3].size();
  if (once >= kLargestBody) return std::string(input);
  if (repeated > 0) count = std::min(count, (kLargestBody - once) / repeated);
  std::string body;
  body.reserve(once + repeated * count);
  body += pieces[0];
  for (std::size_t i = 0; i < count; ++i) body += pieces[1];
  body += pieces[2];
  for (std::size_t i = 0; i < count; ++i) body += pieces[3];
  body += pieces[4];
  return body;
}

RunningService& runningService() {
  static RunningService running;
  return running;
}

std::string requestFor(RunningService& running, const std::uint8_t* data, std::size_t size) {
  const FuzzedRoute& route = kFuzzedRoutes[data[0] % std::size(kFuzzedRoutes)];
  const std::uint8_t flags = data[1];
  std::string_view input(reinterpret_cast<const char*>(data + 2), size - 2);
  const std::string body = (flags & 16) ? expandedBody(input) : std::string(input);
  std::string path = route.root == Root::Api         ? std::string(yumbora::config::apiPath()) + route.path
                     : route.root == Root::PublicApi ? std::string(yumbora::config::publicApiPath()) + route.path
                                                     : std::string(route.path);
  const bool withBody = (flags & 1) && std::string_view(route.method) != "GET";
  std::string request = std::string(route.method) + " " + path;
  if (!withBody && !body.empty()) request += "?" + body;
  request += " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\npackage-name: com.yumbora\r\n";
  if (flags & 2) request += "x-token: " + running.token + "\r\nx-refresh-token: " + running.refreshToken + "\r\n";
  if (withBody) {
    std::string type = (flags & 8)   ? "multipart/form-data; boundary=Boundary-Yumbora"
                       : (flags & 4) ? "application/json"
                                     : "application/x-www-form-urlencoded";
    request += "Content-Type: " + type + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    request += body;
  } else {
    request += "\r\n";
  }
  return request;
}

// Sends the request, ends the sending side (so a cut-short request is seen as such at once) and reads
// until the service closes.
std::string exchange(int port, const std::string& request) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string answer;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    std::string_view left = request;
    while (!left.empty()) {
      const auto n = ::send(fd, left.data(), left.size(), MSG_NOSIGNAL);
      if (n <= 0) break;
      left.remove_prefix(std::size_t(n));
    }
    ::shutdown(fd, SHUT_WR);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    char buffer[4096];
    while (std::chrono::steady_clock::now() < end) {
      pollfd waiting{fd, POLLIN, 0};
      if (::poll(&waiting, 1, 3000) <= 0) break;
      const auto n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      answer.append(buffer, std::size_t(n));
    }
  }
  ::close(fd);
  return answer;
}

}  // namespace

#ifdef YUMBORA_LIBFUZZER
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
  const bool repeated = size >= 10 && (data[0] & 1) && (data[2] & 16);
  if (repeated && seed % 4 == 0) {
    const std::uint32_t count = 1u << (seed / 4 % 21);
    for (int i = 0; i < 3; ++i) data[3 + i] = static_cast<std::uint8_t>(count >> (8 * i));
    return size;
  }
  return LLVMFuzzerMutate(data, size, maxSize);
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  auto& running = runningService();
  const bool structured = (data[0] & 1) && size >= 3;
  std::string request = structured ? requestFor(running, data + 1, size - 1)
                                   : std::string(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string answer = exchange(running.service->port(), request);
  if (structured && (data[2] & 2)) running.keepTokens(answer);
  return 0;
}
