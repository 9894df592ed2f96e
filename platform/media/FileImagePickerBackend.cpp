#include "platform/media/FileImagePickerBackend.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/media/ImageCropping.h"
#include "platform/ui/render/ImageData.h"

namespace platform::media {

namespace {

// Pictures larger than this are not read.
constexpr std::uintmax_t kMaximumFileBytes = 64u << 20;

std::optional<ui::uikit::Image> readPicture(const std::filesystem::path& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error || size == 0 || size > kMaximumFileBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  auto bytes = std::make_shared<std::vector<std::uint8_t>>((std::istreambuf_iterator<char>(in)),
                                                           std::istreambuf_iterator<char>());
  auto decoded = ui::ImageData::decode(std::span<const std::uint8_t>(*bytes));
  if (!decoded || decoded->isVector()) return std::nullopt;
  return ui::uikit::Image::fromBytes(std::move(bytes), decoded->size());
}

}  // namespace

FileImagePickerBackend::FileImagePickerBackend(std::optional<std::filesystem::path> path) : path_(std::move(path)) {}

bool FileImagePickerBackend::isSourceTypeAvailable(ImagePickerSourceType source) const {
  return source != ImagePickerSourceType::camera;
}

void FileImagePickerBackend::pickerDidAppear(ImagePickerController& picker) {
  std::optional<std::filesystem::path> path = path_;
  if (!path)
    if (const char* configured = std::getenv("YUMBORA_PICKER_IMAGE"); configured && *configured) path = configured;
  std::weak_ptr<ui::uikit::ViewController> weak = picker.weak_from_this();
  foundation::RunLoop::main().post([weak, path] {
    auto shown = std::dynamic_pointer_cast<ImagePickerController>(weak.lock());
    if (!shown) return;
    auto picture = path ? readPicture(*path) : std::nullopt;
    if (!picture) {
      shown->cancelPicking();
      return;
    }
    shown->pick(*picture, centredSquare(picture->size));
  });
}

}  // namespace platform::media
