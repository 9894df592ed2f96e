#pragma once

// The nearby-restaurants answer with its cuisines, favourite ids and banners.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "models/LazyRecordList.h"
#include "models/Record.h"
#include "models/RestaurantRecords.h"

namespace yumbora {

struct CuisineModel {
  std::int64_t id = 0;
  std::string name;
  std::string image;

  bool operator==(const CuisineModel& other) const;
};

struct BannerModel {
  std::int64_t id = 0;
  std::optional<std::string> bannerImage;
  std::optional<std::string> bannerLink;
  std::optional<std::string> restId;
  std::optional<std::string> imagURL;
};

struct RestaurantListModel {
  std::int64_t id = 0;
  std::vector<CuisineModel> cuisiness;
  // Thousands in a large town: each is decoded when first read.
  LazyRecordList<RestaurantDetailModel> restaurants;
  std::vector<std::int64_t> favoriteRestaurants;
  std::vector<BannerModel> bannerlists;
};

YUMBORA_DECLARE_RECORD(CuisineModel);
YUMBORA_DECLARE_RECORD(BannerModel);
YUMBORA_DECLARE_RECORD(RestaurantListModel);

}  // namespace yumbora
