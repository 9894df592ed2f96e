#pragma once

#include <cstddef>
#include <string>

namespace yumbora {

// Texts are equal when they hold canonically equivalent Unicode characters
// (NFC forms compared), case included.
bool textEquals(const std::string& a, const std::string& b);
// A hash that agrees with textEquals.
std::size_t textHash(const std::string& text);

}  // namespace yumbora
