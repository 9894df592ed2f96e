// Draws the demo town's pictures (logos, covers, dishes, cuisines, banners)
// for every "{media}/<file>.png" link in the seed files, so nothing is
// downloaded. They hold dishes and colour, never words: the screens write
// the names beside them. Usage: yumbora-seed-images SEED_DIR OUT_DIR
#include <cairo.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <numbers>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

struct Picture {
  std::string seed;
  int width;
  int height;
};

// The tests run in order, so a name holding both "logo" and "dish" gets the logo's square. A name
// with none of the three words gets the wide shape.
Picture shapeFor(const std::string& file, const std::string& label) {
  if (file.find("logo") != std::string::npos) return {label, 256, 256};
  if (file.find("cuisine") != std::string::npos) return {label, 200, 200};
  if (file.find("dish") != std::string::npos) return {label, 400, 300};
  return {label, 780, 360};
}

// The first key that holds a string wins, so a dish that also names its restaurant is labelled as
// the dish. Logo files get initials instead: "Green Olive Kitchen" gives "GOK", and a word that
// starts with a digit adds nothing.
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

// Walks the JSON depth first, carrying the record that labels come from. The first link met for a
// file fixes its picture; later links to the same file change nothing.
void collect(const Json& value, const Json& record, std::map<std::string, Picture>& pictures) {
  static const std::string prefix = "{media}/";
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (text.starts_with(prefix)) {
      auto file = text.substr(prefix.size());
      if (!pictures.contains(file)) pictures.emplace(file, shapeFor(file, labelOf(record, file)));
    }
  } else if (value.is_object()) {
    // An object without an "id" keeps the outer record, so a link nested in a plain sub-object is
    // still labelled from the record around it.
    for (const auto& member : value) collect(member, value.contains("id") ? value : record, pictures);
  } else if (value.is_array()) {
    for (const auto& member : value) collect(member, record, pictures);
  }
}

// Colours and shapes picked from the picture's name, so each picture differs and stays the same run to run.
class Dice {
public:
  // The lowest bit is forced on because a xorshift state of zero would stay zero.
  explicit Dice(const std::string& seed) : state_(std::hash<std::string>{}(seed) | 1) {}
  double next() {
    state_ ^= state_ << 13, state_ ^= state_ >> 7, state_ ^= state_ << 17;
    // The remainder is at most 10006, so the result stays below 1 and pick() gets an index below
    // its count.
    return double(state_ % 10007) / 10007.0;
  }
  double between(double low, double high) { return low + (high - low) * next(); }

private:
  std::size_t state_;
};

struct Rgb {
  double r, g, b;
};

// Colours of food: crust, greens, tomato, cheese, rice, berries, sauce.
constexpr Rgb kFoodColours[] = {{0.80, 0.52, 0.25}, {0.36, 0.62, 0.24}, {0.85, 0.24, 0.16}, {0.96, 0.78, 0.30},
                                {0.97, 0.95, 0.88}, {0.55, 0.18, 0.35}, {0.55, 0.30, 0.14}, {0.95, 0.55, 0.20}};
constexpr Rgb kTableColours[] = {{0.55, 0.36, 0.22}, {0.30, 0.33, 0.36}, {0.82, 0.74, 0.62},
                                 {0.20, 0.42, 0.40}, {0.62, 0.27, 0.22}, {0.25, 0.28, 0.45}};

Rgb pick(Dice& dice, const Rgb* colours, std::size_t count) {
  return colours[std::size_t(dice.next() * double(count)) % count];
}

// A shade above 1 can push a channel past 1, as 0.97 * 1.05 does; cairo clamps it.
void fill(cairo_t* cr, Rgb c, double shade = 1) { cairo_set_source_rgb(cr, c.r * shade, c.g * shade, c.b * shade); }

// Only adds to the path; the caller fills or strokes it, which also clears it for the next
// ellipse. The matrix is restored before that, so a stroked ring keeps an even line width instead
// of one stretched by rx and ry.
void ellipse(cairo_t* cr, double x, double y, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
  cairo_restore(cr);
}

