#pragma once

#include <any>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/core/InputTraits.h"
#include "platform/ui/core/SharedMap.h"
#include "platform/ui/text/AttributedText.h"
#include "platform/ui/text/Font.h"

namespace platform::ui {

class ObservableObject;
struct EnvironmentValues;

// A change that sets plain values from a value of its own (no actions, objects or bindings): made to one set of
// values it always gives the same values, so the views below one parent that make it (the rows of a list, each
// setting its font and colour) share one copy of the values it gives.
class EnvironmentValueChange {
public:
  virtual ~EnvironmentValueChange() = default;
  virtual void apply(EnvironmentValues& values) const = 0;
  // Whether `other` is the same change with an equal value.
  virtual bool sameAs(const EnvironmentValueChange& other) const = 0;
};

// Closes the presentation the view is in; does nothing where there is none.
struct DismissAction {
  std::function<void()> action;
  void operator()() const {
    if (action) action();
  }
};

struct PresentationMode {
  bool isPresented = false;
  std::function<void()> dismissAction;
  void dismiss() const {
    if (dismissAction) dismissAction();
  }
};

struct OpenURLAction {
  std::function<void(const std::string&)> handler;
  void operator()(const std::string& url) const {
    if (handler) handler(url);
  }
};

// One link between an input and a focus state: whether it holds this input, and how to say it does.
struct FocusBinding {
  std::function<bool()> isFocused;
  std::function<void(bool)> setFocused;
};

// What a view inherits from its ancestors. Each modifier that sets a value applies to the views below it.
struct EnvironmentValues {
  std::optional<Font> font{};
  std::optional<Color> foregroundColor{};
  Color tint = colors::accent;
  TextAlignment multilineTextAlignment = TextAlignment::Leading;
  std::optional<int> lineLimit{};
  bool lineLimitReservesSpace = false;
  double minimumScaleFactor = 1;
  TruncationMode truncationMode = TruncationMode::Tail;
  double lineSpacing = 0;
  bool underline = false;
  bool strikethrough = false;
  std::optional<FontWeight> fontWeight{};
  bool isEnabled = true;
  bool scrollDisabled = false;
  // The axis of the nearest enclosing stack (spacers grow along it).
  std::optional<Axis> stackAxis{};
  bool pinnedSectionHeaders = false;
  // Inside a lazy stack or grid, views appear when they first come into the visible area.
  bool insideLazyContainer = false;
  // Set by a lazy stack for its rows (through groups): a row is only built once the stack needs it.
  bool defersRows = false;

  // Text input traits for the fields below.
  KeyboardType keyboardType = KeyboardType::Default;
  SubmitLabel submitLabel = SubmitLabel::Return;
  std::string textContentType{};
  TextInputAutocapitalization autocapitalization = TextInputAutocapitalization::Sentences;
  bool autocorrectionDisabled = false;
  std::function<void()> onSubmit;
  std::optional<KeyboardShortcut> keyboardShortcut{};
  std::vector<FocusBinding> focusBindings{};
  std::function<void()> refresh;

  DismissAction dismiss{};
  PresentationMode presentationMode{};
  OpenURLAction openURL{};

  // The window's safe area, in window points.
  EdgeInsets safeAreaInsets{};
  Size windowSize{};

  SharedMap<std::type_index, std::shared_ptr<ObservableObject>> objects;
  // Values under keys of the app's own (the Environment<T>(key) form).
  SharedMap<std::string, std::any> custom{};

  template <class T>
  std::shared_ptr<T> object() const {
    auto it = objects.find(std::type_index(typeid(T)));
    return it == objects.end() ? nullptr : std::static_pointer_cast<T>(it->second);
  }

  // These values with another stack axis (horizontal, vertical, none), made the first time a stack asks and
  // shared by every stack that asks after: the rows of a list each have their stacks. A copy of the values
  // starts without them.
  class AxisVariants {
  public:
    AxisVariants() = default;
    AxisVariants(const AxisVariants&) {}
    AxisVariants& operator=(const AxisVariants&) { return *this; }
    std::shared_ptr<const EnvironmentValues>& of(std::optional<Axis> axis) {
      return variants_[axis ? std::size_t(*axis == Axis::Vertical) : 2];
    }

  private:
    std::array<std::shared_ptr<const EnvironmentValues>, 3> variants_;
  };
  mutable AxisVariants axisVariants;

  // These values with a plain change made (see EnvironmentValueChange), made the first time the change is asked
  // for and shared by every view that asks after. A copy of the values starts without them.
  class ChangedVariants {
  public:
    ChangedVariants() = default;
    ChangedVariants(const ChangedVariants&) {}
    ChangedVariants& operator=(const ChangedVariants&) { return *this; }
    std::shared_ptr<const EnvironmentValues> of(const EnvironmentValues& values,
                                                const std::shared_ptr<const EnvironmentValueChange>& change);

  private:
    // The latest changes asked of one set of values: a parent's children seldom make more different ones.
    static constexpr std::size_t kKept = 16;
    struct Variant {
      std::shared_ptr<const EnvironmentValueChange> change;
      std::shared_ptr<const EnvironmentValues> values;
    };
    std::vector<Variant> variants_;
  };
  mutable ChangedVariants changedVariants;
};

inline std::shared_ptr<const EnvironmentValues> EnvironmentValues::ChangedVariants::of(
    const EnvironmentValues& values, const std::shared_ptr<const EnvironmentValueChange>& change) {
  for (const auto& variant : variants_)
    if (variant.change == change || variant.change->sameAs(*change)) return variant.values;
  auto made = std::make_shared<EnvironmentValues>(values);
  change->apply(*made);
  if (variants_.size() >= kKept) variants_.erase(variants_.begin());
  variants_.push_back({change, made});
  return made;
}

// The values a built-in hands its children: those it inherited, shared, until it changes one. Reading costs
// nothing; the first edit copies them, so a subtree of views that set nothing shares one set of values.
class EnvironmentEdit {
public:
  explicit EnvironmentEdit(std::shared_ptr<const EnvironmentValues> values) : values_(std::move(values)) {}
  const EnvironmentValues& get() const { return *values_; }
  const EnvironmentValues* operator->() const { return values_.get(); }
  EnvironmentValues& edit() {
    if (!own_) {
      own_ = std::make_shared<EnvironmentValues>(*values_);
      values_ = own_;
    }
    return *own_;
  }
  // Sets the axis of the nearest enclosing stack; values not yet edited give way to their shared variant.
  void setStackAxis(std::optional<Axis> axis) {
    if (values_->stackAxis == axis) return;
    if (own_) {
      own_->stackAxis = axis;
      return;
    }
    auto& variant = values_->axisVariants.of(axis);
    if (!variant) {
      auto made = std::make_shared<EnvironmentValues>(*values_);
      made->stackAxis = axis;
      variant = std::move(made);
    }
    values_ = variant;
  }
  // Makes a plain change: to the values already edited here, or else by taking the inherited values' shared
  // variant with that change.
  void apply(const std::shared_ptr<const EnvironmentValueChange>& change) {
    if (own_) {
      change->apply(*own_);
      return;
    }
    values_ = values_->changedVariants.of(*values_, change);
  }
  std::shared_ptr<const EnvironmentValues> take() && { return std::move(values_); }

private:
  std::shared_ptr<const EnvironmentValues> values_;
  std::shared_ptr<EnvironmentValues> own_;
};

}  // namespace platform::ui
