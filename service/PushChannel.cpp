/*
 * Keeps the registered devices in memory, each under a token with a queue of pushes that its
 * client collects by polling. Registration hands out the token, making room under the limits for
 * each client and for all; sending adds to a queue and wakes the polls that wait. One mutex guards
 * everything. The devices are also indexed by installation, by client, by last sight and by each
 * client's device count, and add, forget and see keep those indexes in step. The listener is
 * called only after the mutex is released.
 */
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

// `data` travels as JSON text inside the JSON, so a receiver has to parse that field a second
// time.
Json statusPayload(const char* title, const std::string& body, const Json& data) {
  return Json{{"aps", {{"alert", {{"title", title}, {"body", body}}}, {"sound", "default"}}}, {"data", data.dump()}};
}

}  // namespace

// The token is the SHA-256 digest of the seed in 64 hex digits. The same installation and
// generation give the same token, and a new generation gives a different one.
std::string PushChannel::tokenFor(const std::string& installationId, int generation) {
  std::string seed = "yumbora-push:" + installationId + ":" + std::to_string(generation);
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(seed.data()), seed.size(), digest);
  return hex(digest, sizeof digest);
}

namespace {

// A wait as Retry-After says it: whole seconds, rounded up, at least one.
std::chrono::seconds wholeSeconds(std::chrono::steady_clock::duration wait) {
  // A wait of 1.2 seconds becomes 2, and none at all becomes 1.
  return std::max(std::chrono::seconds(1), std::chrono::ceil<std::chrono::seconds>(wait));
}

}  // namespace

// A known installation gets its present token back and counts against no limit. A new one must
// pass the client's window, unless signed in, and then find room; a refusal carries the wait
// instead of a token.
PushChannel::Registration PushChannel::tryRegister(const std::string& installationId, const std::string& client,
                                                   bool signedIn) {
  std::lock_guard lock(mutex_);
  auto now = now_();
  if (auto known = installations_.find(installationId); known != installations_.end()) {
    if (auto device = devices_.find(known->second); device != devices_.end()) {
      see(device, now);
      // Takes the later time, so registering again never shortens a longer hold.
      if (signedIn)
        device->second.heldUntil = std::max(device->second.heldUntil.value_or(now), now + kRegistrationLifetime);
    }
    return {known->second};
  }
  if (!signedIn)
    if (auto wait = windowWait(client, now)) return {{}, *wait};
  std::chrono::seconds retryAfter{0};
  if (!makeRoom(client, signedIn, now, retryAfter)) return {{}, retryAfter};
  // Counted only once room is found, so a refused attempt uses up nothing of the client's window.
  if (!signedIn && !client.empty()) ++newPerClient_[client].count;
  auto token = tokenFor(installationId, generations_[installationId]);
  Device device;
  device.installationId = installationId;
  device.client = client;
  device.seen = now;
  if (signedIn) device.heldUntil = now + kRegistrationLifetime;
  device.generation = generations_[installationId];
  add(token, std::move(device));
  installations_[installationId] = token;
  return {token};
}

void PushChannel::holdForSession(const std::string& token, std::chrono::seconds hold) {
  std::lock_guard lock(mutex_);
  auto found = devices_.find(token);
  if (found == devices_.end()) return;
  auto until = now_() + hold;
  auto& held = found->second.heldUntil;
  // A hold is only ever lengthened; a session with less time left does not cut it.
  if (!held || *held < until) held = until;
}

// Nothing when `client` may register another new installation now; else how long until it may.
std::optional<std::chrono::seconds> PushChannel::windowWait(const std::string& client, TimePoint now) {
  if (client.empty()) return std::nullopt;
  // Windows that are over are dropped once a window, so the map holds only the addresses of two minutes.
  if (now - windowsPruned_ >= kNewDevicesWindow) {
    std::erase_if(newPerClient_, [now](const auto& entry) { return now - entry.second.start >= kNewDevicesWindow; });
    windowsPruned_ = now;
  }
  auto& window = newPerClient_[client];
  // An entry just created has a count of 0, so its window starts now, as does one whose time is
  // over.
  if (window.count == 0 || now - window.start >= kNewDevicesWindow) window = {now, 0};
  if (window.count < limits_.newDevicesPerClient) return std::nullopt;
  return wholeSeconds(window.start + kNewDevicesWindow - now);
}

