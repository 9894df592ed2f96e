/*
 * Loads the diner's chat threads and does the matching behind the chat search and the order
 * search. loadChatList() sends one request whose answer replaces the published list and sets the
 * flags. shown() works out the visible threads from that list and the search text on each call, so
 * a search leaves the full list untouched.
 */
#include "chat/RestaurantChatList.h"

#include <algorithm>

#include "network/DateTextHelpers.h"
#include "network/StoredValues.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Text.h"

namespace yumbora {

using platform::foundation::Json;

namespace {

// " .Wok. " becomes "Wok", while dots and spaces inside the text stay.
std::string trimmedQuery(const std::string& query) {
  auto first = query.find_first_not_of(" .");
  if (first == std::string::npos) return {};
  auto last = query.find_last_not_of(" .");
  return query.substr(first, last - first + 1);
}

// Both sides are folded alike, so "cafe" finds "Café".
bool holds(const std::string& text, const std::string& query) {
  platform::foundation::text::FoldOptions options{.caseInsensitive = true, .diacriticInsensitive = true};
  return platform::foundation::text::folded(text, options).find(platform::foundation::text::folded(query, options)) !=
         std::string::npos;
}

}  // namespace

std::optional<std::vector<RestaurantChatList>> searchedChats(const std::vector<RestaurantChatList>& chats,
                                                             const std::string& query) {
  auto trimmed = trimmedQuery(query);
  if (trimmed.empty()) return std::nullopt;
  std::vector<RestaurantChatList> found;
  for (const auto& chat : chats)
    if (holds(chat.restaurant.restaurantName, trimmed)) found.push_back(chat);
  return found;
}

std::optional<std::string> chatListDateText(const std::string& created) {
  platform::foundation::DateFormatter reader("yyyy-MM-dd");
  // "2024-03-01T10:15:00" is cut to "2024-03-01"; without a "T" the whole text is read.
  auto date = reader.date(created.substr(0, created.find('T')));
  if (!date) return std::nullopt;
  // The suffix is quoted so that its letters, such as the "d" of "nd", are not read as pattern
  // fields.
  return dateString(*date, "EEEE dd'" + daySuffix(*date) + "' MMM");
}

RestaurantChatListModel::RestaurantChatListModel(std::shared_ptr<ChatTransport> transport)
    : transport_(std::move(transport)) {}

void RestaurantChatListModel::loadChatList() {
  isLoading = true;
  ChatRequest request{
      "GET", "order-help/",
      Json{{"restaurant_group", "1"}, {"nopaginate", "1"}, {"customer_id", StoredValues::customerId().value_or(0)}},
      std::nullopt};
  transport_->send(std::move(request), [this, alive = anchor_.ref()](std::optional<Json> answer) {
    // The answer may arrive after the model is gone, so this test must come before any member is
    // touched.
    if (!alive) return;
    isLoading = false;
    hasLoaded = true;
    // Each answer replaces the list: one that failed or does not read leaves it empty.
    loadFailed = !answer || !answer->is_array();
    arrChatList = restaurantChatsFromAnswer(answer);
  });
}

std::vector<RestaurantChatList> RestaurantChatListModel::shown() const {
  // No value means the search is off; an empty list means it found nothing, and is shown as such.
  auto found = searchedChats(arrChatList.get(), searchText.get());
  return found ? *found : arrChatList.get();
}

std::optional<std::vector<OrderModel>> ordersFromAnswer(const std::optional<Json>& answer) {
  if (!answer || !answer->is_object()) return std::nullopt;
  auto data = answer->find("data");
  if (data == answer->end() || !data->is_array()) return std::nullopt;
  // One record that throws while decoding gives up the whole list.
  try {
    return decodeRecord<std::vector<OrderModel>>(*data);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::vector<OrderModel> searchedOrders(const std::vector<OrderModel>& orders, const std::string& text) {
  auto withoutSpaces = [](std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
  };
  // Spaces go everywhere, not just at the ends, so "goldenwok" finds "Golden Wok".
  auto query = withoutSpaces(text);
  if (query.empty()) return orders;
  std::vector<OrderModel> found;
  for (const auto& order : orders)
    if (holds(withoutSpaces(order.restaurant.restaurantName), query)) found.push_back(order);
  return found;
}

}  // namespace yumbora
