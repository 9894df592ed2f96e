/*
 * Runs the address book's fetch and delete requests and puts their answers into the published
 * fields. Both methods raise `inProgress` before sending; their answers move to the main queue,
 * where `inProgress` falls before anything else changes. The handlers hold the model through
 * `shared_from_this()`, so it must be owned by a `shared_ptr` and stays alive until its answer is
 * handled. A failed request leaves the lists as they were and reports through `errorMessage` and
 * `showError`.
 */
#include "addresses/AddressBookViewModel.h"

#include "addresses/AddressRequests.h"
#include "addresses/AddressViewModel.h"
#include "addresses/BasketSeam.h"
#include "network/AppConstants.h"
#include "network/StoredValues.h"
#include "platform/foundation/DispatchQueue.h"

namespace yumbora {

using platform::foundation::DispatchQueue;
using platform::foundation::Json;

void AddressBookViewModel::fetchAddressBook(bool isFromCheckout) {
  inProgress = true;
  std::optional<std::int64_t> restaurant;
  // A basket without a restaurant sends id 0, so a checkout request still carries the field.
  if (isFromCheckout) restaurant = BasketSeam::shared().basketRestaurantId().value_or(0);
  sendAddressBookRequest(
      restaurant,
      [self = shared_from_this(), isFromCheckout](
          std::string message, std::optional<std::vector<std::shared_ptr<AddressModel>>> list, std::optional<Json>) {
        DispatchQueue::main().async([self, isFromCheckout, message = std::move(message), list = std::move(list)] {
          self->inProgress = false;
          // A missing list means failure; an empty list is a valid answer and replaces the old
          // one.
          if (!list) {
            self->errorMessage = message;
            self->showError = true;
            return;
          }
          if (!isFromCheckout) {
            self->arrSavedAddressList = *list;
            return;
          }
          std::vector<std::shared_ptr<AddressModel>> deliverable;
          std::vector<std::shared_ptr<AddressModel>> outer;
          // Entries keep the answer's order within each list. A null entry, or one whose status is
          // not exactly `kDeliveryAvailable`, lands in the outer list.
          for (const auto& address : *list)
            (address && address->deliveryStatus == kDeliveryAvailable ? deliverable : outer).push_back(address);
          self->arrSavedAddressList = std::move(deliverable);
          self->arrOuterAddressList = std::move(outer);
        });
      });
}

void AddressBookViewModel::deleteAddress() {
  // The id of the call: a selection made while the request runs does not change what was deleted.
  const std::int64_t deletedId = selectedAddress.get() ? selectedAddress.get()->id : 0;
  inProgress = true;
  APIManager().requestBuilder<std::shared_ptr<AddressModel>>(
      Json::object(), std::nullopt, {std::to_string(deletedId)}, AppConstants::apiBase() + "address-book/",
      HTTPMethod::DELETE, BodyType::formURLEncoded, false,
      [self = shared_from_this(), deletedId](std::string message, std::optional<std::shared_ptr<AddressModel>> record,
                                             std::optional<Json>) {
        // Success depends only on whether a record came back; its contents are not read.
        DispatchQueue::main().async([self, deletedId, message = std::move(message), deleted = record.has_value()] {
          self->inProgress = false;
          if (!deleted) {
            self->errorMessage = message;
            self->showError = true;
            return;
          }
          // Success is announced through the error fields too, so `showError` here means that
          // there is a message to show.
          self->errorMessage = kAddressDeletedMessage;
          self->showError = true;
          if (auto stored = StoredValues::selectedAddress(); stored && stored->id == deletedId)
            StoredValues::setSelectedAddress(nullptr);
          self->arrSavedAddressList.modify([deletedId](auto& list) {
            for (auto it = list.begin(); it != list.end(); ++it)
              if (*it && (*it)->id == deletedId) {
                // Erasing invalidates `it`, so the search must end here.
                list.erase(it);
                return;
              }
          });
        });
      });
}

}  // namespace yumbora
