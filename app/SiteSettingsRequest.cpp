/*
 * Sends one GET for the site settings and carries the answer from the API client's callback to the
 * main queue.
 */
#include "app/SiteSettingsRequest.h"

#include <string>
#include <utility>

#include "network/APIManager.h"
#include "network/AppConstants.h"
#include "platform/foundation/DispatchQueue.h"

namespace yumbora {

// `received` is called without a test, so it must not be empty.
void requestSiteSettings(std::function<void(std::optional<SiteSettingsModel>)> received) {
  APIManager().requestBuilder<SiteSettingsModel>(
      Json::object(), std::nullopt, {}, AppConstants::apiBase() + "site-settings/", HTTPMethod::GET,
      BodyType::formURLEncoded, false,
      [received = std::move(received)](std::string message, std::optional<SiteSettingsModel> record,
                                       std::optional<Json>) {
        // Other failures go on and call `received` without a record, so the caller's follow-up
        // work still runs.
        if (message == FailureMessage::noInternet) return;
        platform::foundation::DispatchQueue::main().async(
            [record = std::move(record), received] { received(std::move(record)); });
      });
}

}  // namespace yumbora
