/*
 * Ties the JSON keys of the nearby-restaurants answer to the members of its records, one row per
 * key. RestaurantListModel's list rows take in the cuisine and banner tables, while its
 * restaurants go through a lazy row and are decoded later, on first reading.
 */
#include "models/ListingRecords.h"

#include "models/FieldTable.h"

namespace yumbora {

using namespace fields;

YUMBORA_DEFINE_RECORD(CuisineModel, integer("id", &CuisineModel::id, 1), text("image_url", &CuisineModel::image, 2),
                      text("cuisine_name", &CuisineModel::name, 3))

YUMBORA_DEFINE_RECORD(BannerModel, integer("id", &BannerModel::id, 1),
                      optionalText("restaurant_id", &BannerModel::restId, 2),
                      optionalText("banner_link", &BannerModel::bannerLink, 3),
                      optionalText("image_url", &BannerModel::imagURL, 4),
                      optionalText("banner_image", &BannerModel::bannerImage, 5))

YUMBORA_DEFINE_RECORD(RestaurantListModel, integer("id", &RestaurantListModel::id, 1),
                      list("cuisines", &RestaurantListModel::cuisiness, Nested::Pass, 2),
                      lazyList("restaurants", &RestaurantListModel::restaurants, Nested::Pass, 3),
                      integerList("favoriteRestaurants", &RestaurantListModel::favoriteRestaurants, 4),
                      list("banner_lists", &RestaurantListModel::bannerlists, Nested::Pass, 5))

bool CuisineModel::operator==(const CuisineModel& other) const {
  // The id alone does not make two cuisines equal, unlike the menu records: a changed name or
  // image makes them differ.
  return id == other.id && textEquals(name, other.name) && textEquals(image, other.image);
}

}  // namespace yumbora
