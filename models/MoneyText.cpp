/*
 * Builds a money text in one format call: sign, pound sign, optional space, then the amount.
 */
#include "models/MoneyText.h"

#include "platform/foundation/Format.h"

namespace yumbora {

std::string moneyText(double amount, MoneyStyle style) {
  // Whole pounds are rounded, not cut: 12.6 reads "£13".
  return platform::foundation::format(style.whole ? "%@\u00a3%@%.0f" : "%@\u00a3%@%.2f", style.sign,
                                      style.spaced ? " " : "", amount);
}

}  // namespace yumbora
