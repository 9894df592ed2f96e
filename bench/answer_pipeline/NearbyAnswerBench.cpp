// The whole road of the nearby answer for 40 restaurants of the demo town: the body as the service sends it is
// restored (unscrambled, Base64, AES), parsed and decoded into its records; and the same answer as the app
// handles it, through the client's answer handler with its log lines. Beside them, the parse of the same
// JSON bytes by our parser and by simdjson, so the share of parsing and the ratio to a fast parser show.
// Goal for the app's handling: under 2 ms. Beside them, the same answer sealed by the stand-in, as it sends it.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "config/BuildConfig.h"
#include "models/ListingRecords.h"
#include "network/APIManager.h"
#include "network/AnswerFillerRuns.h"
#include "network/AnswerRestoration.h"
#include "network/EasyAES.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/Log.h"
#include "platform/security/Base64.h"
#include "service/AnswerWriter.h"

#include <simdjson.h>

namespace nearby_answer_bench {

using platform::foundation::Json;

constexpr std::size_t kNearbyRestaurants = 40;

Json seedFile(const std::string& name) {
  std::ifstream file(std::string(YUMBORA_SEED_DIR) + "/" + name);
  std::stringstream text;
  text << file.rdbuf();
  return Json::parse(text.str());
}

struct NearbyAnswer {
  std::string json;
  platform::security::Bytes body;  // what the service sends
};

const NearbyAnswer& nearbyAnswer() {
  static const NearbyAnswer answer = [] {
    Json restaurants = Json::array();
    for (auto restaurant : seedFile("restaurant.json")) {
      if (restaurants.size() == kNearbyRestaurants) break;
      restaurant["distance"] = 1.25;
      restaurants.push_back(std::move(restaurant));
    }
    NearbyAnswer made;
    made.json = Json{{"id", 0},
                     {"cuisines", seedFile("cuisine.json")},
                     {"restaurants", restaurants},
                     {"favoriteRestaurants", Json::array({1, 15})},
                     {"banner_lists", seedFile("banner.json")}}
                    .dump();
    yumbora::EasyAES aes(yumbora::config::answerKey(), 256, yumbora::config::answerIV());
    std::string scrambled =
        yumbora::scrambleAnswerText(*aes.encrypt(made.json), std::string(yumbora::answerFillerCharacterCount(), 'Q'));
    made.body = platform::security::toBytes(scrambled);
    return made;
  }();
  return answer;
}

void NearbyAnswerRoad(benchmark::State& state) {
  const NearbyAnswer& answer = nearbyAnswer();
  for (auto _ : state) {
    auto restored = yumbora::restoreAnswerBody(answer.body);
    auto parsed = platform::foundation::parseJson(platform::security::toText(restored), {.allowFragments = false});
    if (!parsed) {
      state.SkipWithError("the answer did not parse");
      break;
    }
    auto record = yumbora::decodeRecord<yumbora::RestaurantListModel>(*parsed.value);
    if (record.restaurants.size() != kNearbyRestaurants) state.SkipWithError("not every restaurant decoded");
    benchmark::DoNotOptimize(record);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * answer.body.size()));
}

// The client's own handler, as a nearby request's answer arrives: logs, restoration, parse and decode, up to
// the completion. The log lines go nowhere.
void NearbyAnswerAsTheAppHandlesIt(benchmark::State& state) {
  const NearbyAnswer& answer = nearbyAnswer();
  platform::foundation::setLogSink([](std::string_view) {});
  const Json parameters = {{"latitude", "51.5"}, {"longitude", "-0.1"}, {"customer_id", 1}};
  const std::string url = "http://127.0.0.1:1/api/restaurants/nearby";
  auto request = std::make_shared<std::optional<platform::net::URLRequest>>(platform::net::URLRequest(url));
  const platform::net::HTTPURLResponse response(url, 200, {});
  for (auto _ : state) {
    std::size_t decoded = 0;
    yumbora::APIManager::responseHandler<yumbora::RestaurantListModel>(
        answer.body, response, std::nullopt, parameters, request,
        [&decoded](std::string, std::optional<yumbora::RestaurantListModel> record, std::optional<Json>) {
          decoded = record ? record->restaurants.size() : 0;
        },
        false);
    if (decoded != kNearbyRestaurants) {
      state.SkipWithError("not every restaurant decoded");
      break;
    }
  }
  platform::foundation::setLogSink({});
}

void NearbyAnswerParseOnly(benchmark::State& state) {
  const NearbyAnswer& answer = nearbyAnswer();
  for (auto _ : state)
    benchmark::DoNotOptimize(platform::foundation::parseJson(answer.json, {.allowFragments = false}));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * answer.json.size()));
}

void NearbyAnswerDecodeOnly(benchmark::State& state) {
  const auto parsed = *platform::foundation::parseJson(nearbyAnswer().json, {.allowFragments = false}).value;
  for (auto _ : state) benchmark::DoNotOptimize(yumbora::decodeRecord<yumbora::RestaurantListModel>(parsed));
}

void NearbyAnswerSimdjsonParse(benchmark::State& state) {
  const NearbyAnswer& answer = nearbyAnswer();
  simdjson::dom::parser parser;
  const simdjson::padded_string padded(answer.json);
  for (auto _ : state) {
    auto document = parser.parse(padded);
    if (document.error()) {
      state.SkipWithError("simdjson refused the answer");
      break;
    }
    benchmark::DoNotOptimize(document.value_unsafe());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * answer.json.size()));
}
// The stand-in's side of the same answer, as it seals every nearby answer it builds (AES, Base64 and the
// filler runs) before sending it.
void NearbyAnswerSealedByTheStandIn(benchmark::State& state) {
  const NearbyAnswer& answer = nearbyAnswer();
  for (auto _ : state) benchmark::DoNotOptimize(standin::AnswerWriter::sealed(answer.json));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * answer.json.size()));
}
BENCHMARK(NearbyAnswerSimdjsonParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(NearbyAnswerSealedByTheStandIn)->Unit(benchmark::kMicrosecond);

BENCHMARK(NearbyAnswerRoad)->Unit(benchmark::kMicrosecond);
BENCHMARK(NearbyAnswerAsTheAppHandlesIt)->Unit(benchmark::kMicrosecond);
BENCHMARK(NearbyAnswerParseOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(NearbyAnswerDecodeOnly)->Unit(benchmark::kMicrosecond);

}  // namespace nearby_answer_bench
