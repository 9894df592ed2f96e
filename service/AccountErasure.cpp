/*
 * Clears a deleted diner out of the store. Private records go outright, orders and payments are
 * stripped of identity and stored again with no owner, and reviews are stripped but stay under
 * their restaurant. The kind lists decide which treatment a record gets, so a new kind kept under
 * the diner stays untouched until it is added to one of them. Chat files are not touched here:
 * their names are collected from the removed records and returned.
 */
#include "service/AccountErasure.h"

#include "service/AddressData.h"
#include "service/ChatEndpoints.h"
#include "service/Endpoints.h"
#include "service/SystemNotifications.h"

namespace standin {

namespace {

// Kept under the diner and theirs alone.
const char* const kDinersOwnKinds[] = {
    "booking", "dinein_order", "dinein_request", "wallet_entry",        "referral",          "card",
    "voucher", "app-feedback", kAddressKind,     kOrderHelpMessageKind, kSupportMessageKind, kSystemNotificationKind};
// Kept under the diner for the books.
const char* const kBookKeptKinds[] = {"order", "payment_intent"};
// Members that say who the diner is or where they live.
const char* const kNamingMembers[] = {"address",
                                      "flat_no",
                                      "delivery_instruction",
                                      "order_description",
                                      "customer_name",
                                      "customer_email",
                                      "customer_phone",
                                      "booking_email",
                                      "booking_phone",
                                      "email",
                                      "phone",
                                      "phone_number",
                                      "first_name",
                                      "last_name",
                                      "username",
                                      "destination_latitude",
                                      "destination_longitude",
                                      "image_url"};

// Applies the same rules to a nested "user" object by calling itself. The record's own "id" is
// kept, because the caller stores the record again under it; only the nested user's id becomes 0.
void anonymise(Json& record) {
  if (!record.is_object()) return;
  if (record.contains("customer_id")) record["customer_id"] = 0;
  for (const char* member : kNamingMembers)
    if (auto found = record.find(member); found != record.end() && found->is_string()) *found = "";
  if (auto user = record.find("user"); user != record.end()) anonymise(*user);
  if (auto user = record.find("user"); user != record.end() && user->is_object() && user->contains("id"))
    (*user)["id"] = 0;
}

}  // namespace

std::vector<std::string> eraseDinerRecords(Store& store, std::int64_t customerId) {
  std::vector<std::string> files;
  for (const char* kind : kDinersOwnKinds)
    for (const auto& record : store.removeRecordsOf(kind, customerId))
      if (auto found = record.find("attachment"); found != record.end() && found->is_string() && !found->empty())
        files.push_back(found->get<std::string>());
  for (const char* kind : kBookKeptKinds)
    for (auto record : store.removeRecordsOf(kind, customerId)) {
      // The loop works on a copy of a record already taken from the store, so it must be put back
      // below or the books lose it.
      anonymise(record);
      store.putRecord(kind, wholeMember(record, "id"), std::nullopt, record);
    }
  for (auto review : store.records("review"))
    if (wholeMember(review, "customer_id") == customerId) {
      // Passed again as the parent, so that the rewritten review still belongs to its restaurant.
      auto parent = wholeMember(review, "restaurant_id");
      anonymise(review);
      store.putRecord("review", wholeMember(review, "id"), parent, review);
    }
  // Favourites are a setting rather than a record, so none of the loops above reach them; diner
  // 7's are under "favourites:7".
  store.removeSetting("favourites:" + std::to_string(customerId));
  return files;
}

}  // namespace standin
