#pragma once

#include <optional>

#include "platform/ui/core/EnvironmentValues.h"
#include "platform/ui/state/State.h"

namespace platform::ui {

// Which input holds the keyboard focus: FocusState<bool> for one input, FocusState<std::optional<Field>>
// for several. Tie inputs to it with .focused(focus.binding()) or .focused(focus.equals(Field::email)).
template <class T>
class FocusState : public State<T> {
public:
  using State<T>::State;
  using State<T>::operator=;

  FocusBinding binding() const requires std::same_as<T, bool> {
    auto self = *this;
    return {[self] { return self.get(); }, [self](bool on) { self.set(on); }};
  }

  template <class V>
  FocusBinding equals(V value) const {
    auto self = *this;
    return {[self, value] { return self.get() == T(value); },
            [self, value](bool on) {
              if (on)
                self.set(T(value));
              else if (self.get() == T(value))
                self.set(T{});
            }};
  }
};

}  // namespace platform::ui
