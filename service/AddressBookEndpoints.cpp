/*
 * Serves a signed-in diner's address book: listing, adding, editing and deleting saved addresses.
 * Adding and editing share one path that checks the whole form before it writes anything, and
 * deleting only marks the record, so every lookup has to test the status as well as the owner.
 * When a request names a restaurant, its delivery verdict and fee are worked out for the answer
 * alone and are not stored. The handlers read the caller without checking it, so they rely on
 * being registered for customers only.
 */
#include "service/AddressData.h"
#include "service/Endpoints.h"
#include "service/ServiceContext.h"

namespace standin {

namespace {

// Counted in bytes and applied to each field separately: 200 bytes pass, 201 are refused, and an
// accented letter in UTF-8 takes two or more.
constexpr std::size_t kLongestAddressText = 200;

// The saved fields, each with the message for a missing one, in the order the address form checks them.
struct AddressField {
  const char* key;
  const char* missingMessage;
};
constexpr AddressField kAddressFields[] = {{"zipcode", "Please enter post code."},
                                           {"flat_no", "Please enter house no or name."},
                                           {"address", "Please enter address."},
                                           {"title", "Please enter address title"}};

class AddressBook {
public:
  explicit AddressBook(ServiceContext& context) : context_(context) {}

  Answer list(Call& call) {
    if (auto refusal = refuseForeignCustomer(call)) return *refusal;
    auto restaurant = restaurantAsked(call);
    if (!restaurant) return Answer::failure(404, "We could not find that restaurant.");
    Json answer = Json::array();
    for (auto& address : live(*call.caller)) {
      // The outer optional was checked above; this tests the inner one, which is empty when no
      // restaurant was asked for. The addresses are then listed without a delivery verdict.
      if (*restaurant) markDelivery(address, **restaurant);
      answer.push_back(std::move(address));
    }
    return Answer::ok(answer);
  }

  Answer add(Call& call) { return save(call, std::nullopt); }

  Answer edit(Call& call) {
    auto id = parseId(call.pathValues.at(0));
    auto existing = id ? owned(*call.caller, *id) : std::nullopt;
    if (!existing) return Answer::failure(404, "We could not find that address.");
    return save(call, existing);
  }

  Answer remove(Call& call) {
    auto id = parseId(call.pathValues.at(0));
    auto existing = id ? owned(*call.caller, *id) : std::nullopt;
    if (!existing) return Answer::failure(404, "We could not find that address.");
    (*existing)["status"] = 0;
    // Stored again with status 0 instead of being removed, so the id stays taken. A second delete
    // of the same address gets the 404, because owned() no longer finds it.
    context_.store.putRecord(kAddressKind, *id, *call.caller, *existing);
    return Answer::ok(*existing);
  }

private:
  // The restaurant a request asks the delivery check for: none asked (an inner nothing), a known one, or an
  // unknown one (nothing).
  std::optional<std::optional<std::int64_t>> restaurantAsked(const Call& call) {
    const auto* named = call.param("restaurant_id");
    if (!named || named->empty() || *named == "0") return std::optional<std::int64_t>();
    auto id = parseId(*named);
    // Text that is no id is treated like an unknown restaurant, so both end in the caller's 404.
    if (!id || !context_.store.record("restaurant", *id)) return std::nullopt;
    return std::optional<std::int64_t>(*id);
  }

  // Whether the restaurant delivers there, and the delivery fee it charges (the one its orders are priced with).
  void markDelivery(Json& address, std::int64_t restaurantId) {
    auto status = deliveryStatus(context_.store, restaurantId, addressPosition(context_.store, address));
    address["delivery_status"] = status.value_or(kDeliveryUnavailable);
    if (auto restaurant = context_.store.record("restaurant", restaurantId)) {
      auto charge = restaurant->find("deliveryCharges");
      // A missing or non-numeric charge counts as 0.0.
      address["deliveryCharge"] = charge != restaurant->end() && charge->is_number() ? charge->get<double>() : 0.0;
    }
  }

