// Help topics, FAQs and the road distance to a restaurant.
#include "account/ProfileViewModelsRequests.h"
#include "network/AppConstants.h"
#include "network/StoredValues.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Number.h"
#include "platform/maps/Directions.h"

namespace yumbora {

using platform::foundation::Json;

namespace {

// Both texts read as numbers, together a position on the earth.
std::optional<platform::maps::LocationCoordinate> routeEndFromTexts(const std::string& latitude,
                                                                    const std::string& longitude) {
  auto lat = platform::foundation::parseDouble(latitude);
  auto lng = platform::foundation::parseDouble(longitude);
  if (!lat || !lng) return std::nullopt;
  platform::maps::LocationCoordinate coordinate{*lat, *lng};
  if (!coordinate.isValid()) return std::nullopt;
  return coordinate;
}

}  // namespace

void ProfileViewModels::fetchAccountHelp() {
  inProgress = true;
  send<std::vector<std::shared_ptr<HelpModel>>>(
      AppConstants::apiBase() + "account-help/", HTTPMethod::GET, Json{{"nopaginate", "1"}}, {},
      [](ProfileViewModels& self, Reply<std::vector<std::shared_ptr<HelpModel>>> reply) {
        if (reply.record)
          self.arrHelp = std::move(*reply.record);
        else
          self.showFailure(reply.message);
        self.inProgress = false;
      });
}

void ProfileViewModels::fetchFAQs() {
  // The endpoint carries its own fixed query; the request routine adds a second "?" and these parameters
  // after it, and the service reads the address that way.
  Json parameters = Json::object();
  if (auto customerId = StoredValues::customerId()) parameters["user_id"] = *customerId;
  parameters["nopaginate"] = "1";
  parameters["status"] = "1";
  inProgress = true;
  send<FQAModel>(AppConstants::publicApiBase() + "faqs/home?disabled=0&page=yumbora&nopaginate=1", HTTPMethod::GET,
                 std::move(parameters), {}, [](ProfileViewModels& self, Reply<FQAModel> reply) {
                   self.inProgress = false;
                   if (reply.record)
                     self.arrQuestionData = std::move(reply.record->data);
                   else
                     self.showFailure(reply.message);
                 });
}

void ProfileViewModels::fetchRouteDistance(const RestaurantDetailModel& restaurant) {
  std::optional<platform::maps::LocationCoordinate> source;
  if (auto current = StoredValues::currentAddress()) source = routeEndFromTexts(current->latitude, current->longitude);
  auto destination = routeEndFromTexts(restaurant.latitude, restaurant.longlitude);
  // A distance from or to a place that is not known would be a made-up number.
  if (!source || !destination) return;
  platform::maps::Directions({source, destination})
      .calculate([weak = weak_from_this()](std::optional<platform::maps::DirectionsResponse> response,
                                           std::optional<platform::maps::DirectionsError>) {
        if (!response || response->routes.empty()) return;
        const double metres = response->routes.front().distance;
        platform::foundation::DispatchQueue::main().async([weak, metres] {
          if (auto self = weak.lock()) self->distance = platform::foundation::format("%.2f", metres * kMetresToMiles);
        });
      });
}

}  // namespace yumbora
