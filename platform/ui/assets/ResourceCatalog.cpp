/*
 * Serves colours and images by name from a resource folder. The constructor reads all colours at
 * once, while images are loaded on first request and then kept. image sorts requests by kind:
 * names go to named, bytes to a separate holder, and addresses give nothing. mutex_ guards the
 * image cache and the record of misses already logged, and is released while files are read or
 * lines logged.
 */
#include "platform/ui/assets/ResourceCatalog.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/foundation/Check.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/Log.h"
#include "platform/ui/render/CompiledIconFormat.h"

namespace platform::ui {

namespace {

// Nothing means the file could not be opened; an empty file gives an empty string.
std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool fileExists(const std::string& path) { return std::ifstream(path).good(); }

// Names come from screens and service answers; only plain file names may reach the file system.
bool isSafeName(const std::string& name) {
  // The leading dot rules out ".." and hidden files, and the separators any step into another
  // folder. A zero character would cut the path short once it is handed on as a C string.
  return !name.empty() && name.front() != '.' && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Takes six or eight hex digits, with or without "#". Six leave alpha at 255; "#FF800080" gives
// 255, 128, 0 and alpha 128, about 0.5. The length check also ensures that every digit has its
// partner at i + 1.
std::optional<Color> parseHexColor(const std::string& text) {
  std::string digits = !text.empty() && text.front() == '#' ? text.substr(1) : text;
  if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
  unsigned channels[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    const int hi = hexDigit(digits[i]), lo = hexDigit(digits[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    channels[i / 2] = unsigned(hi * 16 + lo);
  }
  return Color::rgb(channels[0] / 255.0, channels[1] / 255.0, channels[2] / 255.0, channels[3] / 255.0);
}

ResourceCatalog::ResourceCatalog(std::string folder, std::string iconFolder)
    : folder_(std::move(folder)), iconFolder_(std::move(iconFolder)) {
  const std::string path = folder_ + "/colors.json";
  auto text = readFile(path);
  if (!text) {
    foundation::logLine("Colours not found: " + path);
    return;
  }
  auto parsed = foundation::parseJson(*text);
  if (!parsed || !parsed.value->is_object()) {
    foundation::logLine("Colours unreadable: " + path);
    return;
  }
  // Reached only with a readable JSON object; one unusable entry below takes it back. color()
  // consults it, so that a name lost to a bad entry is not held against the screen asking for it.
  colorsComplete_ = true;
  for (const auto& [name, value] : parsed.value->items()) {
    auto color = value.is_string() ? parseHexColor(value.get<std::string>()) : std::nullopt;
    if (color) {
      colors_[name] = *color;
    } else {
      colorsComplete_ = false;
      foundation::logLine("Colour \"" + name + "\" has no usable value in " + path);
    }
  }
}

std::string ResourceCatalog::defaultFolder() {
  // A variable that is set but empty counts as not set.
  if (const char* env = std::getenv("YUMBORA_RESOURCES"); env && *env) return env;
  return YUMBORA_RESOURCE_DIR;
}

std::string ResourceCatalog::defaultIconFolder() {
  if (const char* env = std::getenv("YUMBORA_COMPILED_ICONS"); env && *env) return env;
  return YUMBORA_COMPILED_ICONS_DIR;
}

std::shared_ptr<ResourceCatalog> ResourceCatalog::install(std::string folder, std::string iconFolder) {
  // One object is registered in both roles, so colours, sizes and pictures come from the same
  // folder and cache.
  auto catalog = std::make_shared<ResourceCatalog>(std::move(folder), std::move(iconFolder));
  AssetCatalog::install(catalog);
  ImageProvider::install(catalog);
  return catalog;
}

std::optional<Color> ResourceCatalog::color(const std::string& name) const {
  if (auto it = colors_.find(name); it != colors_.end()) return it->second;
  logMissingOnce("Colour", name);
  // A screen that names a colour the app's catalogue does not have would draw it transparent.
  YUMBORA_DCHECK(!colorsComplete_, "Colour not found: \"" + name + "\"");
  return std::nullopt;
}

std::optional<Size> ResourceCatalog::imageSize(const ImageSource& source) const {
  // Finding the size loads the whole picture; for a named one the cache then has it ready for
  // drawing.
  if (auto picture = image(source)) return picture->size();
  return std::nullopt;
}

std::shared_ptr<const ImageData> ResourceCatalog::image(const ImageSource& source) const {
  switch (source.kind) {
    case ImageSource::Kind::Asset:
    // Assets and symbols share one set of names, and so one cache entry per name.
    case ImageSource::Kind::Symbol:
      return named(source.name);
    case ImageSource::Kind::Bytes:
      return bytes_.image(source);
    case ImageSource::Kind::Url:
      break;
  }
  return nullptr;
}

// Looks in the cache under the lock, loads without it and stores under it again, so a slow load
// does not hold up other threads. Two threads asking for a new name together may both load it; the
// later store stays.
std::shared_ptr<const ImageData> ResourceCatalog::named(const std::string& name) const {
  {
    std::lock_guard lock(mutex_);
    if (auto it = images_.find(name); it != images_.end()) return it->second;
  }
  std::shared_ptr<const ImageData> found;
  if (isSafeName(name)) {
    const std::string base = folder_ + "/images/" + name;
    const std::pair<const char*, double> candidates[] = {{"@3x.png", 3}, {"@2x.png", 2}, {".png", 1}, {"@3x.jpg", 3},
                                                         {"@2x.jpg", 2}, {".jpg", 1},    {".jpeg", 1}};
    // The SVG file only signals that the name is an icon; what is loaded is its compiled form from
    // the icon folder. If that fails, the raster files are not tried.
    if (fileExists(base + ".svg")) {
      found = ImageData::loadCompiledIcon(iconFolder_ + "/" + name + kCompiledIconSuffix);
    } else {
      for (const auto& [suffix, pixelsPerPoint] : candidates) {
        if (!fileExists(base + suffix)) continue;
        found = ImageData::load(base + suffix, pixelsPerPoint);
        // The first file that exists decides, even when it cannot be loaded.
        break;
      }
    }
  }
  if (!found) logMissingOnce("Image", name);
  std::lock_guard lock(mutex_);
  // A miss is stored too, as null, so the disk is not searched again; a file added later stays
  // unseen by this catalogue.
  images_[name] = found;
  return found;
}

void ResourceCatalog::logMissingOnce(const std::string& what, const std::string& name) const {
  {
    std::lock_guard lock(mutex_);
    // insert reports whether the key is new, so testing and recording are one step under the lock.
    // The line break keeps kind and name apart in the key.
    if (!missing_.insert(what + "\n" + name).second) return;
  }
  foundation::logLine(what + " not found: \"" + name + "\"");
}

}  // namespace platform::ui
