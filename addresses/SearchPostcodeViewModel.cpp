/*
 * Sends a typed postcode's lookup and turns the answer into the chosen delivery address or an
 * error alert. lookUp hands the answer to onPostcodeLookupResponse, which does its work on the
 * main queue, where it updates the model. The screen's completion runs only for a found postcode.
 */
#include "addresses/SearchPostcodeViewModel.h"

#include "addresses/AddressRequests.h"
#include "network/StoredValues.h"
#include "platform/foundation/DispatchQueue.h"

namespace yumbora {

using platform::foundation::DispatchQueue;

void SearchPostcodeViewModel::onPostcodeLookupResponse(std::string message, std::shared_ptr<PostCodeModel> record,
                                                       std::shared_ptr<SearchPostcodeViewModel> viewModel,
                                                       ScreenCompletion completion) {
  // Everything is moved into the block, as it runs after this function may have returned; the
  // shared pointer keeps the model alive until then.
  DispatchQueue::main().async([message = std::move(message), record = std::move(record),
                               viewModel = std::move(viewModel), completion = std::move(completion)] {
    auto& model = *viewModel;
    model.isLoader = false;
    if (record) {
      model.searchtext = record->postCode;
      model.latitude = record->latitude;
      model.longlitude = record->longitude;
      // A record without a postcode counts as not found: it raises kInvalidPostCode and stores no
      // address.
      if (!record->postCode.empty()) {
        auto address = std::make_shared<AddressModel>();
        address->address = record->street;
        address->zipcode = record->postCode;
        // The address record keeps its coordinates as text, so the numbers are converted.
        address->latitude = shortestDecimalText(record->latitude);
        address->longitude = shortestDecimalText(record->longitude);
        // The address is stored before the completion runs, so the page the completion opens can
        // already read it.
        StoredValues::setSelectedAddress(address);
        if (completion) completion(std::nullopt, true);
        model.isLoader = false;
        return;
      }
      model.errorMessage = kInvalidPostCode;
      model.isLoader = false;
      model.showError = true;
      return;
    }
    // Without a record, the alert shows the message that came with the answer.
    model.errorMessage = message;
    model.showError = true;
  });
}

void SearchPostcodeViewModel::lookUp(const std::string& typed, std::shared_ptr<SearchPostcodeViewModel> viewModel,
                                     ScreenCompletion completion) {
  sendPostcodeLookup(typed, [viewModel = std::move(viewModel), completion = std::move(completion)](
                                std::string message, std::optional<std::shared_ptr<PostCodeModel>> record,
                                std::optional<platform::foundation::Json>) mutable {
    // A missing record and a null one both arrive as null. The captures are moved out here, so
    // this callback serves a single answer.
    onPostcodeLookupResponse(std::move(message), record.value_or(nullptr), std::move(viewModel), std::move(completion));
  });
}

}  // namespace yumbora