bool PushChannel::makeRoom(const std::string& client, bool signedIn, TimePoint now, std::chrono::seconds& retryAfter) {
  // The index runs from the longest unseen, so the loop can stop at the first registration still
  // in its lifetime.
  while (!bySeen_.empty() && now - bySeen_.begin()->first > kRegistrationLifetime)
    forget(devices_.find(bySeen_.begin()->second));
  if (auto mine = byClient_.find(client); mine != byClient_.end() && mine->second.size() >= limits_.devicesPerClient) {
    // At its own limit a client gives up one of its own devices, not another's. Signed in, it may
    // displace even a held one; otherwise only one that is not held.
    auto device = oldestOf(client, signedIn, now);
    if (device == devices_.end()) {
      retryAfter = untilRoomFor(&client, now);
      return false;
    }
    forget(device);
  }
  if (devices_.size() < limits_.devices) return true;
  // The client with the most devices gives way first. With clients of 5, 3 and 1 devices, the one
  // with 5 loses its longest unseen device that is not held; if all 5 are held, the one with 3 is
  // tried.
  for (auto holder = clientsBySize_.rbegin(); holder != clientsBySize_.rend(); ++holder)
    if (auto device = oldestOf(holder->second, false, now); device != devices_.end()) {
      // This changes the index being walked, so the loop must be left at once.
      forget(device);
      return true;
    }
  if (signedIn && !clientsBySize_.empty()) {
    forget(oldestOf(clientsBySize_.rbegin()->second, true, now));
    return true;
  }
  retryAfter = untilRoomFor(nullptr, now);
  return false;
}

PushChannel::Devices::iterator PushChannel::oldestOf(const std::string& client, bool evenHeld, TimePoint now) {
  auto mine = byClient_.find(client);
  if (mine == byClient_.end()) return devices_.end();
  for (const auto& [seen, token] : mine->second) {
    auto device = devices_.find(token);
    // A hold that has run out counts as none.
    if (evenHeld || !device->second.heldUntil || *device->second.heldUntil <= now) return device;
  }
  return devices_.end();
}

// Every device is held: room comes when the first hold ends or the first registration goes unseen too long.
std::chrono::seconds PushChannel::untilRoomFor(const std::string* client, TimePoint now) const {
  // Stands for "no device found". Otherwise the earliest end decides: a hold with 40 seconds left
  // and a lifetime with 90 give a wait of 40.
  auto first = TimePoint::max();
  for (const auto& [token, device] : devices_)
    if (!client || device.client == *client)
      first = std::min({first, device.heldUntil.value_or(now), device.seen + kRegistrationLifetime});
  return wholeSeconds(first == TimePoint::max() ? TimePoint::duration::zero() : first - now);
}

void PushChannel::add(const std::string& token, Device device) {
  auto& mine = byClient_[device.client];
  // The count is part of the key, so the old pair goes before the count changes: from 2 devices to
  // 3, {2, client} leaves and {3, client} enters. For a new client there is no pair to erase.
  clientsBySize_.erase({mine.size(), device.client});
  mine.emplace(device.seen, token);
  clientsBySize_.emplace(mine.size(), device.client);
  bySeen_.emplace(device.seen, token);
  devices_[token] = std::move(device);
}

void PushChannel::forget(Devices::iterator device) {
  // These refer into the device itself, so its own entry must be erased last, after every index
  // has been cleared with its values.
  const auto& [token, held] = *device;
  bySeen_.erase({held.seen, token});
  auto mine = byClient_.find(held.client);
  clientsBySize_.erase({mine->second.size(), held.client});
  mine->second.erase({held.seen, token});
  if (mine->second.empty())
    byClient_.erase(mine);
  else
    clientsBySize_.emplace(mine->second.size(), held.client);
  installations_.erase(held.installationId);
  // With the generation gone, an installation that registers again starts from 0.
  generations_.erase(held.installationId);
  devices_.erase(device);
}

