// Downloaded bytes are untrusted: decoding them must never crash, whatever they hold.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/ui/remote/DecodedImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto image = platform::ui::remote::DecodedImage::decode(std::span<const std::uint8_t>(data, size));
  if (image && image->frames.empty()) __builtin_trap();
  return 0;
}
