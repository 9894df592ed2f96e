/*
 * Decides which floor and table are marked while a diner picks a table. The start state comes from
 * the scanned number or falls back to the first floor, and later taps change it through the two
 * choose methods. Floors and tables are compared by whole value, random id included, so marks work
 * only on copies from the same list.
 */
#include "reservations/DineInFloorPlan.h"

#include <algorithm>

namespace yumbora {

namespace {

RestaurantTabelDataModel sampleFloor(const char* name, std::initializer_list<const char*> numbers) {
  RestaurantTabelDataModel floor{.id = platform::foundation::Uuid::random().text(), .name = name};
  for (const char* number : numbers) floor.subCategory.push_back({.title = "Table", .tabelNumber = number});
  return floor;
}

bool floorHolds(const RestaurantTabelDataModel& floor, const SubCategoryList& table) {
  return std::find(floor.subCategory.begin(), floor.subCategory.end(), table) != floor.subCategory.end();
}

}  // namespace

const std::vector<RestaurantTabelDataModel>& RestaurantTabelDataModel::sampleFloors() {
  // Static, so the random ids are drawn once; a list rebuilt on each call would not equal a floor
  // already held in a selection.
  static const std::vector<RestaurantTabelDataModel> floors{sampleFloor("Ground Floor", {"5", "6", "7", "8"}),
                                                            sampleFloor("1st Floor", {"1", "2", "3", "4"}),
                                                            sampleFloor("2st Floor", {"10", "11", "12", "13"})};
  return floors;
}

TableSelection TableSelection::start(const std::vector<RestaurantTabelDataModel>& floors,
                                     const std::optional<std::string>& scannedTable) {
  TableSelection selection;
  // Numbers match as exact text: with the sample floors "11" marks table 11 on the third floor,
  // while "99" falls through to table 5 on the first.
  if (scannedTable)
    for (const auto& floor : floors)
      for (const auto& table : floor.subCategory)
        if (table.tabelNumber == *scannedTable) {
          selection.selectionCat = floor;
          selection.selectionSub = table;
          return selection;
        }
  if (floors.empty()) return selection;
  selection.selectionCat = floors.front();
  if (!floors.front().subCategory.empty()) selection.selectionSub = floors.front().subCategory.front();
  return selection;
}

void TableSelection::chooseFloor(const RestaurantTabelDataModel& floor) {
  selectionCat = floor;
  // With table 7 marked, tapping "1st Floor" clears it, but tapping "Ground Floor" keeps it.
  if (selectionSub && !floorHolds(floor, *selectionSub)) selectionSub.reset();
}

void TableSelection::chooseTable(const SubCategoryList& table) { selectionSub = table; }

std::vector<SubCategoryList> TableSelection::shownTables() const {
  return selectionCat ? selectionCat->subCategory : std::vector<SubCategoryList>{};
}

std::string tableLineNumber(const std::optional<SubCategoryList>& table) { return table ? table->tabelNumber : ""; }

}  // namespace yumbora
