#pragma once

// The signed-in customer, the service's site and referral settings, saved
// cards, wallet transactions and referrals.

#include <cstdint>
#include <string>

#include "models/Record.h"

namespace yumbora {

// The signed-in customer, stored under "userData".
struct UserModel {
  std::int64_t id = 0;
  std::string username;
  std::string firstName;
  std::string lastName;
  std::string phoneNumber;
  std::string deviceId;
  std::string image;
  std::string socialId;
  std::int64_t phoneVerify = 0;
  std::int64_t emailVerify = 0;
  std::string referralCode;
  std::string referredBy;
  double walletAmount = 0.0;
  std::int64_t orderAccept = 0;
  std::int64_t orderReject = 0;
  std::int64_t orderPlace = 0;
  std::int64_t orderDelivered = 0;
  std::int64_t bookTable = 0;
  std::int64_t bookStatus = 0;
  std::int64_t importantUpdate = 0;
  double points = 0.0;  // kept by the app only; never coded
  std::int64_t totalEarnPoint = 0;
  std::string contactType;
};

// The service's site-wide settings, stored under "site_settings".
struct SiteSettingsModel {
  std::string stripePublishKey;
  std::string stripeMode;
  std::string stripePublishKeyTest;
  std::string charityMessage;
  std::string siteCurrency;
  double charityAmount = 0.0;
  std::int64_t signupVerify = 0;
  std::int64_t orderVerify = 0;
  std::int64_t bookingVerify = 0;
  std::int64_t showOffers = 0;
  std::int64_t dineIn = 0;
  std::string iosVersion;
  std::string facebookLogin;
  std::string googleLogin;
  std::string appleLogin;
  std::string walletAvailable;
  double minimumWallet = 0.0;
  std::string bookingVerifyType;
  std::string orderVerifyType;
  std::string signupVerifyType;
  double today = 0.0;
};

// Stored under "site_referral".
struct ReferralSettingsModel {
  std::string referralOption;
};

// A saved payment card, stored under "selected_card".
struct CardModel {
  std::int64_t id = 0;
  std::string cardBrand;
  std::string cardNumber;
  std::string customerName;
  std::string stripeToken;
  std::string serviceType;
  std::int64_t expMonth = 0;
  std::int64_t expYear = 0;
  std::string stripeCustomerId;
  std::int64_t isDefeaultCard = 0;

  // The brand logo's image name: the card-face variant when `onCardFace`.
  std::string brandIconName(bool onCardFace) const;
  // The card face's background layer image name.
  std::string brandLayerImageName() const;

  // Every field equal; texts compared canonically.
  bool operator==(const CardModel& other) const;
};

// The card's digits a row shows after "•••• ": the last four digits of the number the service sends, masked
// or not ("**** **** **** 4242" and "4242" -> "4242"), the text itself when it holds no digit.
std::string cardNumberTail(const std::string& cardNumber);

// One movement of wallet credit (a reference record).
struct WalletModel {
  std::string transactionType;
  std::string created;
  std::int64_t id = 0;
  double amount = 0.0;
  std::string purpose;
  std::string transactionDetails;
  std::string storeName;
};

// One person the customer referred (a reference record).
struct RefferralModel {
  std::int64_t id = 0;
  std::string created;
  std::string firstName;
  std::string lastName;
  std::string status;
  double receiveAmount = 0.0;
  std::string username;
};

YUMBORA_DECLARE_RECORD(UserModel);
YUMBORA_DECLARE_RECORD(SiteSettingsModel);
YUMBORA_DECLARE_RECORD(ReferralSettingsModel);
YUMBORA_DECLARE_RECORD(CardModel);
YUMBORA_DECLARE_RECORD(WalletModel);
YUMBORA_DECLARE_RECORD(RefferralModel);

}  // namespace yumbora