// A plate seen from above with a heap of food on it: a base, pieces scattered over it, a few herbs.
void plate(cairo_t* cr, Dice& dice, double x, double y, double radius) {
  // The shadow goes first, shifted right and down, so that the plate drawn next leaves only its
  // edge showing.
  cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
  ellipse(cr, x + radius * 0.06, y + radius * 0.08, radius, radius);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.98, 0.98, 0.97);
  ellipse(cr, x, y, radius, radius);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.90, 0.90, 0.88);
  cairo_set_line_width(cr, radius * 0.04);
  ellipse(cr, x, y, radius * 0.78, radius * 0.78);
  cairo_stroke(cr);

  Rgb base = pick(dice, kFoodColours, std::size(kFoodColours));
  fill(cr, base);
  ellipse(cr, x, y, radius * 0.62, radius * dice.between(0.5, 0.62));
  cairo_fill(cr);
  // Truncation gives 0 to 5 extra, so 4 to 9 pieces.
  int pieces = 4 + int(dice.next() * 6);
  Rgb piece = pick(dice, kFoodColours, std::size(kFoodColours));
  for (int i = 0; i < pieces; ++i) {
    // A centre at most 0.4 of the radius out plus a piece of at most 0.18 reaches 0.58, well
    // inside the ring at 0.78.
    double angle = dice.between(0, 2 * std::numbers::pi), distance = dice.between(0, radius * 0.4);
    double size = radius * dice.between(0.09, 0.18);
    fill(cr, piece, dice.between(0.8, 1.05));
    ellipse(cr, x + distance * std::cos(angle), y + distance * std::sin(angle), size, size * dice.between(0.7, 1));
    cairo_fill(cr);
  }
  for (int i = 0; i < 5; ++i) {
    double angle = dice.between(0, 2 * std::numbers::pi), distance = dice.between(0, radius * 0.5);
    cairo_set_source_rgb(cr, 0.22, 0.55, 0.20);
    ellipse(cr, x + distance * std::cos(angle), y + distance * std::sin(angle), radius * 0.05, radius * 0.03);
    cairo_fill(cr);
  }
}

// Paints the whole canvas, so it has to run before any plate is drawn.
void table(cairo_t* cr, Dice& dice, int width, int height) {
  Rgb wood = pick(dice, kTableColours, std::size(kTableColours));
  auto* gradient = cairo_pattern_create_linear(0, 0, width, height);
  cairo_pattern_add_color_stop_rgb(gradient, 0, wood.r, wood.g, wood.b);
  cairo_pattern_add_color_stop_rgb(gradient, 1, wood.r * 0.7, wood.g * 0.7, wood.b * 0.7);
  cairo_set_source(cr, gradient);
  cairo_paint(cr);
  // The context holds its own reference to the source; this drops only the one from creation.
  cairo_pattern_destroy(gradient);
  cairo_set_line_width(cr, 2);
  // The step is drawn anew after each line, so the grain is unevenly spaced, 24 to 48 pixels
  // apart.
  for (double y = dice.between(4, 30); y < height; y += dice.between(24, 48)) {
    cairo_set_source_rgba(cr, 0, 0, 0, 0.07);
    cairo_move_to(cr, 0, y);
    cairo_curve_to(cr, width * 0.3, y + 6, width * 0.7, y - 6, width, y + 2);
    cairo_stroke(cr);
  }
}

void draw(const std::filesystem::path& path, const Picture& picture) {
  // The file name joins the label so that two pictures of one restaurant, which can share a label,
  // start from different seeds.
  Dice dice(picture.seed + path.filename().string());
  const int w = picture.width, h = picture.height;
  auto* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  auto* cr = cairo_create(surface);
  table(cr, dice, w, h);
  // The shape picks the layout. A 400 by 300 picture takes the second branch, as 1200 >= 800; a
  // 780 by 360 one gives 1440 against 1560 and falls to the last.
  if (w == h) {
    // Logos and cuisines: one dish filling the square.
    plate(cr, dice, w / 2.0, h / 2.0, w * 0.42);
  } else if (h * 4 >= w * 2) {
    // Dishes: a plate a little off-centre, a side bowl.
    plate(cr, dice, w * 0.45, h * 0.52, h * 0.42);
    // At 400 by 300 the bowl is centred at x = 344 with radius 54, so its rim ends at 398, just
    // inside the picture.
    plate(cr, dice, w * 0.86, h * 0.2, h * 0.18);
  } else {
    // Covers and banners: a table laid with several dishes.
    int plates = 3 + int(dice.next() * 2);
    // Each plate starts from the middle of its own slot: three plates across 780 pixels centre on
    // 130, 390 and 650 before the random shift.
    for (int i = 0; i < plates; ++i)
      plate(cr, dice, w * (0.5 + i) / plates + dice.between(-20, 20), h * dice.between(0.35, 0.65),
            h * dice.between(0.26, 0.34));
  }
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
  // Shared by all the seed files, so a picture linked from several is drawn once.
  std::map<std::string, Picture> pictures;
  for (const auto& entry : std::filesystem::directory_iterator(seed)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream file(entry.path());
    std::stringstream text;
    text << file.rdbuf();
    // With exceptions off, bad JSON comes back as a discarded value. The run then ends before
    // anything is drawn, since drawing waits until every seed file is read.
    auto json = Json::parse(text.str(), nullptr, false);
    if (json.is_discarded()) {
      std::cerr << "yumbora-seed-images: not JSON: " << entry.path() << "\n";
      return 1;
    }
    // The empty starting record gives links outside any record with an "id" the label "Yumbora".
    collect(json, Json::object(), pictures);
  }
  for (const auto& [file, picture] : pictures) draw(out / file, picture);
  std::cout << "yumbora-seed-images: " << pictures.size() << " pictures in " << out << "\n";
  return 0;
}
