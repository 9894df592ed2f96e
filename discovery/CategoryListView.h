#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "models/ListingRecords.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/Binding.h"
#include "platform/ui/state/EnvironmentObject.h"
#include "platform/ui/state/State.h"

namespace yumbora {

// The cuisines whose name holds the search text (spaces and case ignored); all for an empty search.
std::vector<CuisineModel> cuisinesMatching(const std::vector<CuisineModel>& cuisines, const std::string& searchText);

// The cuisine picker: edits a copy of the selection; "Done" writes it back and tells the presenter, "Rest"
// empties both and tells the presenter too, the close button drops the copy.
struct CategoryListView : platform::ui::View<CategoryListView> {
  platform::ui::Environment<platform::ui::PresentationMode> presentationMode{
      &platform::ui::EnvironmentValues::presentationMode};
  std::function<void()> didSelectCuisines;
  platform::ui::State<std::string> searchText{std::string()};
  std::vector<CuisineModel> arrcuisines;
  platform::ui::Binding<std::set<std::int64_t>> selectCuisiue;
  platform::ui::State<std::set<std::int64_t>> tempCusines;

  CategoryListView(std::function<void()> didSelectCuisines, std::vector<CuisineModel> arrcuisines,
                   platform::ui::Binding<std::set<std::int64_t>> selectCuisiue, std::set<std::int64_t> tempCusines)
      : didSelectCuisines(std::move(didSelectCuisines)),
        arrcuisines(std::move(arrcuisines)),
        selectCuisiue(std::move(selectCuisiue)),
        tempCusines(std::move(tempCusines)) {}

  platform::ui::AnyView body() const;
  void done() const;
  void rest() const;
};

}  // namespace yumbora
