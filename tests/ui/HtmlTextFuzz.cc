/*
 * Feeds arbitrary bytes to the HTML reader and, when it returns a text, runs the font override and
 * plain-text steps on it.
 */
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ui/HtmlText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto read = yumbora::htmlToAttributedString(std::string_view(reinterpret_cast<const char*>(data), size));
  if (read) (void)yumbora::applyingFont(*read, platform::ui::Font::system(16)).plainText();
  return 0;
}
