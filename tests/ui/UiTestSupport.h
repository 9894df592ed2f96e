/*
 * Gives the UI tests a headless window and a fixed asset catalog, so that layouts can be compared
 * with exact numbers. Creating a Window installs the catalog, and the views shown in it then get
 * image sizes and named colours from the tables here.
 */
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/ui/UI.h"
#include "platform/ui/host/TestHost.h"

namespace yumbora::testing_support {

// Images of known sizes, so layouts read exactly; named colours resolve to distinct values.
class FixedAssets final : public platform::ui::AssetCatalog {
public:
  // A name not in the table yields nullopt, so a test that uses a new image has to add its size
  // here.
  std::optional<platform::ui::Size> imageSize(const platform::ui::ImageSource& source) const override {
    static const std::map<std::string, platform::ui::Size> sizes = {
        {"icon20", {20, 20}},           {"icon50", {50, 50}},           {"ic_deleteAddon", {12, 12}},
        {"ic_shadowseach", {300, 300}}, {"ic_leftArrow", {24, 24}},     {"ic_QR", {24, 24}},
        {"ic_notification", {24, 24}},  {"ic_password_show", {24, 24}}, {"ic_password_hide", {24, 24}}};
    auto found = sizes.find(source.name);
    if (found == sizes.end()) return std::nullopt;
    return found->second;
  }
  std::optional<platform::ui::Color> color(const std::string& name) const override {
    static const std::map<std::string, platform::ui::Color> colours = {
        {"MainColor", platform::ui::Color::hex(0xe4002b)},
        {"TextColor", platform::ui::Color::hex(0x222222)},
        {"DarkTextColor", platform::ui::Color::hex(0x555555)},
        {"BGColor", platform::ui::Color::hex(0xf2f2f2)}};
    auto found = colours.find(name);
    if (found == colours.end()) return std::nullopt;
    // The table is const and its colours carry no name, so the name is set on a copy.
    platform::ui::Color c = found->second;
    c.name = name;
    return c;
  }
};

// A headless window without a safe area, so frames read in the offer's own coordinates.
struct Window {
  explicit Window(platform::ui::Size size = {390, 844}) : host(size, platform::ui::EdgeInsets{}) {
    platform::ui::AssetCatalog::install(std::make_shared<FixedAssets>());
  }
  // Returns the frame of the root node, which is the size the view took up in the window.
  platform::ui::Rect show(const platform::ui::AnyView& view) {
    host.show(view);
    return host.tree().root()->frame();
  }
  platform::ui::Rect frameOf(const std::string& identifier) const {
    // An unknown identifier gives a default Rect and no failure, so a mistyped one shows up as an
    // unexpected frame.
    platform::ui::Node* n = host.findIdentifier(identifier);
    return n ? n->frame() : platform::ui::Rect{};
  }
  platform::ui::TestHost host;
};

}  // namespace yumbora::testing_support
