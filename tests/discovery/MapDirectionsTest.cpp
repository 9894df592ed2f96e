#include <gtest/gtest.h>

#include "discovery/MapDirections.h"
#include "platform/services/ExternalOpener.h"

namespace yumbora {
namespace map_directions_test {

RestaurantDetailModel at(std::string latitude, std::string longitude, std::string address = "") {
  RestaurantDetailModel r;
  r.latitude = std::move(latitude);
  r.longlitude = std::move(longitude);
  r.address = std::move(address);
  return r;
}

TEST(MapDirections, PinsNeedBothCoordinatesAfterTrimming) {
  struct Case {
    const char* lat;
    const char* lng;
    std::optional<platform::maps::Coordinate> expected;
  };
  for (const auto& c : std::vector<Case>{{"51.5", "-0.12", platform::maps::Coordinate{51.5, -0.12}},
                                         {" 51.5 ", "-0.12\n", platform::maps::Coordinate{51.5, -0.12}},
                                         {"51.5", "", std::nullopt},
                                         {"north", "-0.12", std::nullopt},
                                         {"95", "0", std::nullopt},
                                         {"nan", "0", std::nullopt}})
    EXPECT_EQ(restaurantCoordinate(at(c.lat, c.lng)), c.expected) << c.lat << " / " << c.lng;
}

TEST(MapDirections, EachValueIsOneQueryComponent) {
  struct Case {
    std::optional<platform::maps::Coordinate> diner;
    RestaurantDetailModel restaurant;
    const char* expected;
  };
  for (const auto& c :
       std::vector<Case>{{platform::maps::Coordinate{53.8, -1.55}, at("51.5", "-0.12", "1 High St"),
                          "http://maps.test/?saddr=53.8,-1.55&daddr=1%20High%20St"},
                         {std::nullopt, at("51.5", "-0.12", "1 High St"), "http://maps.test/?daddr=1%20High%20St"},
                         {std::nullopt, at("51.5", "-0.12", "Fish & Chips=Best?"),
                          "http://maps.test/?daddr=Fish%20%26%20Chips%3DBest%3F"},
                         {std::nullopt, at("51.5", "-0.12", "Café Rue"), "http://maps.test/?daddr=Caf%C3%A9%20Rue"},
                         {std::nullopt, at("51.5", "-0.12", "  "), "http://maps.test/?daddr=51.5,-0.12"}})
    EXPECT_EQ(directionsAddress("maps.test", c.diner, c.restaurant), c.expected);
}

TEST(MapDirections, ZoomStepsStopAtTheirLimits) {
  MapZoom zoom;
  std::vector<double> levels;
  for (int i = 0; i < 5; ++i) {
    zoom.zoomIn();
    levels.push_back(zoom.level);
  }
  EXPECT_EQ(levels, (std::vector<double>{0.025, 0.0125, 0.00625, 0.00625, 0.00625}));
  EXPECT_FALSE(zoom.canZoomIn());
  EXPECT_TRUE(zoom.canZoomOut());
  zoom = MapZoom{};
  for (int i = 0; i < 7; ++i) zoom.zoomOut();
  EXPECT_DOUBLE_EQ(zoom.level, 1.6);
  EXPECT_FALSE(zoom.canZoomOut());
}

TEST(ExternalOpener, OnlyAllowedSchemesLeaveAndAreRecorded) {
  auto& opener = platform::services::ExternalOpener::shared();
  opener.configure({.allowedSchemes = {"HTTP", "tel"}, .mapsSite = "maps.test"});
  opener.setBackend(nullptr);
  opener.forgetOpened();
  struct Case {
    const char* address;
    bool opens;
  };
  for (const auto& c : std::vector<Case>{{"http://maps.test/?daddr=x", true},
                                         {"tel:01134960101", true},
                                         {"https://example.test/", false},
                                         {"file:///etc/passwd", false},
                                         {"javascript:alert(1)", false},
                                         {"tel:0113 496", false},
                                         {"no scheme", false},
                                         {"", false}})
    EXPECT_EQ(opener.open(c.address), c.opens) << c.address;
  EXPECT_EQ(opener.opened(), (std::vector<std::string>{"http://maps.test/?daddr=x", "tel:01134960101"}));
  EXPECT_EQ(opener.mapsSite(), "maps.test");
  opener.configure({});
  opener.forgetOpened();
}

}  // namespace map_directions_test
}  // namespace yumbora
