// The cost of turning a service answer body into parsed JSON: unscrambling,
// Base64 and AES-256 decryption and parsing, beside the AES decryption and the
// Base64 decoding alone and simdjson's parse of the same JSON text. Goal: the whole restore and
// parse of the 1 MB answer within 3 times simdjson's parse. Then the same body from bytes to records as the
// app handles it (the client's answer handler, its log lines going nowhere); goal: within 5 times
// simdjson's parse. The restaurants are decoded as they are read, so the cost of reading every one once
// (home's first look at them) shows beside it, alone and together with the handling.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "config/BuildConfig.h"
#include "models/ListingRecords.h"
#include "network/APIManager.h"
#include "network/AnswerFillerRuns.h"
#include "network/AnswerRestoration.h"
#include "network/EasyAES.h"
#include "platform/foundation/JsonDocument.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/Log.h"
#include "platform/security/Aes.h"
#include "platform/security/Base64.h"

#include <simdjson.h>

namespace {

using platform::foundation::Json;

// A restaurant list of about `size` bytes of JSON text.
std::string answerJson(std::size_t size) {
  Json restaurants = Json::array();
  Json answer = {{"message", "Restaurants found"}, {"data", {{"restaurants", restaurants}}}};
  std::size_t length = 0;
  for (int id = 1; length < size; ++id) {
    Json restaurant = {{"id", id},
                       {"restaurant_name", "Restaurant number " + std::to_string(id)},
                       {"address", std::to_string(id) + " High Street, Testford"},
                       {"zipcode", "TE1 1ST"},
                       {"rating", 4.5},
                       {"is_open", true},
                       {"delivery_charge", "1.99"}};
    length += restaurant.dump().size() + 1;
    answer["data"]["restaurants"].push_back(std::move(restaurant));
  }
  return answer.dump();
}

struct Answer {
  std::string json;
  std::string base64;                // the cipher text as Base64, before the filler runs go in
  std::string body;                  // what the service sends
  platform::security::Bytes cipher;  // the same answer's raw cipher text
};

Answer makeAnswer(std::size_t size) {
  Answer answer;
  answer.json = answerJson(size);
  yumbora::EasyAES aes(yumbora::config::answerKey(), 256, yumbora::config::answerIV());
  answer.base64 = *aes.encrypt(answer.json);
  answer.cipher = *platform::security::Base64::decode(answer.base64);
  answer.body = yumbora::scrambleAnswerText(answer.base64, std::string(yumbora::answerFillerCharacterCount(), 'Q'));
  return answer;
}

const Answer& answerOf(std::size_t size) {
  static const Answer small = makeAnswer(10 * 1024);
  static const Answer large = makeAnswer(1024 * 1024);
  return size <= 10 * 1024 ? small : large;
}

void RestoreAndParse(benchmark::State& state) {
  const Answer& answer = answerOf(static_cast<std::size_t>(state.range(0)));
  const platform::security::Bytes body = platform::security::toBytes(answer.body);
  for (auto _ : state) {
    auto restored = yumbora::restoreAnswerBody(body);
    auto parsed = platform::foundation::parseJson(platform::security::toText(restored), {.allowFragments = false});
    if (!parsed) state.SkipWithError("the answer did not parse");
    benchmark::DoNotOptimize(parsed);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}

// The road of the large answers: the restored body read in place by the fast parser.
void RestoreAndFastParse(benchmark::State& state) {
  const Answer& answer = answerOf(static_cast<std::size_t>(state.range(0)));
  const platform::security::Bytes body = platform::security::toBytes(answer.body);
  platform::foundation::JsonDocument document;
  for (auto _ : state) {
    auto restored = yumbora::restoreAnswerBody(body);
    const std::string_view text(reinterpret_cast<const char*>(restored.data()), restored.size());
    if (!document.parse(text, restored.capacity())) state.SkipWithError("the answer did not parse");
    benchmark::DoNotOptimize(document.root());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}

// The same as the response handlers run it: the received body handed over to the restore, not copied (each
// round's copy is made outside the timing).
void RestoreHandedOverAndFastParse(benchmark::State& state) {
  const Answer& answer = answerOf(static_cast<std::size_t>(state.range(0)));
  platform::foundation::JsonDocument document;
  for (auto _ : state) {
    state.PauseTiming();
    platform::security::Bytes body = platform::security::toBytes(answer.body);
    state.ResumeTiming();
    auto restored = yumbora::restoreAnswerBody(std::move(body));
    const std::string_view text(reinterpret_cast<const char*>(restored.data()), restored.size());
    if (!document.parse(text, restored.capacity())) state.SkipWithError("the answer did not parse");
    benchmark::DoNotOptimize(document.root());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * answer.body.size()));
}

void RestoreOnly(benchmark::State& state) {
  const Answer& answer = answerOf(static_cast<std::size_t>(state.range(0)));
  const platform::security::Bytes body = platform::security::toBytes(answer.body);
  for (auto _ : state) benchmark::DoNotOptimize(yumbora::restoreAnswerBody(body));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}

void RawAesDecrypt(benchmark::State& state) {
  const Answer& answer = answerOf(static_cast<std::size_t>(state.range(0)));
  const auto key = platform::security::bytesOf(yumbora::config::answerKey()).first(32);
  const auto iv = platform::security::bytesOf(yumbora::config::answerIV()).first(16);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        platform::security::Aes::decrypt(key, iv, answer.cipher, platform::security::AesPadding::Pkcs7));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * answer.cipher.size()));
}

// OpenSSL's Base64 decoding of the cipher text alone: the part of the restore that is neither decryption nor
// the restore's own work.
void Base64Decode(benchmark::State& state) {
  const Answer& answer = answerOf(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(platform::security::Base64::decode(answer.base64));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * answer.base64.size()));
}

