#pragma once

#include "service/DataLock.h"
#include "service/Store.h"

namespace httplib {
class Server;
}

namespace standin {

// The geocoding service beside the ordering service, answering plain JSON from the postcode table:
//   GET /geocoding/v1/reverse?latitude=LAT&longitude=LON
//       -> {"placemarks": [{"name", "thoroughfare", "locality", "postal_code", "country", "latitude",
//          "longitude"}]}, the postcode nearest to the position within kGeocodeMiles; an empty list when none
//          is that near; 400 for a position that is not two numbers in range.
inline constexpr double kGeocodeMiles = 1.0;
void installGeocodingService(httplib::Server& server, Store& store, DataLock& dataLock);

}  // namespace standin
