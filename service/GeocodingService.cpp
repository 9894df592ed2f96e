/*
 * Installs one GET route that turns a position into the nearest postcode's address as JSON. The
 * handler checks both parameters, looks in the table under a shared lock, and answers 400 for a
 * bad position or 200 with a list of at most one placemark.
 */
#include "service/GeocodingService.h"

#include <httplib.h>

#include <cmath>
#include <cstdlib>
#include <mutex>
#include <shared_mutex>

#include "service/PostcodeTable.h"

namespace standin {

namespace {

// Gives nothing for a parameter that is missing, empty, over 32 characters, not wholly a number,
// or beyond `limit` on either side: with limit 90, "-90" passes, while "91" and "51.5N" do not.
std::optional<double> degreesParam(const httplib::Request& request, const char* name, double limit) {
  if (!request.has_param(name)) return std::nullopt;
  const std::string text = request.get_param_value(name);
  if (text.empty() || text.size() > 32) return std::nullopt;
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  if (*end != '\0' || !std::isfinite(value) || std::abs(value) > limit) return std::nullopt;
  return value;
}

void answerGeocodeJson(httplib::Response& response, int status, const Json& body) {
  response.status = status;
  response.set_content(body.dump(), "application/json");
}

}  // namespace

void installGeocodingService(httplib::Server& server, Store& store, DataLock& dataLock) {
  server.Get(
      "/geocoding/v1/reverse", [&store, &dataLock](const httplib::Request& request, httplib::Response& response) {
        auto latitude = degreesParam(request, "latitude", 90);
        auto longitude = degreesParam(request, "longitude", 180);
        if (!latitude || !longitude)
          return answerGeocodeJson(
              response, 400, Json{{"message", "A position needs a \"latitude\" and a \"longitude\" in degrees."}});
        std::optional<Json> postcode;
        {
          // Held just for the lookup; the answer is built and written after it is released.
          std::shared_lock lock(dataLock);
          postcode = PostcodeTable(store).nearest(*latitude, *longitude, kGeocodeMiles);
        }
        Json placemarks = Json::array();
        // The coordinates sent back are those asked for, not the postcode's own; a field the
        // record lacks becomes an empty text.
        if (postcode)
          placemarks.push_back(Json{{"name", postcode->value("street", "")},
                                    {"thoroughfare", postcode->value("street", "")},
                                    {"locality", postcode->value("post_town", "")},
                                    {"postal_code", postcode->value("post_code", "")},
                                    {"country", "United Kingdom"},
                                    {"latitude", *latitude},
                                    {"longitude", *longitude}});
        answerGeocodeJson(response, 200, Json{{"placemarks", placemarks}});
      });
}

}  // namespace standin
