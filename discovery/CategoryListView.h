#pragma once

#include <cstdint>
#include <functional>
#include <memory>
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

// What the cuisine picker tells the screen that presented it, after "Done" or "Rest" has written the selection.
class CategoryListViewDelegate {
public:
  virtual ~CategoryListViewDelegate() = default;
  virtual void didSelectCuisines() = 0;
};

// The cuisine picker: edits a copy of the selection; "Done" writes it back and tells the presenter, "Rest"
// empties both and tells the presenter too, the close button drops the copy.
struct CategoryListView : platform::ui::View<CategoryListView> {
  platform::ui::Environment<platform::ui::PresentationMode> presentationMode{
      &platform::ui::EnvironmentValues::presentationMode};
  std::shared_ptr<CategoryListViewDelegate> delegate;
  platform::ui::State<std::string> searchText{std::string()};
  std::vector<CuisineModel> arrcuisines;
  platform::ui::Binding<std::set<std::int64_t>> selectCuisiue;
  platform::ui::State<std::set<std::int64_t>> tempCusines;

  CategoryListView(std::shared_ptr<CategoryListViewDelegate> delegate, std::vector<CuisineModel> arrcuisines,
                   platform::ui::Binding<std::set<std::int64_t>> selectCuisiue, std::set<std::int64_t> tempCusines)
      : delegate(std::move(delegate)),
        arrcuisines(std::move(arrcuisines)),
        selectCuisiue(std::move(selectCuisiue)),
        tempCusines(std::move(tempCusines)) {}

  platform::ui::AnyView body() const;
  void done() const;
  void rest() const;
};

}  // namespace yumbora
