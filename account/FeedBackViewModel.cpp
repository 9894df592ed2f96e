/*
 * Posts one feedback message as a form and reports the result on the main queue. A decoded record
 * counts as success and goes to the completion; anything else becomes the alert's text.
 */
#include "account/FeedBackViewModel.h"

#include "cart/BasketEngineRecords.h"
#include "network/APIManager.h"
#include "network/AppConstants.h"
#include "network/StoredValues.h"
#include "platform/foundation/DispatchQueue.h"

namespace yumbora {

using platform::foundation::DispatchQueue;
using platform::foundation::Json;

// Each text is both the row's label and the value sent as the subject, so rewording one changes
// what the service receives. The list is built once and the returned reference stays valid.
const std::vector<std::string>& FeedBackViewModel::subjects() {
  static const std::vector<std::string> all{
      "App Bug/Issue",  "Payment",      "Sign Up/Sign In", "Usability/User Interface",
      "Loyalty Points", "Reservations", "Dining In",       "Customer Service",
      "Other"};
  return all;
}

void FeedBackViewModel::sendFeedback(const std::string& subject, const std::string& message,
                                     std::function<void(bool)> completion) {
  Json parameters = Json::object();
  // Without a stored customer the field is left out, not sent as zero.
  if (auto customer = StoredValues::customerId()) parameters["customer_id"] = *customer;
  parameters["subject"] = subject;
  parameters["message"] = message;
  inProgress = true;
  // Keeps the model alive until the answer, even if the sheet has been closed.
  auto self = shared_from_this();
  APIManager().requestBuilder<GenericModel>(
      parameters, std::nullopt, {}, AppConstants::apiBase() + "app-feedback/", HTTPMethod::POST,
      BodyType::formURLEncoded, false,
      [self, completion = std::move(completion)](std::string error, std::optional<GenericModel> record,
                                                 std::optional<Json>) mutable {
        DispatchQueue::main().async([self, error, record, completion] {
          self->inProgress = false;
          if (record) {
            if (completion) completion(true);
            return;
          }
          // An empty error still gives the alert something to say.
          self->erroMessage = error.empty() ? std::string(FailureMessage::noMessage) : error;
          self->showError = true;
        });
      });
}

}  // namespace yumbora
