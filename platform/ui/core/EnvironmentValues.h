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
#include "platform/ui/text/AttributedText.h"
#include "platform/ui/text/Font.h"

namespace platform::ui {

class ObservableObject;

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

  std::map<std::type_index, std::shared_ptr<ObservableObject>> objects;
  // Values under keys of the app's own (the Environment<T>(key) form).
  std::map<std::string, std::any> custom{};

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
};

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
  std::shared_ptr<const EnvironmentValues> take() && { return std::move(values_); }

private:
  std::shared_ptr<const EnvironmentValues> values_;
  std::shared_ptr<EnvironmentValues> own_;
};

}  // namespace platform::ui
