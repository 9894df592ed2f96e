/*
 * Keeps an ordered list of transaction rules in the environment's custom values under one key, and
 * runs a change's transaction through them.
 */
#include "platform/ui/state/Transaction.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/core/EnvironmentValues.h"

namespace platform::ui {

namespace {

const std::string kRulesKey = "platform.ui.transactionRules";
using Rules = std::vector<TransactionRule>;

}  // namespace

void addTransactionRule(EnvironmentValues& environment, TransactionRule rule) {
  if (!rule) return;
  // Works on a copy of the stored list and appends to it, so inherited rules keep running before
  // the new one.
  Rules rules;
  if (auto found = environment.custom.find(kRulesKey); found != environment.custom.end())
    rules = std::any_cast<const Rules&>(found->second);
  rules.push_back(std::move(rule));
  environment.custom[kRulesKey] = std::move(rules);
}

Transaction transactionThrough(const EnvironmentValues& environment, Transaction origin) {
  auto found = environment.custom.find(kRulesKey);
  if (found == environment.custom.end()) return origin;
  // Each rule edits the same transaction, so a later rule sees, and may override, what earlier
  // ones set.
  for (const TransactionRule& rule : std::any_cast<const Rules&>(found->second)) rule(origin);
  return origin;
}

}  // namespace platform::ui
