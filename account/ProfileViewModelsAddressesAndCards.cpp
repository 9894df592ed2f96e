// The saved delivery addresses and the saved cards.
#include "account/ProfileViewModelsRequests.h"
#include "network/AppConstants.h"
#include "network/StoredValues.h"

namespace yumbora {

using platform::foundation::Json;

namespace {

// Compared exactly, case included. At checkout, any other delivery status, an empty one among
// them, puts the address in the outer list.
constexpr const char* kAddressDeliversHere = "delivery_available";

}  // namespace

// One request serves the profile screen and checkout. Checkout adds the basket's restaurant to the
// query, and only then is the answer split by delivery status.
void ProfileViewModels::fetchAddressBook(bool isFromCheckout) {
  Json parameters{{"nopaginate", "1"}, {"customer_id", storedCustomerId()}};
  if (isFromCheckout) parameters["restaurant_id"] = basketRestaurantId();
  parameters["status"] = "1";
  inProgress = true;
  send<std::vector<std::shared_ptr<AddressModel>>>(
      AppConstants::apiBase() + "address-book/", HTTPMethod::GET, std::move(parameters), {},
      [isFromCheckout](ProfileViewModels& self, Reply<std::vector<std::shared_ptr<AddressModel>>> reply) {
        self.inProgress = false;
        if (!reply.record) {
          // A failure leaves the lists as they were and only shows the message.
          self.showFailure(reply.message);
          return;
        }
        if (!isFromCheckout) {
          self.arrSavedAddressList = std::move(*reply.record);
          return;
        }
        std::vector<std::shared_ptr<AddressModel>> delivered, others;
        // Each address goes to exactly one list and keeps the answer's order. If A and C deliver
        // here and B does not, the saved list becomes A, C and the outer list B.
        for (auto& address : *reply.record)
          (address->deliveryStatus == kAddressDeliversHere ? delivered : others).push_back(std::move(address));
        self.arrSavedAddressList = std::move(delivered);
        self.arrOuterAddressList = std::move(others);
      });
}

void ProfileViewModels::deleteAddress() {
  // The address is the one chosen when the diner confirmed, even if the screen chooses another meanwhile.
  const std::int64_t addressId = (*selectedAddress) ? (*selectedAddress)->id : 0;
  inProgress = true;
  send<AnswerMessageModel>(
      AppConstants::apiBase() + "address-book/", HTTPMethod::DELETE, Json::object(), {std::to_string(addressId)},
      [addressId](ProfileViewModels& self, Reply<AnswerMessageModel> reply) {
        self.inProgress = false;
        // Success is judged by the parsed JSON and not by the record, so a body that does not fit
        // AnswerMessageModel still counts as a deletion.
        if (!reply.json) {
          self.showFailure(reply.message);
          return;
        }
        self.errorMessage = std::string(kAddressDeletedMessage);
        self.showError = true;
        // The stored choice is kept apart from the list, so it is cleared before the search below.
        // That way it goes even when the list no longer holds the address.
        if (auto stored = StoredValues::selectedAddress(); stored && stored->id == addressId)
          StoredValues::setSelectedAddress(nullptr);
        // The list is edited in a copy and assigned back whole, so the field goes from the old
        // list to the new one in a single step.
        auto addresses = *self.arrSavedAddressList;
        auto found = std::find_if(addresses.begin(), addresses.end(),
                                  [addressId](const auto& address) { return address && address->id == addressId; });
        // The list may have been reloaded while the request ran. An address already gone from it
        // needs no removal, and erasing the end iterator would be undefined.
        if (found == addresses.end()) return;
        addresses.erase(found);
        self.arrSavedAddressList = std::move(addresses);
      });
}

// The answer replaces the whole card list, while a failure keeps the cards already held.
void ProfileViewModels::fetchCards() {
  Json parameters{{"nopaginate", "1"}, {"customer_id", storedCustomerId()}, {"service_type", "connect"}};
  inProgress = true;
  send<std::vector<CardModel>>(AppConstants::apiBase() + "cards/", HTTPMethod::GET, std::move(parameters), {},
                               [](ProfileViewModels& self, Reply<std::vector<CardModel>> reply) {
                                 self.inProgress = false;
                                 if (reply.record)
                                   self.arrCards = std::move(*reply.record);
                                 else
                                   self.showFailure(reply.message);
                               });
}

void ProfileViewModels::deleteCard(const CardModel& card) {
  // The reply handler captures this copy rather than the caller's reference, which may refer to an
  // element of the very list edited below.
  const std::int64_t cardId = card.id;
  inProgress = true;
  send<CardModel>(AppConstants::apiBase() + "cards/" + std::to_string(cardId), HTTPMethod::DELETE, Json::object(), {},
                  [cardId](ProfileViewModels& self, Reply<CardModel> reply) {
                    self.inProgress = false;
                    // An accepted answer deleted the card, whatever its body holds.
                    if (!reply.json) {
                      self.showFailure(reply.message);
                      return;
                    }
                    auto cards = *self.arrCards;
                    auto found = std::find_if(cards.begin(), cards.end(),
                                              [cardId](const CardModel& held) { return held.id == cardId; });
                    // A card the list no longer holds ends the handler here, before the message is
                    // set.
                    if (found == cards.end()) return;
                    cards.erase(found);
                    self.arrCards = std::move(cards);
                    self.errorMessage = std::string(kCardDeletedMessage);
                    self.showError = true;
                  });
}

}  // namespace yumbora
