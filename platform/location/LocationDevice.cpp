/*
 * Simulates the device's location service and drives the managers attached to it. managers_ lists
 * those that hear of permission changes, and updating_ those that also receive fixes and failures.
 * A manager enters updating_ through startUpdates() only while the permission allows it, and
 * losing the permission empties that list. Calls out to managers loop over copies, so a callback
 * may start, stop or attach without upsetting the loop.
 */
#include "platform/location/LocationDevice.h"

#include <algorithm>

#include "platform/foundation/DispatchQueue.h"
#include "platform/location/LocationManager.h"

namespace platform::location {

namespace {

bool isAuthorized(AuthorizationStatus status) {
  return status == AuthorizationStatus::authorizedAlways || status == AuthorizationStatus::authorizedWhenInUse;
}

}  // namespace

LocationDevice& LocationDevice::shared() {
  static LocationDevice device;
  return device;
}

void LocationDevice::setAuthorizationStatus(AuthorizationStatus status) {
  if (status == status_) return;
  status_ = status;
  if (!isAuthorized(status)) {
    // The list is emptied before anyone is told, so isUpdating() is already false inside failed().
    // These failures come before the status change is announced.
    auto stopped = updating_;
    updating_.clear();
    for (auto* manager : stopped) manager->failed({LocationError::Code::denied, "Location use is not allowed."});
  }
  for (auto* manager : std::vector<LocationManager*>(managers_)) manager->statusChanged(status);
}

void LocationDevice::answerPrompt(AuthorizationStatus status) {
  if (!promptShowing_) return;
  // Lowered first, so a second answer to the same prompt is ignored.
  promptShowing_ = false;
  setAuthorizationStatus(status);
}

void LocationDevice::requestWhenInUse() {
  if (status_ != AuthorizationStatus::notDetermined || promptShowing_) return;
  promptShowing_ = true;
  ++prompts_;
  // The answer is copied when the prompt goes up; changing promptAnswer afterwards affects only
  // later prompts.
  if (!promptAnswer) return;
  // The diner answers after the request returns, as a prompt on screen would.
  platform::foundation::DispatchQueue::main().async([this, answer = *promptAnswer] { answerPrompt(answer); });
}

void LocationDevice::useFixedLocation(Location location) {
  source_ = FixSource::fixed;
  fixedLocation_ = location;
}

void LocationDevice::useNoFix() { source_ = FixSource::none; }

void LocationDevice::useScriptedFixes() { source_ = FixSource::scripted; }

void LocationDevice::deliverFix(std::vector<Location> locations) {
  // The last element is the newest fix. It is stored before the managers are called, and an empty
  // list keeps the previous one.
  if (!locations.empty()) lastKnown_ = locations.back();
  for (auto* manager : std::vector<LocationManager*>(updating_)) manager->received(locations);
}

void LocationDevice::failFix() {
  for (auto* manager : std::vector<LocationManager*>(updating_))
    manager->failed({LocationError::Code::locationUnknown, "The current location could not be found."});
}

bool LocationDevice::isUpdating() const { return !updating_.empty(); }

void LocationDevice::reset() {
  status_ = AuthorizationStatus::notDetermined;
  promptAnswer = AuthorizationStatus::denied;
  promptShowing_ = false;
  prompts_ = 0;
  source_ = FixSource::none;
  lastKnown_.reset();
  // Updating managers are dropped without a failed() call; managers_ stays, since those managers
  // are still attached.
  updating_.clear();
}

void LocationDevice::attach(LocationManager* manager) { managers_.push_back(manager); }

void LocationDevice::detach(LocationManager* manager) {
  std::erase(managers_, manager);
  std::erase(updating_, manager);
}

void LocationDevice::startUpdates(LocationManager* manager) {
  if (!isAuthorized(status_)) {
    manager->failed({LocationError::Code::denied, "Location use is not allowed."});
    return;
  }
  // Listed before the first fix goes out, so a manager that stops from within received() is really
  // removed. Starting again adds no second entry but does repeat the answer below.
  if (std::find(updating_.begin(), updating_.end(), manager) == updating_.end()) updating_.push_back(manager);
  switch (source_) {
    case FixSource::fixed:
      lastKnown_ = fixedLocation_;
      manager->received({fixedLocation_});
      break;
    case FixSource::none:
      manager->failed({LocationError::Code::locationUnknown, "The current location could not be found."});
      break;
    case FixSource::scripted:
      break;
  }
}

void LocationDevice::stopUpdates(LocationManager* manager) { std::erase(updating_, manager); }

}  // namespace platform::location
