#pragma once

#include <string>
#include <vector>

namespace standin {

// The record kinds kept in the store, and the member that names each one's
// parent record (empty: none).
struct RecordKind {
  std::string name;
  std::string parentKey;
};

inline const std::vector<RecordKind>& recordKinds() {
  static const std::vector<RecordKind> kinds{
      {"restaurant", ""},
      {"category", "restaurant_id"},
      {"menu", "category_id"},
      {"offer_all", ""},
      {"review", "restaurant_id"},
      {"cuisine", ""},
      {"banner", ""},
      {"dietary", ""},
      {"postcode", ""},
      {"voucher", "customer_id"},
      {"favourite", "customer_id"},
      {"system_notification", "user_id"},
  };
  return kinds;
}

}  // namespace standin
