// The version checks' calls on the remote configuration client and the store lookup.
#include <string>

#include "app/VersionGates.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/StoreLookup.h"

namespace yumbora {

using platform::foundation::DispatchQueue;
using platform::foundation::logLine;
using namespace platform::services;

namespace {

constexpr const char* kVersionKey = "yumboura_version";

std::optional<std::string> appShortVersion() { return platform::foundation::Bundle::main().shortVersion(); }

void readRemoteVersion(const std::shared_ptr<RootPopupViewModel>& gates) {
  const RemoteConfigValue value = RemoteConfig::remoteConfig().configValue(kVersionKey);
  // The server sent no such key: the app registers no default of its own.
  if (value.source() == RemoteConfigSource::staticValue) return;
  DispatchQueue::main().async([gates] {
    // Read again on the main queue, so the value applied is the one active when the gates change,
    // not the one seen when this block was queued.
    const RemoteConfigValue current = RemoteConfig::remoteConfig().configValue(kVersionKey);
    // The text as sent, so "1.10" stays a version; a text that is no version reads as the client's number.
    std::string version = current.stringValue();
    // A client number of 2.0 becomes "2". A number of 0 becomes "0", which `applyRemoteVersion`
    // takes as maintenance.
    if (!parseVersion(version)) version = versionTextOfNumber(current.numberValue());
    VersionChecks::applyRemoteVersion(*gates, version, appShortVersion());
  });
}

// No error gives an empty text; the activation callbacks log it untested, so an activation without
// error logs an empty line.
std::string describe(const std::optional<ServiceError>& error) { return error ? error->localizedDescription : ""; }

}  // namespace

// The update listener captures `gates` by shared pointer, so the view model stays alive as long as
// the registration does.
void VersionChecks::setupRemoteConfig(const std::shared_ptr<RootPopupViewModel>& gates) {
  auto& config = RemoteConfig::remoteConfig();
  // A copy: the new interval takes effect through `setConfigSettings`, which has to come before
  // the fetch it is meant for.
  RemoteConfigSettings settings = config.configSettings();
  settings.minimumFetchInterval = 0;
  config.setConfigSettings(settings);
  config.fetch([gates](RemoteConfigFetchStatus status, std::optional<ServiceError> error) {
    // A failed fetch activates nothing and leaves the gates alone; the listener below is
    // registered either way.
    if (status != RemoteConfigFetchStatus::success) {
      logLine("Config not fetched");
      logLine("Error: " + describe(error));
      return;
    }
    logLine("Config fetched!");
    // Fetched values can be read once they are activated, so the reading waits for this callback.
    // Its changed flag is ignored here: values already active from an earlier run must still reach
    // the gates.
    RemoteConfig::remoteConfig().activate([gates](bool, std::optional<ServiceError> activationError) {
      logLine(describe(activationError));
      readRemoteVersion(gates);
    });
  });
  // The registration is not kept: the listener stays for the run.
  config.addOnConfigUpdateListener(
      [gates](std::optional<RemoteConfigUpdate> update, std::optional<ServiceError> error) {
        if (error || !update) {
          logLine("Error listening for config updates: " + describe(error));
          return;
        }
        std::string keys;
        // The separator goes in front of later keys, so "a" and "b" give "a, b" with nothing
        // trailing.
        for (const auto& key : update->updatedKeys) keys += (keys.empty() ? "" : ", ") + key;
        logLine("Updated keys: [" + keys + "]");
        RemoteConfig::remoteConfig().activate([gates](bool changed, std::optional<ServiceError> activationError) {
          DispatchQueue::main().async([gates, changed, activationError] {
            logLine(describe(activationError));
            // An activation that changed nothing has no new version to apply. `readRemoteVersion`
            // queues its own block, so the gates change after this one has ended.
            if (changed) readRemoteVersion(gates);
          });
        });
      });
}

void VersionChecks::checkAppStoreVersion(const std::shared_ptr<RootPopupViewModel>& gates) {
  auto appVersion = appShortVersion();
  // Without a readable app version there is nothing to compare with, so the lookup is not sent.
  if (!appVersion || !parseVersion(*appVersion)) return;
  StoreLookup::lookup(platform::foundation::Bundle::main().identifier(),
                      [gates, version = *appVersion](std::optional<platform::net::Bytes> body,
                                                     std::optional<platform::net::HTTPURLResponse>,
                                                     std::optional<platform::net::URLError> error) {
                        // The bytes become an owned string before the hop to the main queue. Error
                        // and body are both passed on, and `applyAppStoreVersion` looks at the
                        // error first.
                        std::optional<std::string> errorText, text;
                        if (error) errorText = error->localizedDescription();
                        if (body) text = std::string(body->begin(), body->end());
                        DispatchQueue::main().async([gates, errorText, text, version] {
                          applyAppStoreVersion(*gates, errorText, text, version);
                        });
                      });
}

}  // namespace yumbora
