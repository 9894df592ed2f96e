/*
 * Holds the wallet's decisions as functions of their arguments: no screen, storage or network is
 * touched, so the same input gives the same answer. Screens pass in the stored card, user or site
 * minimum and use the result, where an empty optional means "nothing to show" or, for a top-up,
 * "no objection".
 */
#include "basket/wallet/WalletRules.h"

#include <algorithm>

#include "models/MoneyText.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Number.h"

namespace yumbora::wallet_rules {

bool isDefaultCard(const CardModel& card, const std::optional<CardModel>& storedDefault,
                   const CardModel& madeDefaultHere) {
  if (storedDefault && *storedDefault == card) return true;
  return madeDefaultHere == card;
}

int clampedCardIndex(int index, std::size_t count) {
  // An empty list needs its own answer, because std::clamp with an upper bound of -1 below the
  // lower bound of 0 is undefined. With 3 cards, index 5 becomes 2.
  if (count == 0) return 0;
  return std::clamp(index, 0, static_cast<int>(count) - 1);
}

int swipedCardIndex(int index, std::size_t count, double translation, double width) {
  const double threshold = translation / (width + 0.3);
  int next = index;
  if (translation < -threshold)
    next = std::min(static_cast<int>(count) - 1, index + 1);
  else if (translation > threshold)
    next = std::max(0, index - 1);
  // The last clamp also covers an empty list, where a leftward swipe gives min(-1, index + 1) = -1
  // and this turns it into 0.
  return clampedCardIndex(next, count);
}

std::optional<CardModel> defaultAfterDeletion(const std::optional<CardModel>& storedDefault, std::int64_t deletedId) {
  if (storedDefault && storedDefault->id == deletedId) return std::nullopt;
  return storedDefault;
}

// The checks run in order and the first failure is the one reported. With a minimum of 10, an
// amount of 5 gives "please enter minimum 10 amount.", while exactly 10 passes on to the method
// and card checks. A card id of 0 counts as no card chosen.
std::optional<std::string> topUpRefusal(double amount, std::optional<double> minimumWallet, const std::string& method,
                                        const CardModel& card) {
  if (amount == 0) return std::string(kNoAmountMessage);
  if (minimumWallet && amount < *minimumWallet)
    return platform::foundation::format(kMinimumAmountFormat, *minimumWallet);
  if (method == kCashPaymentMode) return std::string(kCashTopUpMessage);
  if (method != kCardPaymentMode) return std::string(kNoMethodMessage);
  if (card.id == 0) return std::string(kNoCardMessage);
  return std::nullopt;
}

std::string balanceText(double amount) { return moneyText(amount); }

std::string wholeMoneyText(double amount) { return moneyText(amount, {.whole = true}); }

std::string chosenAmountText(double amount) { return "£" + platform::foundation::doubleText(amount); }

std::string amountChipText(double amount) { return "£ " + platform::foundation::doubleText(amount); }

std::optional<std::string> shortDateText(const std::string& created) {
  const auto cut = created.find_first_of("T ");
  const std::string day = cut == std::string::npos ? created : created.substr(0, cut);
  platform::foundation::DateFormatter formatter("yyyy-MM-dd");
  auto date = formatter.date(day);
  if (!date) return std::nullopt;
  // The formatter is reused, so its pattern may change only after the date has been read.
  formatter.setDateFormat("dd/MM/yyyy");
  return formatter.string(*date);
}

bool isAcceptedReferral(const std::string& status) {
  std::string lower = status;
  // std::tolower needs a non-negative value, hence the unsigned char.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower == "accepted";
}

std::optional<double> loyaltyPoints(const std::optional<UserModel>& user) {
  if (!user) return std::nullopt;
  return static_cast<double>(user->totalEarnPoint);
}

std::string referralShareText(const std::string& referralCode, const std::string& appStoreLink,
                              const std::string& playStoreLink) {
  return "Signup with my referral code " + referralCode + " on the Yumbora App.\niOS: " + appStoreLink +
         "\nAndroid: " + playStoreLink;
}

}  // namespace yumbora::wallet_rules
