/*
 * Holds any view behind one copyable type and gives view types their chained modifiers. A value
 * with body() is stored in a CompositeContent together with the addresses of its dynamic
 * properties; a value with makeView() converts itself; built-ins arrive as ready content. A
 * modifier turns its receiver into an AnyView through self() and passes it to a function in
 * detail, which returns the new view. Inherited settings travel as changes to EnvironmentValues,
 * either comparable values or closures. The modifier bodies sit in the header because they are
 * templates over the app's own view types.
 */
#pragma once

#include <any>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/foundation/Check.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/core/EnvironmentValues.h"
#include "platform/ui/core/LayoutDefaults.h"
#include "platform/ui/core/ViewContent.h"
#include "platform/ui/core/ViewModifiers.h"
#include "platform/ui/render/DisplayList.h"
#include "platform/ui/state/DynamicProperty.h"

namespace platform::ui {

// Declared ahead because ConvertibleView names it as a result type. The two specs below are only
// passed by reference here, so declarations are enough; code that makes one needs their full
// definitions.
class AnyView;
struct ShapeSpec;
struct GestureSpec;

// body() has to work on a const value, since the stored content is immutable, and the type must be
// copyable because a modifier called on a view copies it in self().
template <class T>
concept CompositeView = requires(const T& v) {
  {v.body()};
}
&&std::copy_constructible<T>;

// Types that turn into a view of their own accord (Text, shapes, gradients, images).
template <class T>
concept ConvertibleView = requires(const T& v) {
  { v.makeView() } -> std::same_as<AnyView>;
};

// The options of frame(): fixed lengths, or minimum / ideal / maximum bounds (kInfinity for "unlimited").
struct FrameOptions {
  // Each field may be left empty on its own: frame({}, 4) asks for a height of 4 and says nothing
  // of the width.
  std::optional<double> width{};
  std::optional<double> height{};
  std::optional<double> minWidth{};
  std::optional<double> idealWidth{};
  std::optional<double> maxWidth{};
  std::optional<double> minHeight{};
  std::optional<double> idealHeight{};
  std::optional<double> maxHeight{};
  Alignment alignment = alignment::center;
};

// The field order matters: shadow(color, radius, x, y) fills this by position, and with two of the
// doubles swapped it would still compile.
struct ShadowOptions {
  Color color = Color::rgb(0, 0, 0, 0.33);
  double radius = 0;
  double x = 0;
  double y = 0;
};

// A type-erased view value. Copying shares the (immutable) content.
class AnyView : public ViewModifiers<AnyView> {
public:
  // Points to one shared empty group, so empty views allocate nothing after the first and
  // content() has something to return.
  AnyView();
  // The pointer must not be null, as content() dereferences it without a test. Explicit, so a
  // content pointer doesn't turn into a view unasked.
  explicit AnyView(std::shared_ptr<const ViewContent> content) : content_(std::move(content)) {}
  // Implicit, so a colour can stand where a view is wanted, as in background(colors::white).
  AnyView(const Color& color);
  template <ConvertibleView T>
  AnyView(const T& value) : AnyView(value.makeView()) {}
  // AnyView and types derived from it are kept out, so they go to the ordinary copy and move, and
  // a type with makeView() goes to the constructor above. The body comes after the class because
  // it needs detail::CompositeContent.
  template <class V, class T = std::remove_cvref_t<V>>
  requires CompositeView<T> &&(!std::derived_from<T, AnyView>)&&(!ConvertibleView<T>)AnyView(V&& value);

