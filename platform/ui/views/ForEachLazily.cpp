/*
 * Turns an index range into a group of rows that each hold an index and a pointer to one common
 * build function, which runs when a row's body is asked for, while the names from id are all
 * computed up front.
 */
#include "platform/ui/views/ForEachLazily.h"

#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/views/Stacks.h"

namespace platform::ui {

namespace {

struct LazilyBuiltRow : View<LazilyBuiltRow> {
  std::shared_ptr<const std::function<AnyView(std::size_t)>> build;
  std::size_t index;

  LazilyBuiltRow(std::shared_ptr<const std::function<AnyView(std::size_t)>> build, std::size_t index)
      : build(std::move(build)), index(index) {}

  AnyView body() const { return (*build)(index); }
};

}  // namespace

AnyView ForEachLazily(std::size_t count, const std::function<std::string(std::size_t)>& id,
                      std::function<AnyView(std::size_t)> build) {
  // One function object serves every row, so a row costs a pointer copy rather than a copy of all
  // that build captured.
  auto shared = std::make_shared<const std::function<AnyView(std::size_t)>>(std::move(build));
  std::vector<AnyView> rows;
  rows.reserve(count);
  for (std::size_t i = 0; i < count; ++i) rows.push_back(AnyView(LazilyBuiltRow(shared, i)).id(id(i)));
  return Group(std::move(rows));
}

}  // namespace platform::ui
