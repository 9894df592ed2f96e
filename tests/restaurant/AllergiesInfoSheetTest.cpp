/*
 * Checks how a phone text becomes a number to dial: digits and plus signs stay in their order and
 * everything else is dropped, so "0113; rm -rf /" gives "0113" and "call us" gives an empty text.
 */
#include <gtest/gtest.h>

#include "restaurant/AllergiesInfoSheetView.h"

namespace yumbora::testing {
namespace allergies_info_sheet_test {

TEST(AllergiesInfoSheetTest, OnlyDigitsAndPlusAreDialled) {
  struct Case {
    const char* phone;
    const char* dialled;
  };
  for (const auto& c : std::vector<Case>{{"+44 113 496 9001", "+441134969001"},
                                         {"0113 496 0101", "01134960101"},
                                         {"0113; rm -rf /", "0113"},
                                         {"call us", ""},
                                         {"", ""}})
    EXPECT_EQ(dialableNumber(c.phone), c.dialled) << c.phone;
}

}  // namespace allergies_info_sheet_test
}  // namespace yumbora::testing
