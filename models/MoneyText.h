#pragma once

#include <string>

namespace yumbora {

// How a sum of money reads on a screen.
struct MoneyStyle {
  // "£ 12.50" rather than "£12.50", as the basket and the menu's basket bar write it.
  bool spaced = false;
  // Whole pounds, "£10", as the wallet's amounts are.
  bool whole = false;
  // A deduction, "-£ 2.00"; "+£1.50" for an addition.
  const char* sign = "";
};

// Pounds after the pound sign, in pence unless `style` asks for whole pounds: "£12.50".
std::string moneyText(double amount, MoneyStyle style = {});

}  // namespace yumbora
