/*
 * Maps the account-side records to and from JSON and answers a few display questions about a saved
 * card. Each table row ties one JSON key to one member, so reading and writing a record both
 * follow from its single table. The two image methods of CardModel go through one ordered brand
 * lookup, which falls back to a generic entry when no brand matches. The shortening of a card
 * number and the comparison of two cards do not use that lookup.
 */
#include "models/AccountRecords.h"

#include "models/FieldTable.h"

namespace yumbora {

using namespace fields;

// The key strings are the data format, so a member may be renamed freely but its key may not:
// "image_url" fills image here, and odd spellings in the tables below, such as
// "stripe_publishkeyTest" and "isDefeaultCard", must stay as they are. A new member is neither
// read nor written until it gets a row.
YUMBORA_DEFINE_RECORD(
    UserModel, integer("id", &UserModel::id, 1), text("username", &UserModel::username, 2),
    text("device_id", &UserModel::deviceId, 3), text("image_url", &UserModel::image, 4),
    text("first_name", &UserModel::firstName, 5), text("last_name", &UserModel::lastName, 6),
    text("phone_number", &UserModel::phoneNumber, 7), integer("phone_verify", &UserModel::phoneVerify, 8),
    integer("email_verify", &UserModel::emailVerify, 9), text("referral_code", &UserModel::referralCode, 10),
    text("referred_by", &UserModel::referredBy, 11), float64("wallet_amount", &UserModel::walletAmount, 12),
    integer("order_accept", &UserModel::orderAccept, 13), integer("order_reject", &UserModel::orderReject, 14),
    integer("order_place", &UserModel::orderPlace, 15), integer("order_delivered", &UserModel::orderDelivered, 16),
    integer("book_table", &UserModel::bookTable, 17), integer("book_status", &UserModel::bookStatus, 18),
    integer("important_update", &UserModel::importantUpdate, 19), text("social_id", &UserModel::socialId, 20),
    integer("total_earn_point", &UserModel::totalEarnPoint, 21), text("contact_type", &UserModel::contactType, 22))

YUMBORA_DEFINE_RECORD(SiteSettingsModel, text("ios_version", &SiteSettingsModel::iosVersion, 1),
                      float64("charity_amount", &SiteSettingsModel::charityAmount, 2),
                      text("charity_message", &SiteSettingsModel::charityMessage, 3),
                      text("stripe_publishkeyTest", &SiteSettingsModel::stripePublishKeyTest, 4),
                      text("stripe_publishkey", &SiteSettingsModel::stripePublishKey, 5),
                      text("stripe_mode", &SiteSettingsModel::stripeMode, 6),
                      text("site_currency", &SiteSettingsModel::siteCurrency, 7),
                      integer("signup_verify", &SiteSettingsModel::signupVerify, 8),
                      text("facebook_login", &SiteSettingsModel::facebookLogin, 9),
                      text("google_login", &SiteSettingsModel::googleLogin, 10),
                      text("apple_login", &SiteSettingsModel::appleLogin, 11),
                      integer("dine_in", &SiteSettingsModel::dineIn, 12),
                      integer("show_offers", &SiteSettingsModel::showOffers, 13),
                      text("wallet_available", &SiteSettingsModel::walletAvailable, 14),
                      integer("booking_verify", &SiteSettingsModel::bookingVerify, 15),
                      float64("minimum_wallet", &SiteSettingsModel::minimumWallet, 16),
                      integer("order_verify", &SiteSettingsModel::orderVerify, 17),
                      text("booking_verify_type", &SiteSettingsModel::bookingVerifyType, 18),
                      text("order_verify_type", &SiteSettingsModel::orderVerifyType, 19),
                      text("signup_verify_type", &SiteSettingsModel::signupVerifyType, 20),
                      float64("today", &SiteSettingsModel::today, 21))

YUMBORA_DEFINE_RECORD(ReferralSettingsModel, text("referral_option", &ReferralSettingsModel::referralOption, 1))

YUMBORA_DEFINE_RECORD(CardModel, integer("id", &CardModel::id, 1),
                      integer("isDefeaultCard", &CardModel::isDefeaultCard, 2),
                      text("stripe_customer_id", &CardModel::stripeCustomerId, 3),
                      text("card_brand", &CardModel::cardBrand, 4), text("card_number", &CardModel::cardNumber, 5),
                      text("stripe_token_id", &CardModel::stripeToken, 6),
                      text("customer_name", &CardModel::customerName, 7), integer("exp_month", &CardModel::expMonth, 8),
                      integer("exp_year", &CardModel::expYear, 9), text("service_type", &CardModel::serviceType, 10))

YUMBORA_DEFINE_RECORD(WalletModel, text("transaction_type", &WalletModel::transactionType, 1),
                      text("transaction_details", &WalletModel::transactionDetails, 2),
                      text("store_name", &WalletModel::storeName, 3), text("created", &WalletModel::created, 4),
                      integer("id", &WalletModel::id, 5), float64("amount", &WalletModel::amount, 6),
                      text("purpose", &WalletModel::purpose, 7))

YUMBORA_DEFINE_RECORD(RefferralModel, text("created", &RefferralModel::created, 1),
                      text("status", &RefferralModel::status, 2), text("username", &RefferralModel::username, 3),
                      integer("id", &RefferralModel::id, 4), text("first_name", &RefferralModel::firstName, 5),
                      text("last_name", &RefferralModel::lastName, 6),
                      float64("receive_amount", &RefferralModel::receiveAmount, 7))

namespace {

// One brand's test together with its image names. The pointers refer to string literals, which
// live as long as the program, so an entry owns nothing.
struct BrandImages {
  // Compared with case, so "visa" does not match "Visa" and ends at the fallback.
  const char* brand;
  bool contains;  // a search anywhere in the brand, not a whole-text match
  const char* icon;
  // Differs from icon only for Visa and Discover; the other entries repeat the same name.
  const char* cardFaceIcon;
  // Not unique to a brand: American Express shares its layer with Discover, and Diners Club shares
  // Visa's.
  const char* layer;
};

// Tested in this order; the first that holds names the images.
constexpr BrandImages kBrandImages[] = {
    {"Visa", false, "visa-card-icon", "ic_visa", "visa-layer"},
    {"American Express", false, "american_express", "american_express", "discover-layer"},
    {"Maestro", true, "ic_maestro", "ic_maestro", "maestro-layer"},
    {"Mastercard", false, "ic_master", "ic_master", "master-layer"},
    {"Discover", false, "ic_discover", "discover-white", "discover-layer"},
    {"Diners Club", false, "diners-club", "diners-club", "visa-layer"},
};
// Returned only after the loop has run out, so its own brand and contains are never tested. An
// empty brand text also ends here, since it neither equals nor contains a name in the table.
constexpr BrandImages kOtherBrand = {"", false, "ic_cardpay", "ic_cardpay", "visa-layer"};

// Returns a reference to a constant with static lifetime, so callers can hold it without copying.
// There is a result for every text, which spares them a check for a missing entry.
const BrandImages& imagesFor(const std::string& brand) {
  for (const auto& entry : kBrandImages) {
    // With the search, "Maestro UK" still finds the Maestro entry. "Visa Debit" is not equal to
    // "Visa" and gets the fallback images.
    bool holds = entry.contains ? brand.find(entry.brand) != std::string::npos : brand == entry.brand;
    if (holds) return entry;
  }
  return kOtherBrand;
}

}  // namespace

// Collects the digits first and cuts afterwards, so spaces or mask characters between the last
// digits do not matter.
std::string cardNumberTail(const std::string& cardNumber) {
  std::string digits;
  for (char c : cardNumber)
    if (c >= '0' && c <= '9') digits += c;
  // Has to come before the cut: a text without digits, such as "****", would otherwise come back
  // empty.
  if (digits.empty()) return cardNumber;
  // The size test guards the subtraction: with 3 digits, size() - 4 would wrap to a huge unsigned
  // value and substr would throw. "1234 5678" gives 8 digits, cut from index 4 to "5678", while
  // "12" is returned whole.
  return digits.size() > 4 ? digits.substr(digits.size() - 4) : digits;
}

std::string CardModel::brandIconName(bool onCardFace) const {
  const auto& images = imagesFor(cardBrand);
  return onCardFace ? images.cardFaceIcon : images.icon;
}

// Uses the same lookup as the icon, so logo and background come from one entry.
std::string CardModel::brandLayerImageName() const { return imagesFor(cardBrand).layer; }

// Not an identity test: two cards with the same id but a different default flag are unequal. A
// field added to CardModel must be added here too.
bool CardModel::operator==(const CardModel& other) const {
  return id == other.id && textEquals(cardBrand, other.cardBrand) && textEquals(cardNumber, other.cardNumber) &&
         textEquals(customerName, other.customerName) && textEquals(stripeToken, other.stripeToken) &&
         textEquals(serviceType, other.serviceType) && expMonth == other.expMonth && expYear == other.expYear &&
         textEquals(stripeCustomerId, other.stripeCustomerId) && isDefeaultCard == other.isDefeaultCard;
}

}  // namespace yumbora
