/*
 * Builds a rule that holds the flag's binding and, for each transaction, either leaves early or
 * overwrites its two animation settings.
 */
#include "ui/DisableAnimationsTransaction.h"
#include "platform/ui/state/Animation.h"

namespace yumbora {

using namespace platform::ui;

namespace {

constexpr double kQuietAnimationDuration = 0.1;

}  // namespace

TransactionRule disableAnimationsTransaction(Binding<bool> isPresented) {
  return [isPresented](Transaction& transaction) {
    if (!isPresented.get()) return;
    transaction.disablesAnimations = true;
    transaction.animation = Animation::linear(kQuietAnimationDuration);
  };
}

}  // namespace yumbora
