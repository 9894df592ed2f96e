#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace standin {

// Stands in for e-mail and text messages: what the service would send a
// customer (a one-time code, say) is kept here and written to the console.
class Outbox {
public:
  struct Message {
    std::int64_t customerId;
    std::string channel;  // "email" or "phone"
    std::string text;
  };

  explicit Outbox(bool echo) : echo_(echo) {}

  void send(Message message);
  std::vector<Message> messages() const;
  std::optional<Message> last(std::int64_t customerId, const std::string& channel) const;

private:
  bool echo_;
  mutable std::mutex mutex_;
  std::vector<Message> messages_;
};

}  // namespace standin
