#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "service/Answer.h"
#include "service/Store.h"

namespace standin {

// The nearby read's answer as JSON text. Each restaurant's text (its links resolved) is written once for each
// state of the stored restaurants, cuisines and banners; a request then only measures the distances, orders
// the restaurants and puts its own "distance" and "is_favourite" into their places, rather than copying and
// writing out every record. The text is the one the records themselves would give, member for member.
class NearbyListing {
public:
  struct Request {
    double latitude = 0;
    double longitude = 0;
    std::int64_t cuisine = 0;  // 0: any
    double withinMiles = 0;
    const std::vector<std::int64_t>* favourites = nullptr;
  };

  // {"id":0,"cuisines":[..],"restaurants":[..],"favoriteRestaurants":[..],"banner_lists":[..]}: the restaurants
  // within reach that serve the cuisine, nearest first (those as far keep the order of their ids).
  std::string answer(Store& store, const std::string& baseUrl, const Request& request);

private:
  struct Restaurant {
    std::int64_t id = 0;
    double latitude = 0;
    double longitude = 0;
    std::vector<std::int64_t> cuisines;
    // The record's text without the values of "distance" and "is_favourite", and where they go in it.
    std::string text;
    std::size_t distanceAt = 0;
    std::size_t favouriteAt = 0;
  };

  struct Built {
    std::shared_ptr<const std::vector<Json>> restaurantRecords, cuisineRecords, bannerRecords;
    std::string baseUrl;
    std::vector<Restaurant> restaurants;  // those with a position, by id
    std::string cuisines;                 // the list's text
    std::string banners;

    bool madeFrom(const std::shared_ptr<const std::vector<Json>>& restaurantsNow,
                  const std::shared_ptr<const std::vector<Json>>& cuisinesNow,
                  const std::shared_ptr<const std::vector<Json>>& bannersNow, const std::string& baseUrlNow) const {
      return restaurantRecords == restaurantsNow && cuisineRecords == cuisinesNow && bannerRecords == bannersNow &&
             baseUrl == baseUrlNow;
    }
  };

  std::shared_ptr<const Built> current(Store& store, const std::string& baseUrl);
  static std::shared_ptr<const Built> build(std::shared_ptr<const std::vector<Json>> restaurants,
                                            std::shared_ptr<const std::vector<Json>> cuisines,
                                            std::shared_ptr<const std::vector<Json>> banners,
                                            const std::string& baseUrl);

  std::mutex mutex_;
  std::shared_ptr<const Built> built_;
};

}  // namespace standin
