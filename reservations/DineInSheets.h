#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/UI.h"
#include "reservations/DineInFloorPlan.h"
#include "reservations/DineInModel.h"

namespace yumbora {

// The chain of dine-in sheets over the scanner: "Dining In?" with the code field, the restaurant it names,
// the floor and table, and the number of persons, which sends the request for the table.
struct QRScannerBottomSheet : platform::ui::View<QRScannerBottomSheet> {
  platform::ui::State<bool> ispresentSheet2{false};
  platform::ui::Binding<std::string> txtPostcode;
  platform::ui::ObservedObject<DineInModel> dineIn;

  QRScannerBottomSheet(platform::ui::Binding<std::string> txtPostcode, std::shared_ptr<DineInModel> dineIn)
      : txtPostcode(std::move(txtPostcode)), dineIn(std::move(dineIn)) {}
  platform::ui::AnyView body() const;
};

struct TableReservationView : platform::ui::View<TableReservationView> {
  platform::ui::State<bool> ispresentSheet3{false};
  platform::ui::ObservedObject<DineInModel> dineIn;

  explicit TableReservationView(std::shared_ptr<DineInModel> dineIn) : dineIn(std::move(dineIn)) {}
  platform::ui::AnyView body() const;
};

// One floor tab of the table selection: the floor's name, marked underneath while it is the chosen floor.
struct HotelFlorSelectionView : platform::ui::View<HotelFlorSelectionView> {
  RestaurantTabelDataModel selectedCategory;
  bool isSelection = false;
  std::function<void()> onPress;

  HotelFlorSelectionView(RestaurantTabelDataModel selectedCategory, bool isSelection, std::function<void()> onPress)
      : selectedCategory(std::move(selectedCategory)), isSelection(isSelection), onPress(std::move(onPress)) {}
  platform::ui::AnyView body() const;
};

// One table pill of the table selection: the table's title over its number, filled while it is the chosen table;
// a tap anywhere on the pill runs `onPress`.
struct TabelViewButton : platform::ui::View<TabelViewButton> {
  SubCategoryList subCategory;
  bool isSelection = false;
  std::function<void()> onPress;

  TabelViewButton(SubCategoryList subCategory, bool isSelection, std::function<void()> onPress)
      : subCategory(std::move(subCategory)), isSelection(isSelection), onPress(std::move(onPress)) {}
  platform::ui::AnyView body() const;
};

struct RestaurantTableSelectionView : platform::ui::View<RestaurantTableSelectionView> {
  platform::ui::State<bool> ispresentSheet4{false};
  platform::ui::State<TableSelection> selection;
  platform::ui::ObservedObject<DineInModel> dineIn;

  explicit RestaurantTableSelectionView(std::shared_ptr<DineInModel> model);
  platform::ui::AnyView body() const;
};

struct PersonSelectionView : platform::ui::View<PersonSelectionView> {
  platform::ui::Environment<platform::ui::DismissAction> presentationMode{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::State<std::int64_t> selectPerson{1};
  platform::ui::State<bool> ispresentSheet5{false};
  platform::ui::State<std::optional<SubCategoryList>> selectedTable;
  platform::ui::ObservedObject<DineInModel> dineIn;

  PersonSelectionView(std::optional<SubCategoryList> selectedTable, std::shared_ptr<DineInModel> dineIn)
      : selectedTable(std::move(selectedTable)), dineIn(std::move(dineIn)) {}
  platform::ui::AnyView body() const;
};

// The sheets' common settings: one fixed height, no swipe away.
platform::ui::SheetOptions dineInSheetOptions(double height);

}  // namespace yumbora
