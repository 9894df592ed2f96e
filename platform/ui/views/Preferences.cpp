/*
 * Carries values from a view up to its ancestors by wrapping views in layout-neutral primitives. A
 * writer puts its value and reducer into the node's preference map under the key's type, and a
 * reader higher up looks up that same key and reports changes through the tree's queue. Values
 * travel as std::any, so writer and reader must agree on the exact type held for a key, which the
 * header's templates ensure.
 */
#include "platform/ui/views/Preferences.h"

#include "platform/ui/core/Node.h"
#include "platform/ui/core/Primitive.h"
#include "platform/ui/core/ViewTree.h"

namespace platform::ui {

namespace {

class PassThrough : public Primitive {
public:
  explicit PassThrough(AnyView child) : child_(std::move(child)) {}
  std::vector<AnyView> children() const override { return {child_}; }
  Size sizeThatFits(ProposedSize p, Node& node) const override { return node.child(0).measure(p); }
  void place(Rect b, Node& node) const override { node.child(0).place(b); }

private:
  AnyView child_;
};

class PreferenceWriter final : public PassThrough {
public:
  PreferenceWriter(AnyView child, std::type_index key, std::any value,
                   std::function<void(std::any&, const std::any&)> reduce)
      : PassThrough(std::move(child)), key_(key), value_(std::move(value)), reduce_(std::move(reduce)) {}
  std::string typeName() const override { return "Preference"; }
  // Assignment replaces an entry this node already has for the key; the reducer is not run here
  // but stored beside the value for combining it with others.
  void resolvePreferences(Node& node) const override { node.preferences()[key_] = {value_, reduce_}; }
  bool resolvesPreferences() const override { return true; }

private:
  std::type_index key_;
  std::any value_;
  std::function<void(std::any&, const std::any&)> reduce_;
};

class PreferenceReader final : public PassThrough {
public:
  PreferenceReader(AnyView child, std::type_index key, std::any fallback,
                   std::function<bool(const std::any&, const std::any&)> equal,
                   std::function<void(const std::any&)> action)
      : PassThrough(std::move(child)),
        key_(key),
        fallback_(std::move(fallback)),
        equal_(std::move(equal)),
        action_(std::move(action)) {}
  std::string typeName() const override { return "OnPreferenceChange"; }
  struct LastValue {
    std::any value;
  };
  bool resolvesPreferences() const override { return true; }
  void resolvePreferences(Node& node) const override {
    auto it = node.preferences().find(key_);
    std::any now = it == node.preferences().end() ? fallback_ : it->second.value;
    auto* last = node.primitiveState().find<LastValue>();
    // With no stored value the action is queued even if the result equals the fallback. For a
    // double key defaulting to 0 with no writer, the first pass queues 0, a second 0 returns here,
    // and a later 20 is queued.
    if (last && equal_(last->value, now)) return;
    // Recorded before queuing, so another pass that finds the same value does not queue the action
    // twice.
    node.primitiveState().set(LastValue{now});
    // The lambda owns copies of the action and value, so it needs neither this reader nor the node
    // when it runs.
    node.tree().enqueue([action = action_, now] { action(now); });
  }

private:
  std::type_index key_;
  std::any fallback_;
  std::function<bool(const std::any&, const std::any&)> equal_;
  std::function<void(const std::any&)> action_;
};

}  // namespace

namespace detail {
AnyView writePreference(const AnyView& v, std::type_index key, std::any value,
                        std::function<void(std::any&, const std::any&)> reduce) {
  return AnyView(std::make_shared<PreferenceWriter>(v, key, std::move(value), std::move(reduce)));
}
AnyView readPreference(const AnyView& v, std::type_index key, std::any fallback,
                       std::function<bool(const std::any&, const std::any&)> equal,
                       std::function<void(const std::any&)> action) {
  return AnyView(std::make_shared<PreferenceReader>(v, key, std::move(fallback), std::move(equal), std::move(action)));
}
}  // namespace detail

}  // namespace platform::ui
