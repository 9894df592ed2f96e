#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/location/Location.h"

namespace platform::location {

class LocationManager;

// The device's location service, shared by every LocationManager of the process: the app's permission, the
// diner's answer to the permission prompt, and where fixes come from. The program configures it from its
// command line (a fixed position, or none); tests set the status, hold the prompt and deliver fixes
// themselves. Main thread only.
class LocationDevice {
public:
  enum class FixSource {
    // Every fix is `fixedLocation`.
    fixed,
    // No position can be had: updates fail with `locationUnknown`.
    none,
    // Updates wait until the test calls deliverFix() or failFix().
    scripted,
  };

  static LocationDevice& shared();

  AuthorizationStatus authorizationStatus() const { return status_; }
  // Changes the permission, as the diner would in the system settings; every manager hears of it.
  void setAuthorizationStatus(AuthorizationStatus status);

  // What the diner answers to the when-in-use prompt; nothing: the prompt stays up until answerPrompt().
  std::optional<AuthorizationStatus> promptAnswer = AuthorizationStatus::denied;
  // Answers a prompt left up (see promptAnswer); nothing when none is up.
  void answerPrompt(AuthorizationStatus status);
  bool isPromptShowing() const { return promptShowing_; }
  int promptCount() const { return prompts_; }

  FixSource fixSource() const { return source_; }
  void useFixedLocation(Location location);
  void useNoFix();
  void useScriptedFixes();
  // Hands the fixes (oldest first) to every manager that is updating; nothing when none is.
  void deliverFix(std::vector<Location> locations);
  // Reports a failure to every manager that is updating.
  void failFix();
  bool isUpdating() const;

  // The latest fix any manager received.
  std::optional<Location> lastKnownLocation() const { return lastKnown_; }

  // Back to the state of a fresh run: status not determined, the prompt refused, no fix, no last location.
  void reset();

private:
  friend class LocationManager;
  void attach(LocationManager* manager);
  void detach(LocationManager* manager);
  void requestWhenInUse();
  // Starts or stops the fixes of one manager.
  void startUpdates(LocationManager* manager);
  void stopUpdates(LocationManager* manager);

  AuthorizationStatus status_ = AuthorizationStatus::notDetermined;
  bool promptShowing_ = false;
  int prompts_ = 0;
  FixSource source_ = FixSource::none;
  Location fixedLocation_;
  std::optional<Location> lastKnown_;
  std::vector<LocationManager*> managers_;
  std::vector<LocationManager*> updating_;
};

}  // namespace platform::location
