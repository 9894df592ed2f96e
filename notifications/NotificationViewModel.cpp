/*
 * Asks the service for the list with one GET request and publishes the outcome on the main queue.
 * inProgress goes up before the request is sent and comes down first in the answer; after that
 * either both lists are replaced or the failure fields are set.
 */
#include "notifications/NotificationViewModel.h"

#include "network/APIManager.h"
#include "network/AppConstants.h"
#include "network/StoredValues.h"
#include "platform/foundation/DispatchQueue.h"

namespace yumbora {

using platform::foundation::Json;

void NotificationViewModel::fetchNotifications() {
  Json parameters = Json::object();
  if (auto customer = StoredValues::customerId()) parameters["user_id"] = *customer;
  parameters["nopaginate"] = "1";
  parameters["status"] = "1";
  inProgress = true;
  APIManager().requestBuilder<std::vector<NotificationModel>>(
      parameters, std::nullopt, {}, AppConstants::apiBase() + "system-notifications", HTTPMethod::GET,
      BodyType::formURLEncoded, false,
      [self = shared_from_this()](std::string message, std::optional<std::vector<NotificationModel>> list,
                                  std::optional<Json>) mutable {
        platform::foundation::DispatchQueue::main().async(
            [self = std::move(self), message = std::move(message), list = std::move(list)]() mutable {
              self->inProgress = false;
              if (list) {
                if (self->loadFailed.get()) self->loadFailed = false;
                // Copied here and moved from on the next line: the other way round,
                // notificationList would be filled from a vector already moved away.
                self->notificationList = *list;
                self->filterNotification = std::move(*list);
                return;
              }
              // Every failure the transport reports comes with its text; only an answer of the wrong shape
              // comes without one.
              self->errorMessage = message.empty() ? std::string(kUnreadableList) : std::move(message);
              // Neither list is touched on a failure, so what an earlier load brought stays on
              // screen.
              self->loadFailed = true;
              self->showError = true;
            });
      });
}

}  // namespace yumbora
