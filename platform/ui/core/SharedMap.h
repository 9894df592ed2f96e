#pragma once

#include <cstddef>
#include <map>
#include <memory>

namespace platform::ui {

// A map its copies share until one of them changes it: the environment's objects and values are copied into
// every set of values a view edits, and few edits touch them. Reading goes through const iterators only.
// Main thread only, like the environment.
template <class Key, class Value>
class SharedMap {
public:
  using Map = std::map<Key, Value, std::less<>>;
  using const_iterator = typename Map::const_iterator;

  SharedMap() = default;
  SharedMap(const std::map<Key, Value>& map) : map_(std::make_shared<Map>(map.begin(), map.end())) {}
  operator std::map<Key, Value>() const { return std::map<Key, Value>(begin(), end()); }

  const_iterator begin() const { return map().begin(); }
  const_iterator end() const { return map().end(); }
  template <class K>
  const_iterator find(const K& key) const {
    return map().find(key);
  }
  template <class K>
  std::size_t count(const K& key) const {
    return map().count(key);
  }
  std::size_t size() const { return map().size(); }
  bool empty() const { return map().empty(); }

  Value& operator[](const Key& key) { return own()[key]; }
  template <class K>
  std::size_t erase(const K& key) {
    return map().count(key) ? own().erase(key) : 0;
  }
  template <class Predicate>
  void eraseIf(Predicate predicate) {
    bool any = false;
    for (const auto& item : map()) any = any || predicate(item);
    if (any) std::erase_if(own(), predicate);
  }

private:
  const Map& map() const {
    static const Map none;
    return map_ ? *map_ : none;
  }
  Map& own() {
    if (!map_)
      map_ = std::make_shared<Map>();
    else if (map_.use_count() > 1)
      map_ = std::make_shared<Map>(*map_);
    return *map_;
  }
  std::shared_ptr<Map> map_;
};

}  // namespace platform::ui