  const ViewContent& content() const { return *content_; }
  const std::shared_ptr<const ViewContent>& contentPointer() const { return content_; }
  // The built-in this view is, or null for a composite view.
  template <class P>
  const P* as() const {
    // The result points into the shared content and owns nothing, so it must not outlive the views
    // that hold that content.
    return dynamic_cast<const P*>(content_.get());
  }

private:
  std::shared_ptr<const ViewContent> content_;
};

// The base of the app's own views, giving them the modifiers: `struct TextX : View<TextX> { ... body() ... }`.
template <class Derived>
struct View : ViewModifiers<Derived> {};

namespace detail {

// Keeps one view value and presents it as ViewContent. properties_ holds addresses inside value_,
// so the value must stay where it was built; copies of an AnyView share the pointer and leave it
// in place.
template <class T>
class CompositeContent final : public ViewContent {
public:
  // The value is copied or moved straight into place: view values can be large (a card holds its record).
  template <class V>
  requires std::same_as<std::remove_cvref_t<V>, T>
  explicit CompositeContent(V&& value) : value_(std::forward<V>(value)) {}
  std::type_index type() const override { return typeid(T); }
  bool isComposite() const override { return true; }
  AnyView body() const override { return AnyView(value_.body()); }
  void collect(std::vector<DynamicProperty*> properties) {
    // The properties made while the value was moved in, still alive: those inside the value's own bytes
    // are its properties. One held anywhere else (on the heap, in a closure) would never be bound to the
    // node's storage, so its changes would be lost.
    auto begin = reinterpret_cast<const char*>(&value_), end = begin + sizeof(T);
    // Tests a half-open range of addresses: with value_ at 1000 and a size of 64, a property at
    // 1040 is kept and one at 1064 is not. The `if` after the check works by itself, so an outside
    // property is left out even where the check lets it pass.
    for (auto* p : properties) {
      auto at = reinterpret_cast<const char*>(p);
      bool inside = at >= begin && at < end;
      YUMBORA_DCHECK(inside, "a view holds a State or other dynamic property outside its own members");
      if (inside) properties_.push_back(p);
    }
  }

private:
  T value_;
};

// Built-in modifiers, implemented beside their views.
AnyView padding(const AnyView& v, EdgeInsets insets);
AnyView frame(const AnyView& v, const FrameOptions& options);
AnyView fixedSize(const AnyView& v, bool horizontal, bool vertical);
AnyView layoutPriority(const AnyView& v, double priority);
AnyView aspectRatio(const AnyView& v, std::optional<double> ratio, ContentModeOption mode);
// One function serves both sides: `behind` is false for overlay() and true for background().
AnyView overlay(const AnyView& v, const AnyView& content, Alignment alignment, bool behind);
AnyView ignoresSafeArea(const AnyView& v, SafeAreaRegions regions, Edge edges);
AnyView hidden(const AnyView& v);
AnyView transform(const AnyView& v, draw::PushTransform transform, UnitPoint anchor);
AnyView opacity(const AnyView& v, double value);
AnyView shadow(const AnyView& v, const ShadowOptions& options);
AnyView colorFilter(const AnyView& v, const draw::PushColorFilter& filter);
AnyView clipShape(const AnyView& v, const ShapeSpec& shape);
AnyView clipped(const AnyView& v);
AnyView cornerRadius(const AnyView& v, double radius);
AnyView mask(const AnyView& v, const AnyView& mask);
AnyView contentShape(const AnyView& v, const ShapeSpec& shape);
AnyView allowsHitTesting(const AnyView& v, bool enabled);
// For changes that can't be compared, such as storing a function. A plain value goes through
// environmentValue below, whose change has sameAs() to recognise an equal one.
AnyView environment(const AnyView& v, std::function<void(EnvironmentValues&)> change);
AnyView environmentValue(const AnyView& v, std::shared_ptr<const EnvironmentValueChange> change);

// Sets the value `Set` names (a call on the values and one value) to an equal value each time it is made.
template <class Set, class Value>
class SetEnvironmentValue final : public EnvironmentValueChange {
public:
  explicit SetEnvironmentValue(Value value) : value_(std::move(value)) {}
  // Set is made on the spot and can't carry data: what it does lies in its type, and what it sets
  // in value_.
  void apply(EnvironmentValues& values) const override { Set{}(values, value_); }
  bool sameAs(const EnvironmentValueChange& other) const override {
    // The exact type covers both Set and Value, so a font change never equals a tint change. The
    // cast below is valid only after this test.
    if (typeid(other) != typeid(*this)) return false;
    const Value& theirs = static_cast<const SetEnvironmentValue&>(other).value_;
    // A colour's asset name shows in tree dumps, so two colours alike but for it stay apart.
    if constexpr (std::is_same_v<Value, Color>)
      return theirs == value_ && theirs.name == value_.name;
    else
      return theirs == value_;
  }

private:
  Value value_;
};

// Sets one member of the values.
template <auto Member>
struct SetsMember {
  template <class Value>
  void operator()(EnvironmentValues& values, const Value& value) const {
    // Member is part of the type, so tint and foregroundColor, both given a Color, make different
    // SetEnvironmentValue types and don't compare equal.
    values.*Member = value;
  }
};

// Value is deduced from the argument, stored by value, and needs ==. Set comes first so that a
// caller can name it and leave Value out.
template <class Set, class Value>
AnyView setEnvironment(const AnyView& v, Value value) {
  return environmentValue(v, std::make_shared<const SetEnvironmentValue<Set, Value>>(std::move(value)));
}
template <auto Member, class Value>
AnyView setEnvironmentMember(const AnyView& v, Value value) {
  return setEnvironment<SetsMember<Member>>(v, std::move(value));
}

// The two travel in one change, so an inner lineLimit replaces both the count and the reserve flag
// of an outer one, and sameAs() compares both.
struct SetsLineLimit {
  void operator()(EnvironmentValues& values, const std::pair<std::optional<int>, bool>& limit) const {
    values.lineLimit = limit.first;
    values.lineLimitReservesSpace = limit.second;
  }
};
// Disabling is inherited and cannot be undone below: a disabled container disables everything in it.
struct SetsDisabled {
  void operator()(EnvironmentValues& values, bool disabled) const { values.isEnabled = values.isEnabled && !disabled; }
};
AnyView identity(const AnyView& v, const std::string& id);
// One function serves both modifiers: each fills its own string and passes the other empty.
AnyView accessibility(const AnyView& v, std::string identifier, std::string label);
// onAppear passes no disappear function and onDisappear no appear one, so either may be empty and
// must be tested before it is called.
AnyView lifecycle(const AnyView& v, std::function<void()> appear, std::function<void()> disappear);
AnyView task(const AnyView& v, std::string id, std::function<void(const CancellationToken&)> action);
// Compares `value` with the node's last one at every update and calls `action` when it differs.
AnyView onChange(const AnyView& v, std::any value, std::function<bool(const std::any&, const std::any&)> equal,
                 std::function<void(const std::any&)> action);
// While the view is in the tree, stays connected to the publisher `source` names through `subscribe`, whose
// callback calls the action in `latest`; a new view value replaces the action, a different source reconnects.
using ReceiveAction = std::shared_ptr<std::shared_ptr<void>>;
AnyView onReceive(const AnyView& v, const void* source, std::shared_ptr<void> action,
                  std::function<Subscription(ReceiveAction latest)> subscribe);
AnyView focused(const AnyView& v, const FocusBinding& binding);
AnyView tapGesture(const AnyView& v, int count, std::function<void()> action);
// `priority` is 0 for gesture, -1 for simultaneousGesture and 1 for highPriorityGesture.
AnyView gesture(const AnyView& v, const GestureSpec& gesture, int priority);

}  // namespace detail

template <class V, class T>
requires CompositeView<T> &&(!std::derived_from<T, AnyView>)&&(!ConvertibleView<T>)AnyView::AnyView(V&& value) {
  // Listening starts before the value is copied or moved in, so every property made on the way is seen.
  PropertyCollector collector;
  // An lvalue is copied and a temporary moved, as V says. The content stays non-const here so that
  // collect() can fill its property list.
  auto content = std::make_shared<detail::CompositeContent<T>>(std::forward<V>(value));
  // Has to run once the value is in its final place, because collect() compares the properties'
  // addresses with those of value_.
  content->collect(collector.take());
  content_ = std::move(content);
}

template <class D>
AnyView ViewModifiers<D>::self() const {
  // An AnyView hands on its pointer; another type is converted here from a const reference, which
  // copies a composite view. As modifiers return AnyView, a chain pays for that at its first
  // modifier and shares pointers after it. D must be the class that derives from ViewModifiers<D>,
  // or the cast is invalid.
  if constexpr (std::is_same_v<D, AnyView>)
    return static_cast<const AnyView&>(*this);
  else
    return AnyView(static_cast<const D&>(*this));
}

template <class D>
AnyView ViewModifiers<D>::padding(double length) const {
  return detail::padding(self(), EdgeInsets::all(length));
}
template <class D>
AnyView ViewModifiers<D>::padding(Edge edges, double length) const {
  return detail::padding(self(), EdgeInsets::on(edges, length));
}
template <class D>
AnyView ViewModifiers<D>::padding(EdgeInsets insets) const {
  return detail::padding(self(), insets);
}
template <class D>
AnyView ViewModifiers<D>::frame(std::optional<double> width, std::optional<double> height, Alignment a) const {
  return detail::frame(self(), FrameOptions{.width = width, .height = height, .alignment = a});
}
template <class D>
AnyView ViewModifiers<D>::frame(const FrameOptions& options) const {
  return detail::frame(self(), options);
}
template <class D>
AnyView ViewModifiers<D>::fixedSize(bool horizontal, bool vertical) const {
  return detail::fixedSize(self(), horizontal, vertical);
}
template <class D>
AnyView ViewModifiers<D>::layoutPriority(double priority) const {
  return detail::layoutPriority(self(), priority);
}
template <class D>
AnyView ViewModifiers<D>::aspectRatio(std::optional<double> ratio, ContentModeOption mode) const {
  return detail::aspectRatio(self(), ratio, mode);
}
template <class D>
AnyView ViewModifiers<D>::offset(double x, double y) const {
  // A translation is the same about any anchor, so the centre passed here makes no difference.
  return detail::transform(self(), draw::PushTransform{.translation = {x, y}}, unit_point::center);
}
template <class D>
AnyView ViewModifiers<D>::overlay(const AnyView& content, Alignment a) const {
  return detail::overlay(self(), content, a, false);
}
template <class D>
AnyView ViewModifiers<D>::background(const AnyView& content, Alignment a) const {
  return detail::overlay(self(), content, a, true);
}
template <class D>
AnyView ViewModifiers<D>::ignoresSafeArea(Edge edges) const {
  return detail::ignoresSafeArea(self(), SafeAreaRegions::All, edges);
}
template <class D>
AnyView ViewModifiers<D>::ignoresSafeArea(SafeAreaRegions regions, Edge edges) const {
  return detail::ignoresSafeArea(self(), regions, edges);
}
template <class D>
AnyView ViewModifiers<D>::hidden() const {
  return detail::hidden(self());
}
template <class D>
AnyView ViewModifiers<D>::opacity(double value) const {
  return detail::opacity(self(), value);
}
template <class D>
AnyView ViewModifiers<D>::rotationEffect(double degrees, UnitPoint anchor) const {
  // Degrees become radians: 90 gives about 1.5708.
  return detail::transform(self(), draw::PushTransform{.rotation = degrees * 3.14159265358979323846 / 180}, anchor);
}
template <class D>
AnyView ViewModifiers<D>::scaleEffect(double scale, UnitPoint anchor) const {
  return scaleEffect(scale, scale, anchor);
}
template <class D>
AnyView ViewModifiers<D>::scaleEffect(double x, double y, UnitPoint anchor) const {
  return detail::transform(self(), draw::PushTransform{.scaleX = x, .scaleY = y}, anchor);
}
template <class D>
AnyView ViewModifiers<D>::shadow(const ShadowOptions& options) const {
  return detail::shadow(self(), options);
}
template <class D>
AnyView ViewModifiers<D>::shadow(const Color& color, double radius, double x, double y) const {
  return detail::shadow(self(), ShadowOptions{color, radius, x, y});
}
template <class D>
AnyView ViewModifiers<D>::colorInvert() const {
  return detail::colorFilter(self(), draw::PushColorFilter{draw::PushColorFilter::Kind::Invert});
}
template <class D>
AnyView ViewModifiers<D>::colorMultiply(const Color& color) const {
  return detail::colorFilter(self(), draw::PushColorFilter{draw::PushColorFilter::Kind::Multiply, color});
}
template <class D>
AnyView ViewModifiers<D>::clipShape(const ShapeSpec& shape) const {
  return detail::clipShape(self(), shape);
}
template <class D>
AnyView ViewModifiers<D>::clipped() const {
  return detail::clipped(self());
}
template <class D>
AnyView ViewModifiers<D>::cornerRadius(double radius) const {
  return detail::cornerRadius(self(), radius);
}
template <class D>
AnyView ViewModifiers<D>::mask(const AnyView& m) const {
  return detail::mask(self(), m);
}
template <class D>
AnyView ViewModifiers<D>::contentShape(const ShapeSpec& shape) const {
  return detail::contentShape(self(), shape);
}
template <class D>
AnyView ViewModifiers<D>::allowsHitTesting(bool enabled) const {
  return detail::allowsHitTesting(self(), enabled);
}
template <class D>
AnyView ViewModifiers<D>::font(const Font& f) const {
  // This and the other setters built on setEnvironmentMember overwrite the value outright, whereas
  // disabled() combines its own with the inherited one.
  return detail::setEnvironmentMember<&EnvironmentValues::font>(self(), f);
}
template <class D>
AnyView ViewModifiers<D>::fontWeight(FontWeight w) const {
  return detail::setEnvironmentMember<&EnvironmentValues::fontWeight>(self(), w);
}
template <class D>
AnyView ViewModifiers<D>::foregroundColor(const Color& c) const {
  return detail::setEnvironmentMember<&EnvironmentValues::foregroundColor>(self(), c);
}
template <class D>
AnyView ViewModifiers<D>::foregroundStyle(const Color& c) const {
  return foregroundColor(c);
}
template <class D>
AnyView ViewModifiers<D>::id(long long identity) const {
  // id(7) and id("7") give the same identity, so numbers and texts used side by side must not
  // coincide.
  return id(std::to_string(identity));
}
template <class D>
AnyView ViewModifiers<D>::onTapGesture(std::function<void()> action) const {
  return onTapGesture(1, std::move(action));
}
template <class D>
AnyView ViewModifiers<D>::tint(const Color& c) const {
  return detail::setEnvironmentMember<&EnvironmentValues::tint>(self(), c);
}
template <class D>
AnyView ViewModifiers<D>::multilineTextAlignment(TextAlignment a) const {
  return detail::setEnvironmentMember<&EnvironmentValues::multilineTextAlignment>(self(), a);
}
template <class D>
AnyView ViewModifiers<D>::lineLimit(std::optional<int> lines, bool reservesSpace) const {
  return detail::setEnvironment<detail::SetsLineLimit>(self(), std::pair(lines, reservesSpace));
}
template <class D>
AnyView ViewModifiers<D>::minimumScaleFactor(double f) const {
  return detail::setEnvironmentMember<&EnvironmentValues::minimumScaleFactor>(self(), f);
}
template <class D>
AnyView ViewModifiers<D>::truncationMode(TruncationMode m) const {
  return detail::setEnvironmentMember<&EnvironmentValues::truncationMode>(self(), m);
}
template <class D>
AnyView ViewModifiers<D>::lineSpacing(double s) const {
  return detail::setEnvironmentMember<&EnvironmentValues::lineSpacing>(self(), s);
}
template <class D>
AnyView ViewModifiers<D>::underline(bool active) const {
  return detail::setEnvironmentMember<&EnvironmentValues::underline>(self(), active);
}
template <class D>
AnyView ViewModifiers<D>::strikethrough(bool active) const {
  return detail::setEnvironmentMember<&EnvironmentValues::strikethrough>(self(), active);
}
template <class D>
AnyView ViewModifiers<D>::disabled(bool d) const {
  return detail::setEnvironment<detail::SetsDisabled>(self(), d);
}
template <class D>
AnyView ViewModifiers<D>::scrollDisabled(bool d) const {
  return detail::setEnvironmentMember<&EnvironmentValues::scrollDisabled>(self(), d);
}
template <class D>
AnyView ViewModifiers<D>::keyboardType(KeyboardType t) const {
  return detail::setEnvironmentMember<&EnvironmentValues::keyboardType>(self(), t);
}
template <class D>
AnyView ViewModifiers<D>::submitLabel(SubmitLabel l) const {
  return detail::setEnvironmentMember<&EnvironmentValues::submitLabel>(self(), l);
}
template <class D>
AnyView ViewModifiers<D>::textContentType(std::string t) const {
  return detail::setEnvironmentMember<&EnvironmentValues::textContentType>(self(), std::move(t));
}
template <class D>
AnyView ViewModifiers<D>::textInputAutocapitalization(TextInputAutocapitalization m) const {
  return detail::setEnvironmentMember<&EnvironmentValues::autocapitalization>(self(), m);
}
template <class D>
AnyView ViewModifiers<D>::autocorrectionDisabled(bool d) const {
  return detail::setEnvironmentMember<&EnvironmentValues::autocorrectionDisabled>(self(), d);
}
template <class D>
AnyView ViewModifiers<D>::onSubmit(std::function<void()> action) const {
  // A std::function has no == for two functions, so it can't be held in a SetEnvironmentValue and
  // goes in as a closure. refreshable() does the same.
  return environment([action](EnvironmentValues& e) { e.onSubmit = action; });
}
template <class D>
AnyView ViewModifiers<D>::keyboardShortcut(KeyboardShortcut shortcut) const {
  return detail::setEnvironmentMember<&EnvironmentValues::keyboardShortcut>(self(), shortcut);
}
template <class D>
AnyView ViewModifiers<D>::refreshable(std::function<void()> action) const {
  return environment([action](EnvironmentValues& e) { e.refresh = action; });
}
template <class D>
AnyView ViewModifiers<D>::environment(std::function<void(EnvironmentValues&)> change) const {
  return detail::environment(self(), std::move(change));
}
template <class D>
template <class T>
AnyView ViewModifiers<D>::environmentObject(std::shared_ptr<T> object) const {
  // Compiles only where T's pointer converts to one of ObservableObject.
  std::shared_ptr<ObservableObject> erased = object;
  // The key is T as the caller's pointer declares it, not the object's own class: a
  // shared_ptr<Base> to a Derived is stored under Base. An object already there under the same T
  // is replaced. The closure shares ownership, so the object lives at least as long as this
  // change.
  return environment([erased](EnvironmentValues& e) { e.objects[std::type_index(typeid(T))] = erased; });
}
template <class D>
AnyView ViewModifiers<D>::id(const std::string& identity) const {
  return detail::identity(self(), identity);
}
template <class D>
AnyView ViewModifiers<D>::accessibilityIdentifier(std::string identifier) const {
  return detail::accessibility(self(), std::move(identifier), {});
}
template <class D>
AnyView ViewModifiers<D>::accessibilityLabel(std::string label) const {
  return detail::accessibility(self(), {}, std::move(label));
}
template <class D>
AnyView ViewModifiers<D>::onAppear(std::function<void()> action) const {
  return detail::lifecycle(self(), std::move(action), nullptr);
}
template <class D>
AnyView ViewModifiers<D>::onDisappear(std::function<void()> action) const {
  return detail::lifecycle(self(), nullptr, std::move(action));
}
template <class D>
AnyView ViewModifiers<D>::task(std::function<void(const CancellationToken&)> action) const {
  return detail::task(self(), {}, std::move(action));
}
template <class D>
AnyView ViewModifiers<D>::task(const std::string& id, std::function<void(const CancellationToken&)> action) const {
  return detail::task(self(), id, std::move(action));
}
template <class D>
template <class T>
AnyView ViewModifiers<D>::onChange(const T& value, std::function<void(const T&)> action) const {
  // The value is copied into an any, and the two lambdas are where T is still known. Their casts
  // need the any to hold exactly T, else they throw bad_any_cast. T needs == and a copy
  // constructor.
  return detail::onChange(
      self(), std::any(value),
      [](const std::any& a, const std::any& b) { return std::any_cast<const T&>(a) == std::any_cast<const T&>(b); },
      [action](const std::any& v) { action(std::any_cast<const T&>(v)); });
}
template <class D>
template <class Publisher, class F>
AnyView ViewModifiers<D>::onReceive(const Publisher& publisher, F action) const {
  // The closure takes a copy of the publisher, as it may be called after the reference given here
  // is gone.
  return detail::onReceive(self(), publisher.identity(), std::make_shared<F>(std::move(action)),
                           [publisher](detail::ReceiveAction latest) {
                             // `latest` is read at each event, so a newer action is used without
                             // connecting again, and `current` keeps the action alive through its
                             // own call. The cast is right only while the cell carries an F, the
                             // type made above.
                             return publisher.connect([latest](const auto&... values) {
                               // The action may replace itself while it runs.
                               std::shared_ptr<void> current = *latest;
                               (*static_cast<F*>(current.get()))(values...);
                             });
                           });
}
template <class D>
AnyView ViewModifiers<D>::focused(const FocusBinding& binding) const {
  return detail::focused(self(), binding);
}
template <class D>
AnyView ViewModifiers<D>::onTapGesture(int count, std::function<void()> action) const {
  return detail::tapGesture(self(), count, std::move(action));
}
template <class D>
AnyView ViewModifiers<D>::gesture(const GestureSpec& g) const {
  return detail::gesture(self(), g, 0);
}
template <class D>
AnyView ViewModifiers<D>::simultaneousGesture(const GestureSpec& g) const {
  return detail::gesture(self(), g, -1);
}
template <class D>
AnyView ViewModifiers<D>::highPriorityGesture(const GestureSpec& g) const {
  return detail::gesture(self(), g, 1);
}
template <class D>
AnyView ViewModifiers<D>::animation(const Animation&) const {
  return self();
}
template <class D>
template <class T>
AnyView ViewModifiers<D>::animation(const Animation&, const T&) const {
  return self();
}
template <class D>
AnyView ViewModifiers<D>::transaction(std::function<void(Transaction&)> rule) const {
  // A rule is a function too, so it travels as a closure, but it is handed to addTransactionRule
  // instead of being assigned to a member.
  return environment([rule](EnvironmentValues& e) { addTransactionRule(e, rule); });
}
template <class D>
AnyView ViewModifiers<D>::transition() const {
  return self();
}

}  // namespace platform::ui
