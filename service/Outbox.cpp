/*
 * Keeps sent messages in one growing list behind a mutex, so senders and readers may be on
 * different threads; readers get copies, not references into the list.
 */
#include "service/Outbox.h"

#include <iostream>

namespace standin {

void Outbox::send(Message message) {
  std::lock_guard lock(mutex_);
  if (echo_)
    std::cout << "outbox: to customer " << message.customerId << " by " << message.channel << ": " << message.text
              << std::endl;
  messages_.push_back(std::move(message));
}

std::vector<Outbox::Message> Outbox::messages() const {
  std::lock_guard lock(mutex_);
  return messages_;
}

std::optional<Outbox::Message> Outbox::last(std::int64_t customerId, const std::string& channel) const {
  std::lock_guard lock(mutex_);
  // Searches from the newest message back, so the first match is the latest.
  for (auto it = messages_.rbegin(); it != messages_.rend(); ++it)
    if (it->customerId == customerId && it->channel == channel) return *it;
  return std::nullopt;
}

}  // namespace standin
