#pragma once

// The records of the service's large answers: nearby restaurants, a
// restaurant with its menu, menu categories and orders. The client decodes
// them straight from the fast parser's values (JsonDocument) and keeps no Json
// tree of such an answer; the nearby answer's restaurants keep the document
// and are decoded as they are read (LazyRecordList). A list, shared reference
// or optional of one counts as the record does.

#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "models/ListingRecords.h"
#include "models/MenuRecords.h"
#include "models/OrderRecords.h"
#include "models/RestaurantRecords.h"

namespace yumbora {

template <class T>
struct IsLargeAnswer : std::false_type {};
template <class T>
struct IsLargeAnswer<std::vector<T>> : IsLargeAnswer<T> {};
template <class T>
struct IsLargeAnswer<std::shared_ptr<T>> : IsLargeAnswer<T> {};
template <class T>
struct IsLargeAnswer<std::optional<T>> : IsLargeAnswer<T> {};

template <>
struct IsLargeAnswer<RestaurantListModel> : std::true_type {};
template <>
struct IsLargeAnswer<RestaurantDetailModel> : std::true_type {};
template <>
struct IsLargeAnswer<CategoryModels> : std::true_type {};
template <>
struct IsLargeAnswer<OrderModel> : std::true_type {};

template <class T>
inline constexpr bool isLargeAnswer = IsLargeAnswer<T>::value;

}  // namespace yumbora
