/*
 * Looks postcodes up and saves addresses for the form, keeping a position together with the
 * postcode it belongs to. That position comes from the edited address or from a lookup, and a save
 * sends it only while the postcode still matches. Answers pass through the `on...Response`
 * methods, which move to the main queue before touching the fields. The completions run there too,
 * but not when no record came: that failure shows only in `errorMessage` and `showError`. Requests
 * hold the model through `shared_from_this()`, so a `shared_ptr` must own it.
 */
#include "addresses/AddressViewModel.h"

#include "addresses/AddressRequests.h"
#include "addresses/SearchPostcodeViewModel.h"
#include "network/AppConstants.h"
#include "network/StoredValues.h"
#include "platform/foundation/DispatchQueue.h"

namespace yumbora {

using platform::foundation::DispatchQueue;
using platform::foundation::Json;

void AddressViewModel::editAddress(std::shared_ptr<AddressModel> address) {
  // A null address clears the selection but leaves the position and its postcode as they were.
  if (address) {
    latitude = coordinateNumber(address->latitude);
    longlitude = coordinateNumber(address->longitude);
    positionPostcode_ = postcodeComparisonForm(address->zipcode);
  }
  // This comes last because the move empties `address`, which the lines above still read.
  selectionAddress = std::move(address);
}

void AddressViewModel::lookUpPostcode(const std::string& postcode, LookupCompletion completion) {
  sendPostcodeLookup(postcode, [self = shared_from_this(), completion = std::move(completion)](
                                   std::string message, std::optional<std::shared_ptr<PostCodeModel>> record,
                                   std::optional<Json>) mutable {
    // A missing record and a null one become the same null pointer, so the handler has a single
    // failure case.
    self->onPostcodeLookupResponse(std::move(message), record.value_or(nullptr), std::move(completion));
  });
}

void AddressViewModel::onPostcodeLookupResponse(std::string message, std::shared_ptr<PostCodeModel> record,
                                                LookupCompletion completion) {
  DispatchQueue::main().async([self = shared_from_this(), message = std::move(message), record = std::move(record),
                               completion = std::move(completion)] {
    self->inProgress = false;
    if (!record) {
      self->errorMessage = message;
      self->showError = true;
      return;
    }
    // The fields are filled before the completion runs, so it can already read the new postcode
    // and position from the model.
    self->postCodeText = record->postCode;
    self->latitude = record->latitude;
    self->longlitude = record->longitude;
    // Recorded from the service's postcode, not the typed one, so a save compares against the
    // postcode the position was really found for.
    self->positionPostcode_ = postcodeComparisonForm(record->postCode);
    if (completion) completion(std::nullopt, record);
    // A record may arrive without a postcode. The completion has already received it by then, and
    // the error is raised afterwards.
    if (self->postCodeText.get().empty()) {
      self->errorMessage = kInvalidPostCode;
      self->inProgress = false;
      self->showError = true;
    }
  });
}

void AddressViewModel::addAddress(const std::string& address, const std::string& title, const std::string& flatNo,
                                  const std::string& zipcode, SaveCompletion completion) {
  // A position belongs to the postcode it was found for: a changed postcode goes without one until looked up.
  const bool keepsPosition = positionPostcode_ && *positionPostcode_ == postcodeComparisonForm(zipcode);
  // With a position kept for "SW1A 1AA", saving "sw1a1aa" still sends it, since both compare as
  // "sw1a1aa". Saving "SW1A 2AA" sends "0.0" for both coordinates. The numbers are turned into
  // text here, so every field set in this method is a string.
  Json parameters{{"title", title},
                  {"flat_no", flatNo},
                  {"zipcode", zipcode},
                  {"user_id", std::to_string(StoredValues::customerId().value_or(0))},
                  {"address", address},
                  {"latitude", shortestDecimalText(keepsPosition ? latitude.get() : 0.0)},
                  {"longitude", shortestDecimalText(keepsPosition ? longlitude.get() : 0.0)}};
  std::vector<std::string> path;
  // In checkout mode without a restaurant id the field is left out, not sent as 0.
  if (isFromCheckout) {
    if (checkoutRestaurantId) parameters["restaurant_id"] = std::to_string(*checkoutRestaurantId);
  }
  // Adding and editing use the same POST; the record's id in the path marks an edit. A checkout
  // save carries no id even when an address is selected.
  if (selectionAddress.get() && !isFromCheckout) path.push_back(std::to_string(selectionAddress.get()->id));
  inProgress = true;
  APIManager().requestBuilder<std::shared_ptr<AddressModel>>(
      parameters, std::nullopt, path, AppConstants::apiBase() + "address-book/", HTTPMethod::POST,
      BodyType::multipartFormData, false,
      [self = shared_from_this(), completion = std::move(completion)](
          std::string message, std::optional<std::shared_ptr<AddressModel>> record, std::optional<Json>) mutable {
        self->onAddAddressResponse(std::move(message), record.value_or(nullptr), std::move(completion));
      });
}

void AddressViewModel::onAddAddressResponse(std::string message, std::shared_ptr<AddressModel> record,
                                            SaveCompletion completion) {
  DispatchQueue::main().async([self = shared_from_this(), message = std::move(message), record = std::move(record),
                               completion = std::move(completion)] {
    self->inProgress = false;
    if (!record) {
      self->errorMessage = message;
      self->showError = true;
      return;
    }
    // At checkout a returned record is not enough: its status must also say that delivery is
    // available. Elsewhere the status is ignored.
    if (self->isFromCheckout && record->deliveryStatus != kDeliveryAvailable) {
      self->errorMessage = kNotDeliverableMessage;
      self->showError = true;
      // The refused address is listed before the completion runs, and this list is the only way to
      // reach it, since the completion gets false and a null pointer.
      self->arrOutAddress.modify([&](auto& list) { list.push_back(record); });
      if (completion) completion(false, nullptr);
      return;
    }
    if (completion) completion(true, record);
  });
}

}  // namespace yumbora
