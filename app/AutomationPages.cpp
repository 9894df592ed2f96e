/*
 * Turns a JSON value into a page to open, or into nothing plus a reason. The value is first
 * reduced to a case name and an optional payload; the name picks the kind, and the kind decides
 * how the payload is decoded. Refusals go through one helper, so the reason and the empty result
 * come together.
 */
#include "app/AutomationPages.h"

#include "models/Record.h"

namespace yumbora {

using platform::foundation::Json;

namespace {

// A null `error` drops the reason. Success writes nothing there, so callers must test the returned
// optional, not the text.
std::optional<Page> refusedAutomationPage(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return std::nullopt;
}

// The review page for one order, given as the service writes an order.
std::optional<Page> writeReviewPage(const Json& payload, std::string* error) {
  auto order = payload.is_object() ? payload.find("selectedOrder") : payload.end();
  if (!payload.is_object() || order == payload.end())
    return refusedAutomationPage(error, "\"payload\" must hold \"selectedOrder\".");
  // A decoding failure becomes a refusal here instead of leaving as an exception.
  try {
    return Page::writeReview(decodeRecord<OrderModel>(*order));
  } catch (const DecodingError& problem) {
    return refusedAutomationPage(error, std::string("\"selectedOrder\" is not an order: ") + problem.what());
  }
}

}  // namespace

std::optional<Page> automationPage(const Json& named, std::string* error) {
  const Json* name = &named;
  const Json* payload = nullptr;
  if (named.is_object()) {
    auto page = named.find("page");
    // An object without "page" leaves the name null and meets the same refusal as an unknown name.
    name = page == named.end() ? nullptr : &*page;
    if (auto given = named.find("payload"); given != named.end()) payload = &*given;
  }
  std::optional<PageCase> kind;
  if (name && name->is_string())
    for (PageCase each : allPageCases())
      if (pageCaseName(each) == name->get<std::string>()) kind = each;
  if (!kind) return refusedAutomationPage(error, "\"page\" must name a page case.");
  // Both payload pages also open without one. A "payload" of JSON null still counts as given,
  // because the test is for the key.
  if (!payload) return Page::plain(*kind);
  if (*kind == PageCase::writeReview) return writeReviewPage(*payload, error);
  if (*kind != PageCase::myorder)
    return refusedAutomationPage(error, "Only \"myorder\" and \"writeReview\" take a \"payload\" here.");
  auto type = payload->is_object() ? payload->find("orderhistryType") : payload->end();
  if (!payload->is_object() || type == payload->end() || !type->is_string())
    return refusedAutomationPage(error, "\"payload\" must hold \"orderhistryType\".");
  std::optional<OrderHistoryType> history;
  // The match is exact, including the spelling "dineorderhistroy".
  if (*type == "orderhistory") history = OrderHistoryType::orderhistory;
  if (*type == "dineorderhistroy") history = OrderHistoryType::dineorderhistroy;
  if (!history)
    return refusedAutomationPage(error, "\"orderhistryType\" must be \"orderhistory\" or \"dineorderhistroy\".");
  // The restaurant the list is for, as the service writes a restaurant; none is the empty record.
  RestaurantDetailModel restaurant;
  if (auto given = payload->find("restuarantData"); given != payload->end()) {
    try {
      restaurant = decodeRecord<RestaurantDetailModel>(*given);
    } catch (const DecodingError& problem) {
      return refusedAutomationPage(error, std::string("\"restuarantData\" is not a restaurant: ") + problem.what());
    }
  }
  return Page::myorder(*history, std::move(restaurant));
}

}  // namespace yumbora
