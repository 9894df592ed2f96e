#pragma once

// The decisions of the wallet, credit, rewards and referral screens that do not need a screen: which card is the
// default, where the carousel stands, what a top-up may be paid with, and how money, points and dates read.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "models/AccountRecords.h"

namespace yumbora::wallet_rules {

// The key the wallet's "Card" default stores: the card payment method that checkout adopts.
inline constexpr const char* kCardPaymentMode = "Stripe";
inline constexpr const char* kApplePayPaymentMode = "Apple Pay";
inline constexpr const char* kCashPaymentMode = "COD";

inline constexpr const char* kNoAmountMessage = "Please selection amount";
inline constexpr const char* kMinimumAmountFormat = "please enter minimum %.0f amount.";
inline constexpr const char* kNoMethodMessage = "Please select payment method.";
inline constexpr const char* kNoCardMessage = "Please select card.";
inline constexpr const char* kCashTopUpMessage = "Credits can only be added with a card. Please choose a card.";

// A card is shown as the default when the stored default card equals it, or else the card made default on the
// screen during this visit does (every field equal).
bool isDefaultCard(const CardModel& card, const std::optional<CardModel>& storedDefault,
                   const CardModel& madeDefaultHere);

// The carousel's index kept inside a list of `count` cards (0 for an empty list).
int clampedCardIndex(int index, std::size_t count);

// Where a swipe that ended `translation` points to the side leaves the carousel of `count` cards whose
// area is `width` wide: one card on for a leftward drag, one back for a rightward one, unchanged otherwise.
int swipedCardIndex(int index, std::size_t count, double translation, double width);

// The default card left after the card `deletedId` was deleted: nothing when it was the default.
std::optional<CardModel> defaultAfterDeletion(const std::optional<CardModel>& storedDefault, std::int64_t deletedId);

// Why a top-up cannot start, or nothing when it can: an amount must be chosen and reach the site's minimum, and it
// is paid with a chosen saved card (`method` "Stripe"); cash cannot buy credit.
std::optional<std::string> topUpRefusal(double amount, std::optional<double> minimumWallet, const std::string& method,
                                        const CardModel& card);

// Money: a balance or total "£12.50", a wallet or referral amount "£10".
std::string balanceText(double amount);
std::string wholeMoneyText(double amount);
// The add-credit amounts: the chosen amount "£15.0" and a chip "£ 15.0".
std::string chosenAmountText(double amount);
std::string amountChipText(double amount);

// A service date as the rows show it ("dd/MM/yyyy"): the text before the first "T" (or the first blank, for the
// service's "yyyy-MM-dd HH:mm:ss") read as "yyyy-MM-dd"; nothing when that is not a date.
std::optional<std::string> shortDateText(const std::string& created);

// A referral's status chip is green for an accepted referral, whatever its letter case.
bool isAcceptedReferral(const std::string& status);

// The diner's loyalty points: the user record's earned points as the service sends them; nothing without a
// stored user.
std::optional<double> loyaltyPoints(const std::optional<UserModel>& user);

// The referral share text with the diner's code and the two store links.
std::string referralShareText(const std::string& referralCode, const std::string& appStoreLink,
                              const std::string& playStoreLink);

}  // namespace yumbora::wallet_rules
