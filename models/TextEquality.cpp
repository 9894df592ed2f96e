/*
 * Compares and hashes UTF-8 text by its NFC form, so "é" as one code point equals "e" followed by
 * a combining acute accent.
 */
#include "models/TextEquality.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <functional>

namespace yumbora {
namespace {

std::string canonical(const std::string& text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) return text;
  icu::UnicodeString source = icu::UnicodeString::fromUTF8(text);
  if (nfc->isNormalized(source, status) && U_SUCCESS(status)) return text;
  // ICU functions do nothing when handed a failed status, so it is cleared before normalising.
  status = U_ZERO_ERROR;
  icu::UnicodeString normalized = nfc->normalize(source, status);
  if (U_FAILURE(status)) return text;
  std::string result;
  normalized.toUTF8String(result);
  return result;
}

}  // namespace

bool textEquals(const std::string& a, const std::string& b) { return a == b || canonical(a) == canonical(b); }

// Hashes the same form textEquals compares, so equal texts share a hash.
std::size_t textHash(const std::string& text) { return std::hash<std::string>{}(canonical(text)); }

}  // namespace yumbora