void PushChannel::see(Devices::iterator device, TimePoint now) {
  const auto& token = device->first;
  auto& seen = device->second.seen;
  auto& mine = byClient_[device->second.client];
  // Both sets are ordered by the time seen, so the old pairs must be taken out before that time
  // changes. The number of devices stays the same and needs no update.
  bySeen_.erase({seen, token});
  mine.erase({seen, token});
  seen = now;
  bySeen_.emplace(seen, token);
  mine.emplace(seen, token);
}

std::size_t PushChannel::deviceCount() const {
  std::lock_guard lock(mutex_);
  return devices_.size();
}

bool PushChannel::pollIsReady(const std::string& token, std::int64_t after) const {
  std::lock_guard lock(mutex_);
  auto found = devices_.find(token);
  // Also ready when closed or unknown, so that a waiting client goes on to poll and gets its
  // answer instead of waiting on.
  if (closed_ || found == devices_.end()) return true;
  // Ids rise along the queue, so the last one decides: with 12 at the end, a client that has 11 is
  // ready and one that has 12 is not.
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
    // Copied under the lock and called without it, so a listener may call back into the channel.
    // Callers must have released the mutex first.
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
  // The copy takes the queued pushes along to the new token, and the generation is read before
  // forget erases it.
  Device device = found->second;
  auto installation = device.installationId;
  auto generation = generations_[installation] + 1;
  forget(found);
  auto fresh = tokenFor(installation, generation);
  device.generation = generation;
  add(fresh, std::move(device));
  installations_[installation] = fresh;
  generations_[installation] = generation;
  // Wakes a poll on the old token, which then finds it gone and returns nothing.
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
  // One counter serves all devices, so ids rise within a queue but may skip numbers.
  auto id = nextId_++;
  queue.push_back({id, std::move(payload)});
  while (queue.size() > kQueueLimit) queue.pop_front();
  arrived_.notify_all();
  lock.unlock();
  notifyListener();
  return id;
}

bool PushChannel::sendOrderStatus(const std::string& deviceToken, std::int64_t orderId, std::string_view status) {
  // True means the push was queued for a known token, not that the device has collected it.
  return send(deviceToken, orderStatusPayload(orderId, status)).has_value();
}

bool PushChannel::sendBookingStatus(const std::string& deviceToken, std::int64_t bookingId, std::string_view status) {
  return send(deviceToken, bookingStatusPayload(bookingId, status)).has_value();
}

// `after` confirms what the client already has: of pushes 5, 6 and 7, an `after` of 6 leaves 7.
// Pushes returned stay queued until a later poll confirms them, so an answer lost on the way can
// be fetched again.
std::optional<std::vector<PushChannel::Push>> PushChannel::poll(const std::string& token, std::int64_t after,
                                                                std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  // Looked up afresh each time, because the mutex is released during the wait and the device may
  // be rotated or forgotten meanwhile.
  auto deviceQueue = [&]() -> std::deque<Push>* {
    auto found = devices_.find(token);
    return found == devices_.end() ? nullptr : &found->second.queue;
  };
  auto* queue = deviceQueue();
  if (!queue) return std::nullopt;
  see(devices_.find(token), now_());
  while (!queue->empty() && queue->front().id <= after) queue->pop_front();
  // A zero or negative wait answers at once with what is queued.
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
    // Set under the lock so that a poll about to wait cannot miss it. Polls then return without
    // waiting, and the devices and their queues remain.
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
  // The booking's id also goes under "order_id"; "type" tells a receiver which of the two it is.
  return statusPayload("Booking update", "Your table booking #" + id + " is " + std::string(status) + ".",
                       Json{{"order_id", id}, {"type", "booking"}, {"booking_status", status}});
}

}  // namespace standin
