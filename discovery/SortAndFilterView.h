#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/Binding.h"
#include "platform/ui/state/EnvironmentObject.h"
#include "platform/ui/state/State.h"

namespace yumbora {

// Hears the sheet's outcome: sort, filters, reset, distance and rating.
using SortAndFilterViewDelegate = std::function<void(const std::string& sort, const std::vector<std::string>& filters,
                                                     bool reset, double distance, double rating)>;

// One row of the sort list.
struct SortByRowView : platform::ui::View<SortByRowView> {
  std::string title;
  bool isSelected = false;
  std::function<void()> onTapped{};

  static std::string iconName(const std::string& title);
  platform::ui::AnyView body() const;
};

// The rating slider: its value moves in 32-bit steps, as the platform slider keeps it.
struct UISliderView : platform::ui::View<UISliderView> {
  platform::ui::Binding<double> value;
  double minValue = 0;
  double maxValue = 5;

  platform::ui::AnyView body() const;
};

// The bubble over the slider with the value and a star.
struct SliderPopup : platform::ui::View<SliderPopup> {
  double value = 0;
  static std::string text(double value);
  platform::ui::AnyView body() const;
};

// The sheet that chooses one sort option, any filters, a minimum rating and a maximum distance.
struct SortAndFilterView : platform::ui::View<SortAndFilterView> {
  platform::ui::Environment<platform::ui::PresentationMode> presentationMode{
      &platform::ui::EnvironmentValues::presentationMode};
  SortAndFilterViewDelegate delegate;
  platform::ui::State<double> currentValue;
  platform::ui::State<std::string> selectedSort;
  platform::ui::State<std::vector<std::string>> arrSelectedFilter;
  platform::ui::State<std::vector<std::string>> filterData{};
  platform::ui::State<double> selectDistance;

  SortAndFilterView(SortAndFilterViewDelegate delegate, double currentValue, std::string selectedSort,
                    std::vector<std::string> arrSelectedFilter, double selectDistance)
      : delegate(std::move(delegate)),
        currentValue(currentValue),
        selectedSort(std::move(selectedSort)),
        arrSelectedFilter(std::move(arrSelectedFilter)),
        selectDistance(selectDistance) {}

  static const std::vector<std::string>& sortByData();
  static const std::vector<double>& distanceData();
  // "Free Delivery", "Loyalty Points", the stored dietary names, "Open Now".
  static std::vector<std::string> loadFilterOptions();
  static std::string distanceLabel(double miles);

  platform::ui::AnyView body() const;
  void applyFilters() const;
  void resetFilters() const;
};

}  // namespace yumbora
