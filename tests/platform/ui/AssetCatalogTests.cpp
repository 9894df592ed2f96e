/*
 * Checks the catalogue that turns names into colours and pictures, both on the app's own resource
 * folder and on small folders written for one test. The first kind proves that the listed names
 * resolve and that the pictures leave visible marks. The second kind feeds it damaged colour
 * files, bad names, damaged compiled icons and scaled rasters, and expects an empty result and a
 * log line instead of a failure. Files are written before the catalogue is built on them, and a
 * LogCapture is opened before the lookups whose messages it counts. Several tests also render a
 * small canvas and read pixels back, to see what a lookup means on screen.
 */
#include <gtest/gtest.h>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/foundation/Check.h"
#include "platform/foundation/Log.h"
#include "platform/iconcompiler/IconCompiler.h"
#include "platform/ui/assets/ResourceCatalog.h"
#include "tests/platform/ui/RenderSupport.h"

namespace platform::ui {
namespace asset_catalog_tests {

namespace fs = std::filesystem;
using platform::foundation::LogCapture;

// The named colours and images the app's screens ask for.
const char* const kAppColors[] = {"MainColor",        "TextColor",   "BGColor", "BGColor2",      "DarkTextColor",
                                  "subdarkTextcolor", "dartTextnew", "DarkRed", "AppGreenColor", "OfferTextColor"};

// These are bare names, with no folder, extension or @2x suffix. Odd spellings such as ic_increes
// are part of the lookup, so a name has to change together with its resource.
const char* const kAppImages[] = {"icLogin",
                                  "icSignUp",
                                  "ic_Likeactive",
                                  "ic_QR",
                                  "ic_aboutusnew",
                                  "ic_add",
                                  "ic_addresshome",
                                  "ic_addresshome1",
                                  "ic_addresswork",
                                  "ic_american",
                                  "ic_apple_logo",
                                  "ic_applepayment",
                                  "ic_back",
                                  "ic_blackdot",
                                  "ic_burger",
                                  "ic_call",
                                  "ic_card",
                                  "ic_cardpay",
                                  "ic_cash",
                                  "ic_changepostcode",
                                  "ic_checkbox",
                                  "ic_checkboxblank",
                                  "ic_circledarkblank",
                                  "ic_close",
                                  "ic_collection",
                                  "ic_creditAdd",
                                  "ic_currentlocation",
                                  "ic_currentlocationfill",
                                  "ic_darkdot",
                                  "ic_decress",
                                  "ic_delete",
                                  "ic_deleteAddon",
                                  "ic_deletedFill",
                                  "ic_deliverd",
                                  "ic_delivered",
                                  "ic_dimand",
                                  "ic_discover",
                                  "ic_doller",
                                  "ic_down_arrow",
                                  "ic_edit",
                                  "ic_editprofile",
                                  "ic_favouriteprofile",
                                  "ic_feedbacknew",
                                  "ic_fillRoundactive",
                                  "ic_fillRoundblack",
                                  "ic_fillStar",
                                  "ic_filter",
                                  "ic_flaselight",
                                  "ic_foundblank",
                                  "ic_freelisting",
                                  "ic_fullcard",
                                  "ic_google",
                                  "ic_helpnew",
                                  "ic_home_location",
                                  "ic_hot",
                                  "ic_hotellocation",
                                  "ic_increes",
                                  "ic_info",
                                  "ic_intro1",
                                  "ic_intro2",
                                  "ic_intro3",
                                  "ic_intro4",
                                  "ic_leftArrow",
                                  "ic_like",
                                  "ic_likedark",
                                  "ic_location",
                                  "ic_logo",
                                  "ic_logout",
                                  "ic_logoutwhite",
                                  "ic_maestro",
                                  "ic_mail",
                                  "ic_master",
                                  "ic_nonveg",
                                  "ic_notAvailablerestaurant",
                                  "ic_notification",
                                  "ic_notificationfill",
                                  "ic_orderNew",
                                  "ic_orderReceived",
                                  "ic_orderTrackNew",
                                  "ic_orderTrackRatingLeave",
                                  "ic_orderTracking",
                                  "ic_orderchatLeave",
                                  "ic_orderonway",
                                  "ic_ownwebsite",
                                  "ic_password_changed",
                                  "ic_password_hide",
                                  "ic_password_show",
                                  "ic_pin",
                                  "ic_plus",
                                  "ic_postcode",
                                  "ic_preparingorder",
                                  "ic_rating",
                                  "ic_rating1",
                                  "ic_redtakebag",
                                  "ic_reservation",
                                  "ic_restaurant1",
                                  "ic_rightArrow",
                                  "ic_rightIcon",
                                  "ic_searchicon",
                                  "ic_shadowseach",
                                  "ic_tabbasket",
                                  "ic_tabsearch",
                                  "ic_tabuser",
                                  "ic_timer",
                                  "ic_timerblue",
                                  "ic_user",
                                  "ic_userdelete",
                                  "ic_userdeletednew",
                                  "ic_userprofile",
                                  "ic_vegicon",
                                  "ic_visa",
                                  "ic_welcome",
                                  "ic_welcomeshadow",
                                  "ic_work",
                                  "no_preview",
                                  "no_preview1",
                                  "placeholder",
                                  "profile_placeholder",
                                  "no-card-layer",
                                  "visa-card-icon",
                                  "mastericon",
                                  "yumobraicon",
                                  "slider_dot",
                                  "pause",
                                  "FQA",
                                  "halal",
                                  "vagan",
                                  "vegetarian",
                                  "nut",
                                  "gluten",
                                  "milk",
                                  "crab",
                                  "shellfish",
                                  "fish",
                                  "so2",
                                  "egg",
                                  "lab"};

// Asked for as Kind::Symbol instead of Kind::Asset. The dots belong to the name and do not start
// an extension. A symbol's natural size is 24 by 24 points, which the test below relies on.
const char* const kAppSymbols[] = {"chevron.down",
                                   "star.fill",
                                   "star",
                                   "plus",
                                   "location.fill",
                                   "arrow.triangle.turn.up.right.diamond.fill",
                                   "paperplane.fill",
                                   "multiply.circle.fill",
                                   "line.3.horizontal.decrease.circle.fill",
                                   "camera.fill",
                                   "camera"};

// The third member stays null, because both kinds used here are found by name alone.
ImageSource asset(std::string name) { return {ImageSource::Kind::Asset, std::move(name), nullptr}; }
ImageSource symbol(std::string name) { return {ImageSource::Kind::Symbol, std::move(name), nullptr}; }

// A resource folder of its own in the temporary directory.
struct Folder {
  // The path is made of the run's random seed and the current test's name, so a Folder can only be
  // made while a test runs. Two of them alive in one test would share a path, and the second would
  // wipe the first.
  Folder()
      : path(fs::temp_directory_path() /
             ("yumbora-assets-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    // A run that died before its destructor may have left files here, and they would be taken for
    // part of this test's catalogue. The images folder is made now because opening a stream for
    // writing does not create directories.
    fs::remove_all(path);
    fs::create_directories(path / "images");
  }
  ~Folder() { fs::remove_all(path); }
  // The temporary stream closes at the end of the statement, so the text is written out before a
  // catalogue reads it. Any folder within name has to exist already.
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(path / name, std::ios::binary) << text;
  }
  // A new ARGB32 surface is fully transparent, so the picture has a size but shows nothing. That
  // is enough for tests that ask only for dimensions.
  void writePng(const std::string& name, int width, int height) const {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_write_to_png(s, (path / "images" / name).c_str());
    cairo_surface_destroy(s);
  }
  fs::path path;
};

TEST(ResourceCatalogColors, EveryColourTheScreensNameIsThere) {
  ResourceCatalog catalog(ResourceCatalog::defaultFolder());
  for (const char* name : kAppColors) {
    auto color = catalog.color(name);
    ASSERT_TRUE(color) << name;
    EXPECT_EQ(color->alpha, 1) << name;
  }
}

TEST(ResourceCatalogColors, HexTexts) {
  struct Case {
    const char* text;
    bool valid;
    Color color;
  };
  // The hash is optional. Six digits mean full opacity, and eight put alpha last: 80 in hex is
  // 128, so alpha is 128 / 255, about 0.502. Three and seven digits are refused, not padded or
  // cut.
  const Case cases[] = {
      {"#FF0000", true, Color::rgb(1, 0, 0)},
      {"00ff00", true, Color::rgb(0, 1, 0)},
      {"#0000FF80", true, Color::rgb(0, 0, 1, 128 / 255.0)},
      {"#FFF", false, {}},
      {"#GG0000", false, {}},
      {"", false, {}},
      {"#FF00000", false, {}},
  };
  for (const auto& c : cases) {
    auto parsed = parseHexColor(c.text);
    EXPECT_EQ(parsed.has_value(), c.valid) << c.text;
    // Both are asked for, so that a mismatch already reported above neither reads an empty
    // optional nor compares against the filler colour of an invalid case.
    if (parsed && c.valid) {
      EXPECT_EQ(*parsed, c.color) << c.text;
    }
  }
}

TEST(ResourceCatalogColors, BadColourFilesLeaveTheCatalogueUsable) {
  struct Case {
    const char* name;
    const char* text;  // null: no file
    bool mainColorKnown;
  };
  // In the first three cases no colour is known at all. In the last, a number where a text belongs
  // costs only its own entry: TextColor is absent while MainColor from the same object is still
  // found.
  const Case cases[] = {
      {"missing file", nullptr, false},
      {"not JSON", "{\"MainColor\": ", false},
      {"not an object", "[\"#FF0000\"]", false},
      {"one bad value among good ones", R"({"MainColor": "#FF0000", "TextColor": 12, "BGColor": "blue"})", true},
  };
  for (const auto& c : cases) {
    // Made anew for each case: the destructor removes the last colors.json before the next
    // constructor takes the same path.
    Folder folder;
    if (c.text) folder.write("colors.json", c.text);
    // Opened before the catalogue is built, so a complaint is caught whether the colour file is
    // read at construction or at the first lookup.
    LogCapture log;
    ResourceCatalog catalog(folder.path.string());
    EXPECT_EQ(catalog.color("MainColor").has_value(), c.mainColorKnown) << c.name;
    EXPECT_FALSE(catalog.color("TextColor")) << c.name;
    EXPECT_FALSE(log.lines().empty()) << c.name;
  }
}

// A misspelt name stops the sanitizer build, which every test runs; elsewhere it draws clear and is logged once.
TEST(ResourceCatalogColors, UnknownNameFailsTheCheckOrIsClearAndLoggedOnce) {
  // namedColor() and AssetCatalog::current() work on a process-wide catalogue, so it has to be
  // installed before either is used.
  ResourceCatalog::install();
  EXPECT_EQ(namedColor("MainColor"), *AssetCatalog::current().color("MainColor"));
  // With checks on, the bad name ends the process. EXPECT_DEATH runs the call in a child process,
  // so this one survives to reach the clean-up below.
  if (YUMBORA_DCHECK_IS_ON()) {
    EXPECT_DEATH(namedColor("NoSuchColor"), "Colour not found: \"NoSuchColor\"");
  } else {
    LogCapture log;
    const Color first = namedColor("NoSuchColor");
    const Color again = namedColor("NoSuchColor");
    EXPECT_TRUE(first.isClear());
    // The clear colour still carries the name that was asked for, which tells it apart from a
    // colour meant to be clear.
    EXPECT_EQ(first.name, "NoSuchColor");
    EXPECT_TRUE(again.isClear());
    EXPECT_EQ(log.count("Colour not found: \"NoSuchColor\""), 1u);
  }
  // Both globals would outlive this test and be seen by later ones in the same process, so they
  // are reset in either build.
  AssetCatalog::install(nullptr);
  ImageProvider::install(nullptr);
}

TEST(ResourceCatalogImages, EveryPictureTheScreensNameIsThere) {
  ResourceCatalog catalog(ResourceCatalog::defaultFolder());
  for (const char* name : kAppImages) {
    auto size = catalog.imageSize(asset(name));
    // ASSERT stops the test here, since the next lines read through the optional.
    ASSERT_TRUE(size) << name;
    EXPECT_GT(size->width, 0) << name;
    EXPECT_GT(size->height, 0) << name;
  }
  for (const char* name : kAppSymbols) {
    auto size = catalog.imageSize(symbol(name));
    ASSERT_TRUE(size) << name;
    EXPECT_EQ(*size, (Size{24, 24})) << name;
  }
}

TEST(ResourceCatalogImages, EveryResourcePictureDrawsSomething) {
  ResourceCatalog catalog(ResourceCatalog::defaultFolder());
  // Goes by the files in the folder, not by kAppImages, so a picture that no list mentions is
  // checked too.
  for (const auto& entry : fs::directory_iterator(fs::path(catalog.folder()) / "images")) {
    const std::string name = entry.path().stem().string();
    auto image = catalog.image(asset(name));
    ASSERT_TRUE(image) << name;
    // A mid-grey ground, so white marks and faint shadows show too.
    auto list = testing::canvas(48, 48, {draw::Image{asset(name), {{0, 0}, {48, 48}}, ContentMode::Fit}});
    list.background = Color::white(0.5);
    auto out = testing::render(list, 1, catalog);
    int inked = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x) {
        const auto p = out.at(x, y);
        // The ground is about 128 in each channel. A pixel counts once if any channel is more than
        // 8 away, so 120 and 136 pass as rounding or faint noise while 119 and 137 count as ink.
        inked += std::abs(p.r - 128) > 8 || std::abs(p.g - 128) > 8 || std::abs(p.b - 128) > 8;
      }
    // Out of 48 by 48, or 2304 pixels, a little over 20 is enough for a thin mark but not for a
    // stray dot.
    EXPECT_GT(inked, 20) << name;
  }
}

TEST(ResourceCatalogImages, MissingOrUnsafeNamesGiveNothingAndLogOnce) {
  Folder folder;
  folder.write("colors.json", "{}");
  // Lies beside the images folder, not in it, so "../secret" points at a real file. Without it
  // that name would fail simply because nothing was there.
  folder.write("secret.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)");
  folder.write("images/broken.png", "not a picture");
  ResourceCatalog catalog(folder.path.string());
  // Each name fails in its own way: no such file, a step up, an absolute path, a leading dot, no
  // name at all, and a file that exists but cannot be decoded. Joining an absolute path with
  // fs::path would drop the folder in front of it.
  const char* names[] = {"nothing-here", "../secret", "/etc/passwd", ".hidden", "", "broken"};
  for (const char* name : names) {
    LogCapture log;
    EXPECT_EQ(catalog.image(asset(name)), nullptr) << name;
    EXPECT_FALSE(catalog.imageSize(symbol(name))) << name;
    // Two failed lookups, one for an asset and one for a symbol of the same name, leave a single
    // line between them.
    EXPECT_EQ(log.lines().size(), 1u) << name;
    auto out = testing::render(testing::canvas(10, 10, {draw::Image{asset(name), {{0, 0}, {10, 10}}}}), 1, catalog);
    EXPECT_EQ(out.at(5, 5).r, 255) << name;
  }
}

TEST(ResourceCatalogImages, AMissingOrBrokenCompiledIconGivesNothingAndLogsOnce) {
  const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                          R"(<rect width="10" height="10" fill="#000"/></svg>)";
  const auto whole =
      iconcompiler::compileIcon(std::span(reinterpret_cast<const std::uint8_t*>(svg.data()), svg.size()));
  ASSERT_TRUE(whole);
  // A compiled icon is one header line followed by its script. The + 1 keeps the newline with the
  // header, so the two parts joined give the whole again.
  const std::string header = whole->substr(0, whole->find('\n') + 1), script = whole->substr(header.size());
  struct Case {
    const char* name;
    std::optional<std::string> icon;  // nothing: no compiled file at all
    bool drawn;
  };
  // The headers written by hand for no-size and garbage-size end with the script's true length, so
  // only the size is wrong there: a width of 0 in one, the word ten in the other. The line
  // appended in added-to would paint the whole icon blue if it were run.
  const Case cases[] = {
      {"whole", *whole, true},
      {"missing", std::nullopt, false},
      {"empty", "", false},
      {"script-without-header", script, false},
      {"cut-short", whole->substr(0, whole->size() / 2), false},
      {"added-to", *whole + "0 0 1 rgb set-source paint\n", false},
      {"no-size", "%yumbora-icon 1 0 10 8 " + std::to_string(script.size()) + "\n" + script, false},
      {"garbage-size", "%yumbora-icon 1 ten 10 8 " + std::to_string(script.size()) + "\n" + script, false},
      {"garbage-script", "%yumbora-icon 1 10 10 8 14\n}{ ] >> set-s [[\n", false},
  };
  Folder folder;
  folder.write("colors.json", "{}");
  fs::create_directories(folder.path / "icons");
  for (const auto& c : cases) {
    // Every case gets the same good SVG, so the compiled file alone decides the outcome. The
    // catalogue must not fall back to the SVG when the icon is missing or damaged.
    folder.write(std::string("images/") + c.name + ".svg", svg);
    if (c.icon) folder.write(std::string("icons/") + c.name + ".icon", *c.icon);
  }
  // Built after all the files are in place, so the result does not depend on when the folders are
  // read.
  ResourceCatalog catalog(folder.path.string(), (folder.path / "icons").string());
  for (const auto& c : cases) {
    LogCapture log;
    const auto image = catalog.image(asset(c.name));
    EXPECT_EQ(image != nullptr, c.drawn) << c.name;
    EXPECT_EQ(catalog.imageSize(asset(c.name)).has_value(), c.drawn) << c.name;
    // image() and imageSize() have both failed by now, yet the name is reported once. The whole
    // icon must not be reported at all.
    EXPECT_EQ(log.count(std::string("Image not found: \"") + c.name + "\""), c.drawn ? 0u : 1u) << c.name;
    auto out = testing::render(testing::canvas(10, 10, {draw::Image{asset(c.name), {{0, 0}, {10, 10}}}}), 1, catalog);
    // The black rectangle fills all 10 by 10 points, so the centre has red 0 when the icon is
    // drawn and the ground's 255 when it is not.
    EXPECT_EQ(out.at(5, 5).r, c.drawn ? 0 : 255) << c.name;
  }
}

TEST(ResourceCatalogImages, RasterSuffixesGiveThePointSize) {
  struct Case {
    const char* file;
    const char* name;
    Size points;
  };
  // All three files are 30 by 12 pixels, and the suffix divides that: @2x gives 15 by 6 points,
  // @3x gives 10 by 4. The name asked for leaves out both suffix and extension.
  const Case cases[] = {
      {"plain.png", "plain", {30, 12}},
      {"double@2x.png", "double", {15, 6}},
      {"triple@3x.png", "triple", {10, 4}},
  };
  Folder folder;
  for (const auto& c : cases) folder.writePng(c.file, 30, 12);
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 16, 8);
  // A new pixbuf's memory is not cleared, so it is filled before saving. The value is read as
  // RGBA, here opaque red.
  gdk_pixbuf_fill(pixbuf, 0xff0000ff);
  // The first null declines error details and the second ends the list of save options.
  ASSERT_TRUE(gdk_pixbuf_save(pixbuf, (folder.path / "images" / "photo.jpg").c_str(), "jpeg", nullptr, nullptr));
  g_object_unref(pixbuf);
  ResourceCatalog catalog(folder.path.string());
  for (const auto& c : cases) EXPECT_EQ(catalog.imageSize(asset(c.name)), c.points) << c.file;
  EXPECT_EQ(catalog.imageSize(asset("photo")), (Size{16, 8}));
  // A Url source gets no size from the catalogue, even though its name ends like a picture file's.
  EXPECT_FALSE(catalog.imageSize(ImageSource{ImageSource::Kind::Url, "https://example.com/a.png", nullptr}));
}

TEST(ResourceCatalogImages, TemplateSymbolsTakeTheTint) {
  ResourceCatalog catalog(ResourceCatalog::defaultFolder());
  const Color green = Color::rgb(0, 0.8, 0);
  // The true before green asks for template drawing: the symbol gives the shape and the tint gives
  // the colour.
  auto out = testing::render(
      testing::canvas(24, 24, {draw::Image{symbol("star.fill"), {{0, 0}, {24, 24}}, ContentMode::Fit, true, green}}), 1,
      catalog);
  const auto centre = out.at(12, 12);
  EXPECT_EQ(centre.r, 0);
  // 0.8 of 255 is 204, and the margin of 2 allows for rounding when the shape is blended.
  EXPECT_NEAR(centre.g, 204, 2);
  EXPECT_EQ(out.at(1, 1).g, 255) << "outside the symbol stays clear";
}

}  // namespace asset_catalog_tests
}  // namespace platform::ui
