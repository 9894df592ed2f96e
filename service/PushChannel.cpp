#include "service/PushChannel.h"

#include <openssl/sha.h>

#include <algorithm>

namespace standin {

namespace {

std::string hex(const unsigned char* bytes, std::size_t size) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < size; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

Json statusPayload(const char* title, const std::string& body, const Json& data) {
  return Json{{"aps", {{"alert", {{"title", title}, {"body", body}}}, {"sound", "default"}}}, {"data", data.dump()}};
}

}  // namespace

std::string PushChannel::tokenFor(const std::string& installationId, int generation) {
  std::string seed = "yumbora-push:" + installationId + ":" + std::to_string(generation);
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(seed.data()), seed.size(), digest);
  return hex(digest, sizeof digest);
}

std::string PushChannel::registerDevice(const std::string& installationId) {
  std::lock_guard lock(mutex_);
  if (auto known = installations_.find(installationId); known != installations_.end()) return known->second;
  auto token = tokenFor(installationId, generations_[installationId]);
  devices_[token].installationId = installationId;
  installations_[installationId] = token;
  return token;
}

bool PushChannel::knows(const std::string& token) const {
  std::lock_guard lock(mutex_);
  return devices_.contains(token);
}

bool PushChannel::rotate(const std::string& token) {
  std::lock_guard lock(mutex_);
  auto found = devices_.find(token);
  if (found == devices_.end()) return false;
  Device device = std::move(found->second);
  devices_.erase(found);
  auto fresh = tokenFor(device.installationId, ++generations_[device.installationId]);
  installations_[device.installationId] = fresh;
  devices_[fresh] = std::move(device);
  arrived_.notify_all();
  return true;
}

std::vector<std::string> PushChannel::tokens() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& [token, device] : devices_) out.push_back(token);
  return out;
}

std::optional<std::int64_t> PushChannel::send(const std::string& token, Json payload) {
  std::lock_guard lock(mutex_);
  auto found = devices_.find(token);
  if (found == devices_.end()) return std::nullopt;
  auto& queue = found->second.queue;
  auto id = nextId_++;
  queue.push_back({id, std::move(payload)});
  while (queue.size() > kQueueLimit) queue.pop_front();
  arrived_.notify_all();
  return id;
}

bool PushChannel::sendOrderStatus(const std::string& deviceToken, std::int64_t orderId, std::string_view status) {
  return send(deviceToken, orderStatusPayload(orderId, status)).has_value();
}

bool PushChannel::sendBookingStatus(const std::string& deviceToken, std::int64_t bookingId, std::string_view status) {
  return send(deviceToken, bookingStatusPayload(bookingId, status)).has_value();
}

std::optional<std::vector<PushChannel::Push>> PushChannel::poll(const std::string& token, std::int64_t after,
                                                                std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  auto deviceQueue = [&]() -> std::deque<Push>* {
    auto found = devices_.find(token);
    return found == devices_.end() ? nullptr : &found->second.queue;
  };
  auto* queue = deviceQueue();
  if (!queue) return std::nullopt;
  while (!queue->empty() && queue->front().id <= after) queue->pop_front();
  wait = std::clamp(wait, std::chrono::milliseconds(0), std::chrono::milliseconds(kLongestWait));
  arrived_.wait_for(lock, wait, [&] {
    queue = deviceQueue();
    return closed_ || !queue || !queue->empty();
  });
  if (!queue) return std::nullopt;
  return std::vector<Push>(queue->begin(), queue->end());
}

void PushChannel::close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  arrived_.notify_all();
}

Json PushChannel::orderStatusPayload(std::int64_t orderId, std::string_view status) {
  auto id = std::to_string(orderId);
  return statusPayload("Order update", "Your order #" + id + " is " + std::string(status) + ".",
                       Json{{"order_id", id}, {"type", "order"}, {"order_status", status}});
}

Json PushChannel::bookingStatusPayload(std::int64_t bookingId, std::string_view status) {
  auto id = std::to_string(bookingId);
  return statusPayload("Booking update", "Your table booking #" + id + " is " + std::string(status) + ".",
                       Json{{"order_id", id}, {"type", "booking"}, {"booking_status", status}});
}

}  // namespace standin