  std::vector<Json> live(std::int64_t customer) { return liveAddresses(context_.store, customer); }

  // The caller's own live address; another diner's, a deleted one and an unknown one are all nothing.
  std::optional<Json> owned(std::int64_t customer, std::int64_t id) {
    auto address = context_.store.record(kAddressKind, id);
    // A record without a status counts as live, and one without a "user_id" is compared as owner
    // 0.
    if (!address || address->value("user_id", std::int64_t(0)) != customer || address->value("status", 1) != 1)
      return std::nullopt;
    return address;
  }

  std::int64_t nextId() { return context_.store.highestId(kAddressKind) + 1; }

  // Adds when existing is empty, otherwise edits. All changes go to a local copy until putRecord,
  // so a refused form leaves the stored address as it was.
  Answer save(Call& call, std::optional<Json> existing) {
    auto restaurant = restaurantAsked(call);
    if (!restaurant) return Answer::failure(404, "We could not find that restaurant.");
    // Only an add is counted, so a diner with a full book can still edit. With 49 saved the next
    // one passes; with 50 it is refused.
    if (!existing && liveAddressCount(context_.store, *call.caller) >= kMostSavedAddresses)
      return Answer::failure(422, "You have saved as many addresses as you can. Delete one to save another.");
    // An edit starts from the stored record, so members the form does not send, such as
    // "deliveryCharge", survive.
    Json address = existing ? *existing : Json::object();
    for (const auto& field : kAddressFields) {
      const auto* value = call.param(field.key);
      if (!value || value->empty()) return Answer::failure(422, field.missingMessage);
      if (value->size() > kLongestAddressText) return Answer::failure(422, "This address is too long.");
      address[field.key] = *value;
    }
    for (const char* key : {"latitude", "longitude"}) {
      const auto* value = call.param(key);
      // A missing or overlong coordinate becomes "0.0". When both do, addressPosition ignores the
      // pair and goes by the postcode, so an edit sent without coordinates does not keep the old
      // position.
      address[key] = value && value->size() <= 32 ? *value : std::string("0.0");
    }
    std::int64_t id = existing ? existing->value("id", std::int64_t(0)) : nextId();
    address["id"] = id;
    address["user_id"] = *call.caller;
    address["status"] = 1;
    if (!address.contains("deliveryCharge")) address["deliveryCharge"] = 0;
    address.erase("delivery_status");
    context_.store.putRecord(kAddressKind, id, *call.caller, address);
    // Runs after putRecord on purpose: it overwrites "deliveryCharge" and adds "delivery_status"
    // for one restaurant, and neither should end up in the saved address.
    if (*restaurant) markDelivery(address, **restaurant);
    return Answer::ok(address);
  }

  ServiceContext& context_;
};

}  // namespace

void registerAddressBookEndpoints(Router& router, ServiceContext& context) {
  auto book = std::make_shared<AddressBook>(context);
  // Each handler holds a share of the book, which keeps it alive after this function returns. The
  // book itself holds only a reference to the context, so the context must outlive the router's
  // handlers.
  auto bind = [book](Answer (AddressBook::*method)(Call&)) {
    return [book, method](Call& call) { return ((*book).*method)(call); };
  };
  router.add("GET", api("address-book"), Access::Customer, bind(&AddressBook::list));
  router.add("POST", api("address-book"), Access::Customer, bind(&AddressBook::add));
  router.add("POST", api("address-book/{}"), Access::Customer, bind(&AddressBook::edit));
  router.add("DELETE", api("address-book/{}"), Access::Customer, bind(&AddressBook::remove));
  // A home, a workplace and a friend's now and then: each new address is kept, so the book grows only as fast as
  // a diner's places do.
  router.limit("POST", api("address-book"),
               {.perDiner = {{10, 10 * 60}, {30, 24 * 60 * 60}}, .perClient = {{100, 10 * 60}}});
}

}  // namespace standin