// The nearby answer's body handed to the client's own handler, its log lines going nowhere; `completion`
// gets the record.
template <class Completion>
void handleAnswer(platform::security::Bytes body, Completion completion) {
  static const Json parameters = {{"latitude", "51.5"}, {"longitude", "-0.1"}};
  static const std::string url = "http://127.0.0.1:1/api/restaurants/nearby";
  static const auto request =
      std::make_shared<std::optional<platform::net::URLRequest>>(platform::net::URLRequest(url));
  static const platform::net::HTTPURLResponse response(url, 200, {});
  yumbora::APIManager::responseHandler<yumbora::RestaurantListModel>(
      std::move(body), response, std::nullopt, parameters, request,
      [&completion](std::string, std::optional<yumbora::RestaurantListModel> record, std::optional<Json>) {
        completion(std::move(record));
      },
      true);
}

std::optional<yumbora::RestaurantListModel> handledAnswer(platform::security::Bytes body) {
  std::optional<yumbora::RestaurantListModel> handled;
  handleAnswer(std::move(body),
               [&handled](std::optional<yumbora::RestaurantListModel> record) { handled = std::move(record); });
  return handled;
}

// Reads every restaurant of the list once, as home does when it sorts and filters them.
std::int64_t readEveryRestaurant(const yumbora::RestaurantListModel& record) {
  std::int64_t ids = 0;
  for (const auto& restaurant : record.restaurants) ids += restaurant.id;
  return ids;
}

// Times each round's body handled through the client's own handler, with `complete` (a count of what the record
// held, none when nothing decoded) as its completion, which then lets the record go.
template <class Complete>
void timeHandledAnswers(benchmark::State& state, Complete complete) {
  const Answer& answer = answerOf(static_cast<std::size_t>(state.range(0)));
  platform::foundation::setLogSink([](std::string_view) {});
  std::int64_t counted = 0;
  for (auto _ : state) {
    state.PauseTiming();
    platform::security::Bytes body = platform::security::toBytes(answer.body);
    state.ResumeTiming();
    handleAnswer(std::move(body), [&counted, &complete](std::optional<yumbora::RestaurantListModel> record) {
      counted = record ? static_cast<std::int64_t>(complete(*record)) : 0;
    });
    if (counted == 0) {
      state.SkipWithError("no restaurant decoded");
      break;
    }
  }
  platform::foundation::setLogSink({});
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * answer.body.size()));
}

// The body as a nearby answer's arrives: restored, parsed and decoded into its restaurant records, up to the
// completion (which lets the record go), through the client's own handler.
void AnswerToRecordsAsTheAppHandlesIt(benchmark::State& state) {
  std::size_t restaurants = 0;
  timeHandledAnswers(state, [&restaurants](const yumbora::RestaurantListModel& record) {
    return restaurants = record.restaurants.size();
  });
  state.counters["restaurants"] = static_cast<double>(restaurants);
}

// Times `use` of each round's handled answer alone (the handling itself, and letting the answer go, are not
// timed).
template <class Use>
void timeUseOfHandledAnswers(benchmark::State& state, Use use) {
  const Answer& answer = answerOf(static_cast<std::size_t>(state.range(0)));
  platform::foundation::setLogSink([](std::string_view) {});
  for (auto _ : state) {
    state.PauseTiming();
    auto record = handledAnswer(platform::security::toBytes(answer.body));
    if (!record) {
      state.SkipWithError("the answer did not decode");
      break;
    }
    state.ResumeTiming();
    auto used = use(*record);
    state.PauseTiming();
    benchmark::DoNotOptimize(used);
    used = {};
    record.reset();
    state.ResumeTiming();
  }
  platform::foundation::setLogSink({});
}

// What reading every restaurant of the handled answer once costs on top (home's first read of them): the
// restaurants a list has not decoded at arrival are decoded here.
void EveryRestaurantReadOnce(benchmark::State& state) { timeUseOfHandledAnswers(state, readEveryRestaurant); }

// Home's own take of the restaurants when the answer arrives: all of them moved out of the answer into its
// list, those not read yet decoded straight into it.
void EveryRestaurantTakenAsHomeDoes(benchmark::State& state) {
  timeUseOfHandledAnswers(state, [](yumbora::RestaurantListModel& record) {
    return std::vector<yumbora::RestaurantDetailModel>(std::move(record.restaurants).toVector());
  });
}

// Both, as the first one is timed: the body to records, every restaurant read once in the completion, which
// then lets the record go.
void AnswerToRecordsAndEveryRestaurantRead(benchmark::State& state) {
  timeHandledAnswers(state, [](const yumbora::RestaurantListModel& record) { return readEveryRestaurant(record); });
}

void SimdjsonParse(benchmark::State& state) {
  const Answer& answer = answerOf(static_cast<std::size_t>(state.range(0)));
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
BENCHMARK(SimdjsonParse)->Arg(10 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMicrosecond);

BENCHMARK(RestoreAndParse)->Arg(10 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(RestoreAndFastParse)->Arg(10 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(RestoreHandedOverAndFastParse)->Arg(10 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(RestoreOnly)->Arg(10 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawAesDecrypt)->Arg(10 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(AnswerToRecordsAsTheAppHandlesIt)->Arg(10 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMicrosecond);
// Each round first handles an answer outside the timing, which costs far more than a read of a decoded list.
BENCHMARK(EveryRestaurantReadOnce)->Arg(10 * 1024)->Arg(1024 * 1024)->Iterations(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(EveryRestaurantTakenAsHomeDoes)
    ->Arg(10 * 1024)
    ->Arg(1024 * 1024)
    ->Iterations(100)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(AnswerToRecordsAndEveryRestaurantRead)->Arg(10 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(Base64Decode)->Arg(10 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
