#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "service/Answer.h"

namespace standin {

// The push table's sizes, as PushChannel's constants say them unless a test makes a small table.
struct PushTableLimits {
  std::size_t devices = 20'000;
  std::size_t devicesPerClient = 2'000;
  std::size_t newDevicesPerClient = 60;
};

// Stands in for the push service: devices register for a token, and the pushes sent to a token wait in
// its queue until the device's long poll takes them. A poll acknowledges what it has seen, so a push
// whose answer was lost is sent again by the next poll. Safe from any thread.
class PushChannel {
public:
  struct Push {
    std::int64_t id;
    Json payload;
  };

  using TimePoint = std::chrono::steady_clock::time_point;
  using Now = std::function<TimePoint()>;

  static constexpr std::chrono::seconds kLongestWait{25};
  static constexpr std::size_t kQueueLimit = 50;  // per token; the oldest go first
  // Registrations kept, in all and per client address. A registration not seen (registered again or polled)
  // for a day goes (the device registers again when it comes back). Beyond the limits, room is made by the
  // device seen least lately that no diner's session holds, of the address that holds the most: so the
  // addresses that fill the table empty it first, and a household's devices stay.
  static constexpr std::size_t kMaxDevices = PushTableLimits{}.devices;
  static constexpr std::size_t kMaxDevicesPerClient = PushTableLimits{}.devicesPerClient;
  static constexpr std::chrono::hours kRegistrationLifetime{24};
  // New installations one client address registers in a window: a household's or an office's devices.
  // A signed-in diner's device is not counted.
  static constexpr std::size_t kNewDevicesPerClient = PushTableLimits{}.newDevicesPerClient;
  static constexpr std::chrono::seconds kNewDevicesWindow{60};

  using Limits = PushTableLimits;

  explicit PushChannel(Now now = std::chrono::steady_clock::now, Limits limits = {})
      : now_(std::move(now)), limits_(limits) {}

  struct Registration {
    std::string token;                   // empty: refused for now
    std::chrono::seconds retryAfter{0};  // when refused: how long until a registration can be taken
  };
  // The token of an installation: the same one every time (also after a restart) until it is rotated.
  // `client` is the address it registers from (empty: the service itself, which no window holds);
  // `signedIn`: a diner's session sent it, so it is held as the diner's device sent at a sign-in is, and
  // registers whatever its address did (making room, when none is left, with the device seen least lately
  // of the address that holds the most). Any other new installation is refused while its address has used
  // its window, or while every device of the table (or of its address, at the address's limit) is held.
  Registration tryRegister(const std::string& installationId, const std::string& client = {}, bool signedIn = false);
  // The token, or empty when refused for now.
  std::string registerDevice(const std::string& installationId, const std::string& client = {}) {
    return tryRegister(installationId, client).token;
  }
  // A diner signed in naming `token` as their device: no registration makes room with it for `hold`.
  void holdForSession(const std::string& token, std::chrono::seconds hold);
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
    TimePoint seen;
    std::optional<TimePoint> heldUntil;  // while a diner's session names it
    int generation = 0;
    std::deque<Push> queue;
  };
  using Devices = std::map<std::string, Device>;   // by token
  using Seen = std::pair<TimePoint, std::string>;  // when a device was seen, and its token

  static std::string tokenFor(const std::string& installationId, int generation);
  void add(const std::string& token, Device device);
  void forget(Devices::iterator device);
  void see(Devices::iterator device, TimePoint now);
  // Whether a room for one more device from `client` could be made; `retryAfter` says when one could be.
  bool makeRoom(const std::string& client, bool signedIn, TimePoint now, std::chrono::seconds& retryAfter);
  // The device seen least lately of `client` that no session holds (any, with `evenHeld`); end() when none.
  Devices::iterator oldestOf(const std::string& client, bool evenHeld, TimePoint now);
  std::chrono::seconds untilRoomFor(const std::string* client, TimePoint now) const;
  std::optional<std::chrono::seconds> windowWait(const std::string& client, TimePoint now);
  void notifyListener();

  Now now_;
  Limits limits_;
  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  Devices devices_;
  std::map<std::string, std::string> installations_;             // installation id -> token
  std::map<std::string, int> generations_;                       // installation id -> rotations
  std::set<Seen> bySeen_;                                        // every device, seen least lately first
  std::map<std::string, std::set<Seen>> byClient_;               // each address's devices, seen least lately first
  std::set<std::pair<std::size_t, std::string>> clientsBySize_;  // addresses by the devices they hold
  struct Window {
    TimePoint start;
    std::size_t count = 0;
  };
  std::map<std::string, Window> newPerClient_;
  TimePoint windowsPruned_{};
  std::int64_t nextId_ = 1;
  bool closed_ = false;
  std::string mediaRoot_;
  std::function<void()> listener_;
};

}  // namespace standin
