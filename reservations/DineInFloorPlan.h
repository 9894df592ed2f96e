#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Uuid.h"

namespace yumbora {

// One table of a floor.
struct SubCategoryList {
  platform::foundation::Uuid id = platform::foundation::Uuid::random();
  std::string title;
  std::string tabelNumber;
  bool isSelect = false;
  friend bool operator==(const SubCategoryList&, const SubCategoryList&) = default;
};

// One floor and its tables in display order.
struct RestaurantTabelDataModel {
  std::string id;
  std::string name;
  std::vector<SubCategoryList> subCategory;
  bool isSelect = false;
  friend bool operator==(const RestaurantTabelDataModel&, const RestaurantTabelDataModel&) = default;

  // "Ground Floor" (tables 5 to 8), "1st Floor" (1 to 4), "2st Floor" (10 to 13), made once per run.
  static const std::vector<RestaurantTabelDataModel>& sampleFloors();
};

// The floor and table the table selection sheet marks. A floor tab clears a table chosen on another floor,
// so the table named later is always on the floor shown.
struct TableSelection {
  std::optional<RestaurantTabelDataModel> selectionCat;
  std::optional<SubCategoryList> selectionSub;

  // The floor holding the scanned table with that table chosen; without one (or when no floor holds it), the
  // first floor and its first table.
  static TableSelection start(const std::vector<RestaurantTabelDataModel>& floors,
                              const std::optional<std::string>& scannedTable = std::nullopt);
  void chooseFloor(const RestaurantTabelDataModel& floor);
  void chooseTable(const SubCategoryList& table);
  // The pills of the chosen floor.
  std::vector<SubCategoryList> shownTables() const;
};

// "Table:" and the table's number, as the persons sheet writes them.
std::string tableLineNumber(const std::optional<SubCategoryList>& table);

}  // namespace yumbora
