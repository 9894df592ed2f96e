#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "service/Answer.h"

namespace standin {

// Stands in for the push service: devices register for a token, and the pushes sent to a token wait in
// its queue until the device's long poll takes them. A poll acknowledges what it has seen, so a push
// whose answer was lost is sent again by the next poll. Safe from any thread.
class PushChannel {
public:
  struct Push {
    std::int64_t id;
    Json payload;
  };

  static constexpr std::chrono::seconds kLongestWait{25};
  static constexpr std::size_t kQueueLimit = 50;  // per token; the oldest go first
  // Registrations kept, in all and per client address: beyond them the one seen least lately goes, of
  // those that have not polled within a day; a device that polls is never made room for. A registration
  // not polled for a day goes too (the device registers again when it comes back).
  static constexpr std::size_t kMaxDevices = 20'000;
  static constexpr std::size_t kMaxDevicesPerClient = 2'000;
  static constexpr std::chrono::hours kRegistrationLifetime{24};
  // New installations one client address registers in a window: a household's or an office's devices.
  static constexpr std::size_t kNewDevicesPerClient = 60;
  static constexpr std::chrono::seconds kNewDevicesWindow{60};

  // The token of an installation: the same one every time (also after a restart) until it is rotated.
  // `client` is the address it registers from (empty: the service itself, which no window holds). Empty
  // when a new installation must wait: its address registered its share of the window, or no room is left
  // but that of devices that poll.
  std::string registerDevice(const std::string& installationId, const std::string& client = {});
  std::size_t deviceCount() const;
  // Whether a poll after `after` would find a push now (or the token is unknown or the channel closed).
  bool pollIsReady(const std::string& token, std::int64_t after) const;
  // Called (outside the channel's lock) whenever a push arrives, a token rotates or the channel closes.
  void setListener(std::function<void()> listener);
  bool knows(const std::string& token) const;
  // Replaces a token by a new one; polls for the old one are then refused. False when unknown.
  bool rotate(const std::string& token);
  std::vector<std::string> tokens() const;

  // Queues a push for a registered token and wakes its poll; nothing when the token is unknown.
  std::optional<std::int64_t> send(const std::string& token, Json payload);
  // The pushes the service sends when an order's or a booking's status changes, to the customer's
  // device token (the "device_id" of the user record). False when the device is not registered.
  bool sendOrderStatus(const std::string& deviceToken, std::int64_t orderId, std::string_view status);
  bool sendBookingStatus(const std::string& deviceToken, std::int64_t bookingId, std::string_view status);

  // Drops the pushes up to `after`, then waits up to `wait` (at most kLongestWait) for newer ones. Nothing
  // when the token is unknown; an empty list when none came in time or the channel closed.
  std::optional<std::vector<Push>> poll(const std::string& token, std::int64_t after, std::chrono::milliseconds wait);

  // Ends every waiting poll at once, and every later one (the service is stopping).
  void close();

  // Where the service's media files are served ("http://127.0.0.1:PORT/media"), for the pictures pushes
  // name; empty until the service knows its port.
  void setMediaRoot(std::string root);
  std::string mediaRoot() const;

  // What an order or booking push carries.
  static Json orderStatusPayload(std::int64_t orderId, std::string_view status);
  static Json bookingStatusPayload(std::int64_t bookingId, std::string_view status);

private:
  struct Device {
    std::string installationId;
    std::string client;
    std::chrono::steady_clock::time_point seen;
    std::optional<std::chrono::steady_clock::time_point> polled;
    int generation = 0;
    std::deque<Push> queue;
  };
  static std::string tokenFor(const std::string& installationId, int generation);
  void forget(std::map<std::string, Device>::iterator device);
  // False when no room could be made but by removing a device that polls.
  bool keepWithinLimits(const std::string& client);
  bool mayRegisterAnother(const std::string& client, std::chrono::steady_clock::time_point now);
  void notifyListener();

  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::map<std::string, Device> devices_;             // by token
  std::map<std::string, std::string> installations_;  // installation id -> token
  std::map<std::string, int> generations_;            // installation id -> rotations
  std::map<std::string, std::size_t> perClient_;
  struct Window {
    std::chrono::steady_clock::time_point start;
    std::size_t count = 0;
  };
  std::map<std::string, Window> newPerClient_;
  std::int64_t nextId_ = 1;
  bool closed_ = false;
  std::string mediaRoot_;
  std::function<void()> listener_;
};

}  // namespace standin
