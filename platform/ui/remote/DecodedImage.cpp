#include "platform/ui/remote/DecodedImage.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstring>

namespace platform::ui::remote {

namespace {

constexpr std::size_t kMaxFrames = 300;
// A picture is drawn on a phone screen (1170 × 2532 pixels): anything past these limits is refused before
// its pixels are allocated, as a header may claim any canvas.
constexpr int kMaxSide = 8192;
constexpr std::int64_t kMaxPixels = 4096 * 4096;
// Every frame of an animation is composited on the whole canvas.
constexpr std::int64_t kMaxAnimationPixels = 32 * 1024 * 1024;
// What browsers use for frames that ask for no delay.
constexpr int kMinimumFrameDelayMs = 20;

enum class Format { Png, Jpeg, Gif, Unknown };

Format sniff(std::span<const std::uint8_t> b) {
  static const std::uint8_t png[] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
  if (b.size() >= 8 && std::memcmp(b.data(), png, 8) == 0) return Format::Png;
  if (b.size() >= 3 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff) return Format::Jpeg;
  if (b.size() >= 6 && (std::memcmp(b.data(), "GIF87a", 6) == 0 || std::memcmp(b.data(), "GIF89a", 6) == 0))
    return Format::Gif;
  return Format::Unknown;
}

// The number of frames of a GIF, from its blocks; zero when the data is cut short or malformed.
std::size_t gifFrameCount(std::span<const std::uint8_t> b) {
  std::size_t at = 13;
  if (b.size() < at) return 0;
  if (b[10] & 0x80) at += 3u * (1u << ((b[10] & 0x07) + 1));
  auto skipSubBlocks = [&]() {
    while (at < b.size()) {
      std::size_t length = b[at++];
      if (length == 0) return true;
      at += length;
    }
    return false;
  };
  std::size_t frames = 0;
  while (at < b.size()) {
    std::uint8_t block = b[at++];
    if (block == 0x3b) return frames;
    if (block == 0x21) {
      if (++at > b.size() || !skipSubBlocks()) return 0;
    } else if (block == 0x2c) {
      if (at + 9 > b.size()) return 0;
      std::uint8_t packed = b[at + 8];
      at += 9;
      if (packed & 0x80) at += 3u * (1u << ((packed & 0x07) + 1));
      if (++at > b.size() || !skipSubBlocks()) return 0;
      ++frames;
    } else {
      return 0;
    }
  }
  return frames;
}

std::shared_ptr<const std::vector<std::uint8_t>> encodePng(GdkPixbuf* pixbuf) {
  gchar* buffer = nullptr;
  gsize size = 0;
  GError* error = nullptr;
  if (!gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "png", &error, nullptr)) {
    if (error) g_error_free(error);
    return nullptr;
  }
  auto out = std::make_shared<std::vector<std::uint8_t>>(buffer, buffer + size);
  g_free(buffer);
  return out;
}

struct SizeCheck {
  std::size_t frames = 1;
};

bool withinLimits(std::int64_t width, std::int64_t height, std::size_t frames) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
  return width * height <= kMaxPixels && width * height * std::int64_t(frames) <= kMaxAnimationPixels;
}

// The loader announces the size before it allocates; asking for a zero size makes every loader give up.
void refuseOversized(GdkPixbufLoader* loader, int width, int height, gpointer data) {
  if (!withinLimits(width, height, static_cast<SizeCheck*>(data)->frames)) gdk_pixbuf_loader_set_size(loader, 0, 0);
}

}  // namespace

std::shared_ptr<const DecodedImage> DecodedImage::decode(std::span<const std::uint8_t> bytes) {
  Format format = sniff(bytes);
  if (format == Format::Unknown) return nullptr;
  std::size_t gifFrames = format == Format::Gif ? std::min(gifFrameCount(bytes), kMaxFrames) : 1;
  SizeCheck check{std::max<std::size_t>(gifFrames, 1)};
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  g_signal_connect(loader, "size-prepared", G_CALLBACK(refuseOversized), &check);
  GError* error = nullptr;
  bool ok = gdk_pixbuf_loader_write(loader, bytes.data(), bytes.size(), &error);
  ok = gdk_pixbuf_loader_close(loader, ok ? &error : nullptr) && ok;
  if (error) g_error_free(error);
  GdkPixbufAnimation* animation = ok ? gdk_pixbuf_loader_get_animation(loader) : nullptr;
  // A loader that never announced its size is held to the same limits before any frame is drawn.
  if (animation && !withinLimits(gdk_pixbuf_animation_get_width(animation), gdk_pixbuf_animation_get_height(animation),
                                 check.frames))
    animation = nullptr;
  if (!animation) {
    g_object_unref(loader);
    return nullptr;
  }
  auto image = std::make_shared<DecodedImage>();
  image->size = {double(gdk_pixbuf_animation_get_width(animation)), double(gdk_pixbuf_animation_get_height(animation))};
  if (format != Format::Gif || gdk_pixbuf_animation_is_static_image(animation)) {
    // Still pictures keep their own bytes; the painter decodes them.
    image->frames.push_back({std::make_shared<std::vector<std::uint8_t>>(bytes.begin(), bytes.end()), 0});
  } else {
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    GTimeVal time{0, 0};
    GdkPixbufAnimationIter* iter = gdk_pixbuf_animation_get_iter(animation, &time);
    while (image->frames.size() < gifFrames) {
      GdkPixbuf* frame = gdk_pixbuf_animation_iter_get_pixbuf(iter);
      if (!frame) break;
      int delay = gdk_pixbuf_animation_iter_get_delay_time(iter);
      auto png = encodePng(frame);
      if (!png) break;
      image->frames.push_back({png, delay < 0 ? 0 : std::max(delay, kMinimumFrameDelayMs) / 1000.0});
      if (delay < 0) break;
      g_time_val_add(&time, std::max(delay, kMinimumFrameDelayMs) * 1000L);
      gdk_pixbuf_animation_iter_advance(iter, &time);
    }
    g_object_unref(iter);
    G_GNUC_END_IGNORE_DEPRECATIONS
  }
  g_object_unref(loader);
  if (image->frames.empty()) return nullptr;
  return image;
}

}  // namespace platform::ui::remote
