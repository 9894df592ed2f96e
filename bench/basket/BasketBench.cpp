// The basket engine on a 50-line basket with add-ons and surcharges: one recalculation (counts, subtotal,
// fees, tip, charity and every bill row) and one build of the order's parameters (with the percent-encoded
// "carts" text); and one dish added to a basket of 5, 50 and 500 lines, stored as every change is. Reported
// as the time per call. Goal for the add: under 1 ms at 50 lines.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "cart/CartManager.h"
#include "network/StoredValues.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

namespace {

yumbora::RestaurantMenuModel benchDish(std::int64_t id) {
  yumbora::RestaurantMenuModel item;
  item.id = id;
  item.menuName = "Dish with a longer name " + std::to_string(id);
  auto variant = std::make_shared<yumbora::VaraintModel>();
  variant->price = 4.5 + static_cast<double>(id % 50) * 0.1;
  item.arrVariant.push_back(variant);
  item.addonPrice = 0.8;
  item.formatedAddon = "Large,Extra cheese,Chilli Free,Garlic dip";
  return item;
}

struct BenchBasket {
  std::filesystem::path folder;
  std::unique_ptr<yumbora::CartManager> cart;
  yumbora::RestaurantDetailModel restaurant;

  explicit BenchBasket(int lines = 50) {
    std::random_device random;
    folder = std::filesystem::temp_directory_path() / ("yumbora-basket-bench-" + std::to_string(random()));
    std::filesystem::create_directories(folder);
    platform::foundation::RunLoop::main().bindToCurrentThread();
    platform::foundation::UserDefaults::setStandardPath(folder / "defaults.sqlite");
    yumbora::SiteSettingsModel settings;
    settings.charityAmount = 0.5;
    settings.charityMessage = "Food bank";
    yumbora::StoredValues::setSiteSettings(settings);
    cart = yumbora::CartManager::makeForTesting();
    restaurant.id = 1;
    restaurant.restaurantTax = 5;
    restaurant.serviceChargeDelivery = 1;
    restaurant.serviceCharge = 10;
    for (int i = 0; i < 3; ++i) {
      auto surcharge = std::make_shared<yumbora::SurchargeModel>();
      surcharge->id = i;
      surcharge->surchargeName = "Surcharge " + std::to_string(i);
      surcharge->surchargeAmount = 0.25;
      restaurant.surcharges.push_back(surcharge);
    }
    for (int line = 0; line < lines; ++line) {
      auto item = benchDish(line + 1);
      cart->addToCart(item, restaurant, true);
    }
    cart->tipAmount = yumbora::TipAmount::Amount2;
    cart->isCharityApplied = true;
    cart->selectedPaymentMethod = "Stripe";
    cart->address = std::make_shared<yumbora::AddressModel>();
    cart->address->deliveryCharge = 2.5;
  }
  ~BenchBasket() {
    cart.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
};

BenchBasket& basket() {
  static BenchBasket shared;
  return shared;
}

void BM_RecalculateFiftyLineBasket(benchmark::State& state) {
  auto& cart = *basket().cart;
  for (auto _ : state) {
    cart.recalculateCart();
    benchmark::DoNotOptimize(cart.grandTotalWithCharity);
  }
}
BENCHMARK(BM_RecalculateFiftyLineBasket)->Unit(benchmark::kMicrosecond);

void BM_BuildOrderParametersFiftyLines(benchmark::State& state) {
  auto& cart = *basket().cart;
  cart.recalculateCart();
  for (auto _ : state) {
    auto parameters = cart.buildOrderParameters(true);
    benchmark::DoNotOptimize(parameters);
  }
}
BENCHMARK(BM_BuildOrderParametersFiftyLines)->Unit(benchmark::kMicrosecond);

// One dish added as a line of its own to a basket of `range(0)` lines; the line is taken off again outside
// the timed part, so every add meets the same basket.
void BM_AddToCart(benchmark::State& state) {
  BenchBasket sized(static_cast<int>(state.range(0)));
  auto& cart = *sized.cart;
  for (auto _ : state) {
    auto item = benchDish(100000);
    cart.addToCart(item, sized.restaurant, true);
    state.PauseTiming();
    cart.removeCartItem(cart.arrCartItem.size() - 1);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AddToCart)->Arg(5)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
