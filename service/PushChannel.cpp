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

std::string PushChannel::registerDevice(const std::string& installationId, const std::string& client) {
  std::lock_guard lock(mutex_);
  auto now = std::chrono::steady_clock::now();
  if (auto known = installations_.find(installationId); known != installations_.end()) {
    if (auto device = devices_.find(known->second); device != devices_.end()) device->second.seen = now;
    return known->second;
  }
  if (!mayRegisterAnother(client, now)) return {};
  auto token = tokenFor(installationId, generations_[installationId]);
  auto& device = devices_[token];
  device.installationId = installationId;
  device.client = client;
  device.seen = now;
  ++perClient_[client];
  installations_[installationId] = token;
  // Room is made by the devices seen least lately, which may be the new one itself.
  bool roomMade = keepWithinLimits(client);
  auto kept = devices_.find(token);
  if (kept == devices_.end()) return {};
  if (!roomMade) {
    forget(kept);
    return {};
  }
  return token;
}

bool PushChannel::mayRegisterAnother(const std::string& client, std::chrono::steady_clock::time_point now) {
  if (client.empty()) return true;
  // Windows that are over are dropped as they are met, so the map holds only the addresses of a minute.
  if (newPerClient_.size() > 4 * kMaxDevices / kMaxDevicesPerClient)
    std::erase_if(newPerClient_, [now](const auto& entry) { return now - entry.second.start >= kNewDevicesWindow; });
  auto& window = newPerClient_[client];
  if (window.count == 0 || now - window.start >= kNewDevicesWindow) window = {now, 0};
  if (window.count >= kNewDevicesPerClient) return false;
  ++window.count;
  return true;
}

void PushChannel::forget(std::map<std::string, Device>::iterator device) {
  if (auto count = perClient_.find(device->second.client); count != perClient_.end() && --count->second == 0)
    perClient_.erase(count);
  installations_.erase(device->second.installationId);
  generations_.erase(device->second.installationId);
  devices_.erase(device);
}

bool PushChannel::keepWithinLimits(const std::string& client) {
  auto now = std::chrono::steady_clock::now();
  auto overClient = [&] {
    auto count = perClient_.find(client);
    return count != perClient_.end() && count->second > kMaxDevicesPerClient;
  };
  auto polls = [&](const Device& device) { return device.polled && now - *device.polled <= kRegistrationLifetime; };
  if (devices_.size() <= kMaxDevices && !overClient()) return true;
  // The expired go first, then the least lately seen (of this client, when it is over its own share).
  for (auto device = devices_.begin(); device != devices_.end();) {
    auto next = std::next(device);
    if (now - device->second.seen > kRegistrationLifetime) forget(device);
    device = next;
  }
  while (devices_.size() > kMaxDevices || overClient()) {
    bool ownShare = overClient();
    auto oldest = devices_.end();
    for (auto device = devices_.begin(); device != devices_.end(); ++device)
      if ((!ownShare || device->second.client == client) && !polls(device->second) &&
          (oldest == devices_.end() || device->second.seen < oldest->second.seen))
        oldest = device;
    if (oldest == devices_.end()) return false;
    forget(oldest);
  }
  return true;
}

std::size_t PushChannel::deviceCount() const {
  std::lock_guard lock(mutex_);
  return devices_.size();
}

bool PushChannel::pollIsReady(const std::string& token, std::int64_t after) const {
  std::lock_guard lock(mutex_);
  auto found = devices_.find(token);
  if (closed_ || found == devices_.end()) return true;
  return !found->second.queue.empty() && found->second.queue.back().id > after;
}

void PushChannel::setListener(std::function<void()> listener) {
  std::lock_guard lock(mutex_);
  listener_ = std::move(listener);
}

void PushChannel::notifyListener() {
  std::function<void()> listener;
  {
    std::lock_guard lock(mutex_);
    listener = listener_;
  }
  if (listener) listener();
}

bool PushChannel::knows(const std::string& token) const {
  std::lock_guard lock(mutex_);
  return devices_.contains(token);
}

bool PushChannel::rotate(const std::string& token) {
  std::unique_lock lock(mutex_);
  auto found = devices_.find(token);
  if (found == devices_.end()) return false;
  Device device = std::move(found->second);
  devices_.erase(found);
  auto fresh = tokenFor(device.installationId, ++generations_[device.installationId]);
  installations_[device.installationId] = fresh;
  devices_[fresh] = std::move(device);
  arrived_.notify_all();
  lock.unlock();
  notifyListener();
  return true;
}

std::vector<std::string> PushChannel::tokens() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& [token, device] : devices_) out.push_back(token);
  return out;
}

std::optional<std::int64_t> PushChannel::send(const std::string& token, Json payload) {
  std::unique_lock lock(mutex_);
  auto found = devices_.find(token);
  if (found == devices_.end()) return std::nullopt;
  auto& queue = found->second.queue;
  auto id = nextId_++;
  queue.push_back({id, std::move(payload)});
  while (queue.size() > kQueueLimit) queue.pop_front();
  arrived_.notify_all();
  lock.unlock();
  notifyListener();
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
  {
    auto& device = devices_.find(token)->second;
    device.seen = std::chrono::steady_clock::now();
    device.polled = device.seen;
  }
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
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    arrived_.notify_all();
  }
  notifyListener();
}

void PushChannel::setMediaRoot(std::string root) {
  std::lock_guard lock(mutex_);
  mediaRoot_ = std::move(root);
}

std::string PushChannel::mediaRoot() const {
  std::lock_guard lock(mutex_);
  return mediaRoot_;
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
