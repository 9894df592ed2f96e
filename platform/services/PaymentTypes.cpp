/*
 * Maps card brands between number prefixes, the service's names and display names, and cuts an
 * intent's id out of its client secret.
 */
#include "platform/services/PaymentTypes.h"

namespace platform::services {

// The switch has no default, so a compiler that checks enum switches can point out a brand added
// without a name.
std::string brandName(CardBrand brand) {
  switch (brand) {
    case CardBrand::visa:
      return "Visa";
    case CardBrand::amex:
      return "American Express";
    case CardBrand::mastercard:
      return "Mastercard";
    case CardBrand::discover:
      return "Discover";
    case CardBrand::jcb:
      return "JCB";
    case CardBrand::dinersClub:
      return "Diners Club";
    case CardBrand::unionPay:
      return "UnionPay";
    case CardBrand::unknown:
      break;
  }
  return "Unknown";
}

CardBrand brandOfNumber(const std::string& number) {
  auto starts = [&number](std::string_view prefix) { return number.rfind(prefix, 0) == 0; };
  // Gives -1 when the number is too short, which falls outside both ranges below: "222" is
  // therefore not yet a Mastercard, while "2221" is.
  auto leading = [&number](std::size_t digits) {
    return number.size() >= digits ? std::stoi(number.substr(0, digits)) : -1;
  };
  // Must run before `leading`, because `std::stoi` throws on text that does not start with a
  // number. Grouping spaces also lead to `unknown`, so callers pass bare digits.
  for (char c : number)
    if (c < '0' || c > '9') return CardBrand::unknown;
  if (starts("4")) return CardBrand::visa;
  if (starts("34") || starts("37")) return CardBrand::amex;
  if (int two = leading(2); two >= 51 && two <= 55) return CardBrand::mastercard;
  if (int four = leading(4); four >= 2221 && four <= 2720) return CardBrand::mastercard;
  if (starts("6011") || starts("65") || starts("644") || starts("645") || starts("646") || starts("647") ||
      starts("648") || starts("649"))
    return CardBrand::discover;
  if (starts("35")) return CardBrand::jcb;
  if (starts("300") || starts("301") || starts("302") || starts("303") || starts("304") || starts("305") ||
      starts("36") || starts("38") || starts("39"))
    return CardBrand::dinersClub;
  if (starts("62")) return CardBrand::unionPay;
  return CardBrand::unknown;
}

CardBrand brandFromServiceName(const std::string& name) {
  for (auto brand : {CardBrand::visa, CardBrand::amex, CardBrand::mastercard, CardBrand::discover, CardBrand::jcb,
                     CardBrand::dinersClub, CardBrand::unionPay}) {
    // Indexed by the enum's value, so the names must keep the order of `CardBrand`; a brand
    // inserted in one place only would shift the rest.
    static const char* const kNames[] = {"visa", "amex", "mastercard", "discover", "jcb", "diners", "unionpay"};
    if (name == kNames[static_cast<int>(brand)]) return brand;
  }
  return CardBrand::unknown;
}

// "pi_12_secret_ab" gives "pi_12"; text without the separator comes back whole.
std::string intentIdOfClientSecret(const std::string& clientSecret) {
  auto cut = clientSecret.find("_secret_");
  return cut == std::string::npos ? clientSecret : clientSecret.substr(0, cut);
}

}  // namespace platform::services
