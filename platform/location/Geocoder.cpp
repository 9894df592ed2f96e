/*
 * Looks up the places at a coordinate with one HTTP request and turns the JSON answer into
 * placemarks or an error. reverseGeocodeLocation() builds the address from root(), starts a data
 * task, and the task's handler passes a 200 answer's body to readPlacemarks(). Each outcome goes
 * through the same finish lambda, which posts the completion to the main queue. The geocoder and
 * the handler share a Request holding just a done flag, so the handler needs no pointer back to
 * the geocoder.
 */
#include "platform/location/Geocoder.h"

#include <atomic>
#include <charconv>
#include <mutex>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Json.h"
#include "platform/net/JsonBody.h"
#include "platform/net/ServiceRoot.h"

namespace platform::location {

using platform::foundation::DispatchQueue;
using platform::foundation::Json;

namespace {

std::mutex rootMutex;
std::string& configuredRoot() {
  static std::string root;
  return root;
}

// Without a precision, to_chars gives the shortest text that reads back as the same double, with a
// point whatever the locale: 52.5 becomes "52.5". The buffer is larger than any double needs in
// this form.
std::string shortestNumber(double value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// A field that is missing, null or not text reads as nothing, so it leaves a gap in the placemark
// instead of rejecting it.
std::optional<std::string> placemarkText(const Json& json, const char* key) {
  auto found = json.find(key);
  if (found == json.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

constexpr platform::net::TimeInterval kGeocodeTimeout = 30;

}  // namespace

// The flag is atomic so that the handler may set it on another thread than the one asking
// isGeocoding().
struct Geocoder::Request {
  std::atomic<bool> done{false};
};

std::string Geocoder::root() {
  std::lock_guard lock(rootMutex);
  // The lock is still held during serviceRoot(), and the mutex is not recursive, so that call must
  // not come back to root() or setRoot().
  return configuredRoot().empty() ? platform::net::serviceRoot() : configuredRoot();
}

void Geocoder::setRoot(std::string root) {
  std::lock_guard lock(rootMutex);
  configuredRoot() = std::move(root);
}

Geocoder::Geocoder() = default;

Geocoder::~Geocoder() = default;

bool Geocoder::isGeocoding() const { return running_ && !running_->done; }

std::optional<std::vector<Placemark>> Geocoder::readPlacemarks(const std::string& body) {
  // With exceptions turned off, malformed text gives a discarded value, which fails the
  // is_object() test below.
  auto json = Json::parse(body, nullptr, false);
  if (!json.is_object() || !json.contains("placemarks") || !json["placemarks"].is_array()) return std::nullopt;
  std::vector<Placemark> placemarks;
  for (const auto& entry : json["placemarks"]) {
    // One entry that is not an object rejects the whole answer, while an empty array is a valid
    // answer with no placemarks.
    if (!entry.is_object()) return std::nullopt;
    Placemark placemark;
    placemark.name = placemarkText(entry, "name");
    placemark.subThoroughfare = placemarkText(entry, "sub_thoroughfare");
    placemark.thoroughfare = placemarkText(entry, "thoroughfare");
    placemark.locality = placemarkText(entry, "locality");
    placemark.postalCode = placemarkText(entry, "postal_code");
    placemark.country = placemarkText(entry, "country");
    // A location is set only when both numbers are present; half a coordinate leaves it empty.
    if (entry.contains("latitude") && entry["latitude"].is_number() && entry.contains("longitude") &&
        entry["longitude"].is_number())
      placemark.location = Location{{entry["latitude"].get<double>(), entry["longitude"].get<double>()}};
    placemarks.push_back(std::move(placemark));
  }
  return placemarks;
}

void Geocoder::reverseGeocodeLocation(const Location& location, Completion completion) {
  auto finish = [completion](std::optional<std::vector<Placemark>> placemarks, std::optional<LocationError> error) {
    DispatchQueue::main().async([completion, placemarks = std::move(placemarks), error = std::move(error)] {
      if (completion) completion(placemarks, error);
    });
  };
  // The refusal leaves running_ alone, so the request under way keeps its own flag.
  if (isGeocoding()) {
    finish(std::nullopt, LocationError{LocationError::Code::network, "A geocoding request is already running."});
    return;
  }
  platform::net::URLRequest request(
      root() + "/geocoding/v1/reverse?latitude=" + shortestNumber(location.coordinate.latitude) +
          "&longitude=" + shortestNumber(location.coordinate.longitude),
      platform::net::CachePolicy::reloadIgnoringLocalCacheData, kGeocodeTimeout);
  running_ = std::make_shared<Request>();
  // The answer completes even when the geocoder is gone by then.
  auto task = platform::net::URLSession::shared().dataTask(std::move(request), [finish, running = running_](
                                                                                   std::optional<platform::net::Bytes>
                                                                                       body,
                                                                                   std::optional<
                                                                                       platform::net::HTTPURLResponse>
                                                                                       response,
                                                                                   std::optional<
                                                                                       platform::net::URLError>
                                                                                       error) {
    // Set before any finish() call, so a completion can start the next request on the same
    // geocoder without being refused as busy.
    running->done = true;
    if (error || !response) {
      finish(std::nullopt,
             LocationError{LocationError::Code::network,
                           error ? error->localizedDescription() : "The geocoding service did not answer."});
      return;
    }
    if (response->statusCode() != 200) {
      finish(std::nullopt, LocationError{LocationError::Code::network, "The geocoding service refused the request."});
      return;
    }
    // A missing body becomes empty text, which does not parse and so ends as an unreadable answer.
    auto placemarks = readPlacemarks(body ? std::string(body->begin(), body->end()) : std::string());
    if (!placemarks) {
      finish(std::nullopt,
             LocationError{LocationError::Code::network, "The geocoding service's answer could not be read."});
      return;
    }
    if (placemarks->empty()) {
      finish(std::nullopt,
             LocationError{LocationError::Code::geocodeFoundNoResult, "No place was found for this location."});
      return;
    }
    finish(std::move(placemarks), std::nullopt);
  });
  task->resume();
}

}  // namespace platform::location
