/*
 * Drives the add-ons view model against the fixture's menu service and by hand. The tests that
 * fetch go through loaded, which starts a request, runs the loop until the completion is called
 * and hands back the model for its values to be read. The last test fills in the variants itself,
 * because choosing one needs no request.
 */
#include "MenuServiceFixture.h"
#include "restaurant/AddonsViewModel.h"

namespace yumbora::testing {
namespace addons_view_model_test {

constexpr std::int64_t kTikkaBurger = 90091;  // one variant: Sauce (0 to 2) and Sides (1)
constexpr std::int64_t kKulfi = 90102;        // three sizes

class AddonsViewModelTest : public MenuServiceTest {
protected:
  // inProgress is read before the loop runs, so it has to rise within fetchMenuDetails itself and
  // be down again by the time the completion has been seen.
  std::shared_ptr<AddonsViewModel> loaded(std::int64_t item) {
    auto model = AddonsViewModel::make();
    bool done = false;
    model->fetchMenuDetails(item, [&done] { done = true; });
    EXPECT_TRUE(model->inProgress.get());
    EXPECT_TRUE(runUntil([&] { return done; }));
    EXPECT_FALSE(model->inProgress.get());
    return model;
  }
};

TEST_F(AddonsViewModelTest, LoadingOffersTheVariantsInOrderWithTheFirstChosen) {
  auto kulfi = loaded(kKulfi);
  ASSERT_EQ(kulfi->arrVairants.get().size(), 3u);
  EXPECT_EQ(kulfi->arrVairants.get()[0]->name, "Small");
  EXPECT_EQ(kulfi->arrVairants.get()[2]->name, "Large");
  // This compares pointers: the chosen variant is the listed object itself, so marks made on one
  // show on the other.
  EXPECT_EQ(kulfi->selectedVaraint.get(), kulfi->arrVairants.get()[0]);
  EXPECT_FALSE(kulfi->showError.get());

  auto burger = loaded(kTikkaBurger);
  ASSERT_EQ(burger->selectedVaraint.get()->arrMainAddOns.size(), 2u);
  EXPECT_EQ(burger->selectedVaraint.get()->arrMainAddOns[0]->name, "Sauce");
}

TEST_F(AddonsViewModelTest, AFailedLoadKeepsTheVariantsAndStillCompletes) {
  auto model = loaded(kKulfi);
  auto before = model->arrVairants.get();
  bool done = false;
  // The model has already loaded a dish, so there are variants to lose when item 0 fails.
  model->fetchMenuDetails(0, [&done] { done = true; });
  ASSERT_TRUE(runUntil([&] { return done; }));
  EXPECT_TRUE(model->showError.get());
  EXPECT_EQ(model->erroMessage.get(), "We could not find that dish.");
  EXPECT_EQ(model->arrVairants.get(), before);
}

TEST_F(AddonsViewModelTest, AnItemWithoutVariantsSelectsAFreshEmptyOne) {
  // A missing list and an empty one must end alike, with a variant of id 0 rather than a null
  // pointer.
  for (const char* body : {R"({"id": 5, "menu_name": "Bare"})", R"({"id": 5, "variants": []})"}) {
    script("menu/5", 200, body);
    auto model = loaded(5);
    EXPECT_TRUE(model->arrVairants.get().empty()) << body;
    ASSERT_TRUE(model->selectedVaraint.get());
    EXPECT_EQ(model->selectedVaraint.get()->id, 0);
    EXPECT_FALSE(model->showError.get());
  }
}

TEST_F(AddonsViewModelTest, ChoosingAVariantClearsOnlyItsOwnMarks) {
  auto group = [](std::int64_t id) {
    auto g = std::make_shared<AddOnModel>();
    g->id = id;
    g->isSelected = 1;
    auto option = std::make_shared<SubAddOnModel>();
    option->isSelected = 1;
    g->arrSubAdons = {option};
    g->arrSelectedSubAdons = {option};
    return g;
  };
  auto a = std::make_shared<VaraintModel>();
  a->arrMainAddOns = {group(1)};
  auto b = std::make_shared<VaraintModel>();
  b->arrMainAddOns = {group(2)};
  auto model = AddonsViewModel::make();
  model->arrVairants = {a, b};
  // Clearing happens to the variant being chosen, not to the one being left, so a stays marked
  // until its own turn below.
  model->selectVariant(b);
  EXPECT_EQ(model->selectedVaraint.get(), b);
  EXPECT_EQ(b->arrMainAddOns[0]->isSelected, 0);
  EXPECT_EQ(b->arrMainAddOns[0]->arrSubAdons[0]->isSelected, 0);
  EXPECT_EQ(b->arrMainAddOns[0]->arrSelectedSubAdons.size(), 1u) << "the picked list is left alone";
  EXPECT_EQ(a->arrMainAddOns[0]->isSelected, 1) << "the variant left keeps its marks";
  model->selectVariant(a);
  EXPECT_EQ(a->arrMainAddOns[0]->arrSubAdons[0]->isSelected, 0);
}

}  // namespace addons_view_model_test
}  // namespace yumbora::testing
