#pragma once

#include <functional>
#include <optional>

#include "platform/ui/state/Animation.h"

namespace platform::ui {

struct EnvironmentValues;

// The context a change is applied in: the animation it would run with, and whether animations are off for it.
// A change starts with the transaction of its origin and passes down the tree; each transaction() modifier
// on the way rewrites it for the views below.
struct Transaction {
  std::optional<Animation> animation{};
  bool disablesAnimations = false;

  Transaction() = default;
  explicit Transaction(std::optional<Animation> a) : animation(a) {}
};

using TransactionRule = std::function<void(Transaction&)>;

// Adds a rule below every rule the environment already holds (the transaction() modifier).
void addTransactionRule(EnvironmentValues& environment, TransactionRule rule);
// What a change that started as `origin` has become when it reaches a view with this environment: the
// ancestors' rules applied in order, outermost first.
Transaction transactionThrough(const EnvironmentValues& environment, Transaction origin = {});

}  // namespace platform::ui
