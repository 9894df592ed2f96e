/*
 * Checks how a rating is split over five stars and when a tap may change it. The expected
 * fractions are compared twice, with the pure function and with the drawn width of the fill in
 * each star, so the calculation and the layout cannot drift apart. The star's own frame is taken
 * two levels above its fill rectangle; a change in that nesting breaks the lookups here.
 */
#include "ui/StarsRatingView.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/ui/UiTestSupport.h"

namespace yumbora {
namespace stars_rating_view_test {

using namespace platform::ui;
using testing_support::Window;

// fractions needs five entries, one for each star from the left, because the test indexes it from
// 0 to 4.
struct FillCase {
  double rating;
  std::vector<double> fractions;
};

TEST(StarsRatingView, FillFractions) {
  // Ratings outside 0 to 5 are clamped: -2 fills nothing and 7.5 fills all five. Some fractions
  // are written as differences because 3.4 - 3 in binary floating point is not exactly 0.4.
  const std::vector<FillCase> cases = {
      {0, {0, 0, 0, 0, 0}},           {-2, {0, 0, 0, 0, 0}},      {5, {1, 1, 1, 1, 1}},
      {7.5, {1, 1, 1, 1, 1}},         {3.5, {1, 1, 1, 0.5, 0}},   {3.4, {1, 1, 1, 3.4 - 3, 0}},
      {4.99, {1, 1, 1, 1, 4.99 - 4}}, {0.25, {0.25, 0, 0, 0, 0}}, {1, {1, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    auto value = std::make_shared<double>(c.rating);
    Window w;
    w.show(StarsRatingView(Binding<double>([value] { return *value; }, [value](double v) { *value = v; }), false,
                           namedColor("MainColor")));
    const auto fills = w.host.findAllType("Rectangle");
    ASSERT_EQ(fills.size(), 5u) << c.rating;
    for (int i = 0; i < 5; ++i) {
      EXPECT_DOUBLE_EQ(StarsRatingView::fillFraction(i, c.rating), c.fractions[i]) << c.rating << " star " << i;
      const Rect star = fills[i]->parent()->parent()->frame();
      // For 3.5 the star with index 3 has the fraction 0.5, so its fill is 5 of the star's 10
      // points wide.
      EXPECT_NEAR(fills[i]->frame().width(), star.width() * c.fractions[i], 1e-9) << c.rating << " star " << i;
      EXPECT_EQ(fills[i]->frame().minX(), star.minX()) << "filled from the leading edge";
    }
  }
}

TEST(StarsRatingView, StarsAreTenPointSymbolsOnePointApart) {
  Window w;
  w.show(StarsRatingView(Binding<double>::constant(2), false, namedColor("MainColor")));
  const auto fills = w.host.findAllType("Rectangle");
  ASSERT_EQ(fills.size(), 5u);
  const Rect first = fills[0]->parent()->parent()->frame();
  const Rect second = fills[1]->parent()->parent()->frame();
  EXPECT_NEAR(first.width(), 10, 1e-9);
  EXPECT_NEAR(second.minX() - first.maxX(), 1, 1e-9);
}

TEST(StarsRatingView, TapsSetWholeStarsOnlyWhenEditable) {
  struct Case {
    bool editable;
    double start;
    int star;
    double after;
  };
  // A tap sets the index plus one: star 0 turns 3.5 into 1, and star 4 turns 0 into 5. Tapping the
  // star that matches the rating leaves it at 3 and does not clear it.
  for (const auto& c :
       {Case{true, 3.5, 0, 1}, Case{true, 0, 4, 5}, Case{true, 3, 2, 3}, Case{false, 2, 4, 2}, Case{false, 2, 0, 2}}) {
    auto value = std::make_shared<double>(c.start);
    Window w;
    w.show(StarsRatingView(Binding<double>([value] { return *value; }, [value](double v) { *value = v; }), c.editable,
                           namedColor("MainColor")));
    const auto fills = w.host.findAllType("Rectangle");
    ASSERT_EQ(fills.size(), 5u);
    // Aims at the centre of the star and not of the fill, which has no width when the star is
    // empty.
    w.host.tap(fills[c.star]->parent()->parent()->frame().center());
    EXPECT_EQ(*value, c.after) << c.editable << " star " << c.star;
  }
}

}  // namespace stars_rating_view_test
}  // namespace yumbora
