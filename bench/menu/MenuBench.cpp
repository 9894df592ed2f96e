// Preparing the showcase restaurant's menu (12 categories, 120 dishes) beside a 10-line basket: the whole
// preparation, the basket marks alone, and the offer cards alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "cart/CartManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "restaurant/ExploreMenuViewModel.h"

namespace {

using namespace yumbora;
using platform::foundation::Json;

// The decoded seed data that the benchmarks' models are filled from. It is built once and handed
// out as const, so a run changes only what its own model holds.
struct ShowcaseMenu {
  ExploreMenuViewModel::Categories categories;
  RestaurantDetailModel restaurant;
  OfferAllModel offers;
};

// The static's initialiser reads and parses the seed file on the first call only. Callers reach it
// through loadedModel, outside the timed work.
const ShowcaseMenu& showcaseMenu() {
  static const ShowcaseMenu menu = [] {
    std::ifstream file(YUMBORA_SHOWCASE_MENUS);
    std::stringstream text;
    text << file.rdbuf();
    auto seed = Json::parse(text.str());
    ShowcaseMenu built;
    std::map<std::int64_t, Json> categories;
    Json order = Json::array();
    // Each category is taken by value, so the added "menu" array leaves the seed as parsed. The
    // map is sorted by id for lookup, while `order` remembers the sequence in the seed.
    for (auto category : seed["category"])
      if (category["restaurant_id"] == 9001) {
        category["menu"] = Json::array();
        categories[category["id"].get<std::int64_t>()] = category;
        order.push_back(category["id"]);
      }
    // Needs the categories gathered above: a dish whose category is not among them belongs to
    // another restaurant and is dropped.
    for (const auto& item : seed["menu"])
      if (auto found = categories.find(item["category_id"].get<std::int64_t>()); found != categories.end())
        found->second["menu"].push_back(item);
    // Copied out only now that the dishes are in, since the array holds copies of the map's
    // entries.
    Json list = Json::array();
    for (const auto& id : order) list.push_back(categories[id.get<std::int64_t>()]);
    built.categories = decodeRecord<ExploreMenuViewModel::Categories>(list);
    built.restaurant = decodeRecord<RestaurantDetailModel>(seed["restaurant"][0]);
    auto offers = seed["offer_all"][0];
    offers["user_vouchers"] = Json::array();
    built.offers = decodeRecord<OfferAllModel>(offers);
    return built;
  }();
  return menu;
}

// Item ids run 90001, 90012, 90023 up to 90100, with quantities cycling 1, 2, 3; the line at i = 4
// is two of item 90045.
void fillBasket() {
  auto& lines = CartManager::shared().arrCartItem;
  lines.clear();
  for (std::int64_t i = 0; i < 10; ++i) {
    auto line = std::make_shared<UserCartModel>();
    line->itemId = 90001 + i * 11;
    line->itemQuauntity = 1 + i % 3;
    lines.push_back(line);
  }
}

std::shared_ptr<ExploreMenuViewModel> loadedModel() {
  const auto& menu = showcaseMenu();
  auto model = ExploreMenuViewModel::make();
  model->arrCategories = *copyCategories(menu.categories);
  model->arrSearchCategories = *copyCategories(menu.categories);
  model->restanrantData = menu.restaurant;
  model->offerData = menu.offers;
  return model;
}

// The library may enter a benchmark function several times while it settles the iteration count;
// the static makes the set-up happen once. The defaults get their temporary path before fillBasket
// first touches the cart.
void setUp() {
  static bool done = [] {
    platform::foundation::RunLoop::main().bindToCurrentThread();
    auto folder = std::filesystem::temp_directory_path() / "yumbora-bench-menu";
    std::filesystem::create_directories(folder);
    platform::foundation::UserDefaults::setStandardPath(folder / "defaults.sqlite");
    fillBasket();
    return true;
  }();
  (void)done;
}

void BM_PrepareMenu(benchmark::State& state) {
  setUp();
  for (auto _ : state) {
    // Each pass prepares a newly loaded model, whose loading is kept off the clock.
    state.PauseTiming();
    auto model = loadedModel();
    state.ResumeTiming();
    model->prepareMenu();
    benchmark::DoNotOptimize(model->arrCategories.get().size());
  }
}
BENCHMARK(BM_PrepareMenu)->Unit(benchmark::kMicrosecond);

void BM_SyncMenuWithCart(benchmark::State& state) {
  setUp();
  auto model = loadedModel();
  // Preparation happens once, untimed; all passes then mark the same model.
  model->prepareMenu();
  for (auto _ : state) model->syncMenuWithCart();
}
BENCHMARK(BM_SyncMenuWithCart)->Unit(benchmark::kMicrosecond);

void BM_BuildOfferCards(benchmark::State& state) {
  setUp();
  auto model = loadedModel();
  model->prepareMenu();
  for (auto _ : state) {
    // Emptied so that each pass builds from no cards; this small reset is timed too.
    model->arrOfers = {};
    model->buildOfferCards();
    benchmark::DoNotOptimize(model->arrOfers.get().size());
  }
}
BENCHMARK(BM_BuildOfferCards)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
