#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui::uikit {

// The cells of a table or collection view by reuse identifier: a factory per registered identifier (the
// storyboard prototype) and the cells waiting to be used again.
template <class Cell>
class ReusePool {
public:
  using Factory = std::function<std::shared_ptr<Cell>()>;

  void registerFactory(const std::string& identifier, Factory factory) { factories_[identifier] = std::move(factory); }
  bool isRegistered(const std::string& identifier) const { return factories_.count(identifier) > 0; }

  // A waiting cell (prepared for reuse) or a new one; a plain cell for an identifier nobody registered, so a
  // class check at the caller fails instead of the program.
  std::shared_ptr<Cell> dequeue(const std::string& identifier) {
    auto& waiting = waiting_[identifier];
    if (!waiting.empty()) {
      auto cell = waiting.back();
      waiting.pop_back();
      cell->prepareForReuse();
      return cell;
    }
    std::shared_ptr<Cell> cell;
    if (auto it = factories_.find(identifier); it != factories_.end() && it->second) cell = it->second();
    if (!cell) cell = std::make_shared<Cell>();
    cell->setReuseIdentifier(identifier);
    return cell;
  }

  void recycle(std::shared_ptr<Cell> cell) {
    if (!cell) return;
    waiting_[cell->reuseIdentifier()].push_back(std::move(cell));
  }

private:
  std::map<std::string, Factory> factories_;
  std::map<std::string, std::vector<std::shared_ptr<Cell>>> waiting_;
};

}  // namespace platform::ui::uikit
