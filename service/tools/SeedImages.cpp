// Draws the demo town's pictures (logos, covers, dishes, cuisines, banners)
// for every "{media}/<file>.png" link in the seed files, so nothing is
// downloaded. Usage: yumbora-seed-images SEED_DIR OUT_DIR
#include <cairo.h>
#include <pango/pangocairo.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

struct Picture {
  std::string label;
  int width;
  int height;
};

Picture shapeFor(const std::string& file, const std::string& label) {
  if (file.find("logo") != std::string::npos) return {label, 256, 256};
  if (file.find("cuisine") != std::string::npos) return {label, 200, 200};
  if (file.find("dish") != std::string::npos) return {label, 400, 300};
  return {label, 780, 360};
}

std::string labelOf(const Json& record, const std::string& file) {
  for (const char* key : {"menu_name", "cuisine_name", "restaurant_name"})
    if (record.contains(key) && record[key].is_string()) {
      std::string name = record[key];
      if (file.find("logo") == std::string::npos) return name;
      std::string initials;
      for (std::size_t i = 0; i < name.size(); ++i)
        if ((i == 0 || name[i - 1] == ' ') && std::isalpha(static_cast<unsigned char>(name[i]))) initials += name[i];
      return initials;
    }
  return "Yumbora";
}

void collect(const Json& value, const Json& record, std::map<std::string, Picture>& pictures) {
  static const std::string prefix = "{media}/";
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (text.starts_with(prefix)) {
      auto file = text.substr(prefix.size());
      if (!pictures.contains(file)) pictures.emplace(file, shapeFor(file, labelOf(record, file)));
    }
  } else if (value.is_object()) {
    for (const auto& member : value) collect(member, value.contains("id") ? value : record, pictures);
  } else if (value.is_array()) {
    for (const auto& member : value) collect(member, record, pictures);
  }
}

void draw(const std::filesystem::path& path, const Picture& picture) {
  auto hue = std::hash<std::string>{}(picture.label);
  double r = 0.35 + (hue % 97) / 200.0, g = 0.25 + (hue / 97 % 89) / 200.0, b = 0.25 + (hue / 8633 % 83) / 200.0;
  auto* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
  auto* cr = cairo_create(surface);
  auto* gradient = cairo_pattern_create_linear(0, 0, picture.width, picture.height);
  cairo_pattern_add_color_stop_rgb(gradient, 0, r, g, b);
  cairo_pattern_add_color_stop_rgb(gradient, 1, r * 0.6, g * 0.6, b * 0.6);
  cairo_set_source(cr, gradient);
  cairo_paint(cr);
  cairo_pattern_destroy(gradient);

  auto* layout = pango_cairo_create_layout(cr);
  int size = picture.width <= 256 ? picture.width / 6 : picture.height / 7;
  auto font = "DejaVu Sans Bold " + std::to_string(size) + "px";
  auto* description = pango_font_description_from_string(font.c_str());
  pango_layout_set_font_description(layout, description);
  pango_layout_set_width(layout, (picture.width - 24) * PANGO_SCALE);
  pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
  pango_layout_set_text(layout, picture.label.c_str(), -1);
  int textWidth = 0, textHeight = 0;
  pango_layout_get_pixel_size(layout, &textWidth, &textHeight);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_move_to(cr, 12, (picture.height - textHeight) / 2.0);
  pango_cairo_show_layout(cr, layout);
  pango_font_description_free(description);
  g_object_unref(layout);

  cairo_surface_write_to_png(surface, path.c_str());
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: yumbora-seed-images SEED_DIR OUT_DIR\n";
    return 2;
  }
  std::filesystem::path seed = argv[1], out = argv[2];
  std::filesystem::create_directories(out);
  std::map<std::string, Picture> pictures;
  for (const auto& entry : std::filesystem::directory_iterator(seed)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream file(entry.path());
    std::stringstream text;
    text << file.rdbuf();
    auto json = Json::parse(text.str(), nullptr, false);
    if (json.is_discarded()) {
      std::cerr << "yumbora-seed-images: not JSON: " << entry.path() << "\n";
      return 1;
    }
    collect(json, Json::object(), pictures);
  }
  for (const auto& [file, picture] : pictures) draw(out / file, picture);
  std::cout << "yumbora-seed-images: " << pictures.size() << " pictures in " << out << "\n";
  return 0;
}
