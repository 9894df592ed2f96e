/*
 * Feeds JSON values to the four flexible decoders and compares each result with a table. A row
 * holds one value and the result due from the integer, string, double and float decoder, so the
 * differences between them can be read across. The parameterized test wraps the value in an object
 * under "field" and calls all four. Two separate tests cover key matching and the rounding of
 * float texts.
 */
#include "models/LenientDecoding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace yumbora {
namespace lenient_decoding_tests {

// One JSON member value, as text, and what each decoder makes of it.
struct LenientCase {
  const char* member;  // JSON text of the member's value; nullptr for an absent key
  // Number and text follow different rules: the number 12.9 is cut to 12, but the text "12.0"
  // gives nothing, since a text may hold only digits after an optional sign. Values past the
  // 64-bit range give nothing in either form.
  std::optional<std::int64_t> asInt;
  // A text comes back unchanged, so "+12" keeps its sign. A number is written anew: 42.0 and 4.2e1
  // both become "42".
  std::optional<std::string> asString;
  std::optional<double> asDouble;
  // Differs from the double in two ways: true and false give nothing, and so does 1e39, which a
  // double can hold but which exceeds the float maximum of about 3.4e38.
  std::optional<float> asFloat;
};

constexpr auto none = std::nullopt;

// Texts have to match as a whole: a space, a thousands comma or a currency sign leaves the three
// numeric results empty. Truncation goes toward zero, so -0.75 gives the integer 0.
const LenientCase kLenientCases[] = {
    // absent, null and kinds no decoder uses
    {nullptr, none, none, none, none},
    {"null", none, none, none, none},
    {"[]", none, none, none, none},
    {"[1]", none, none, none, none},
    {"{}", none, none, none, none},
    // integral numbers, however written
    {"42", 42, "42", 42.0, 42.0f},
    {"42.0", 42, "42", 42.0, 42.0f},
    {"4.2e1", 42, "42", 42.0, 42.0f},
    {"42.000", 42, "42", 42.0, 42.0f},
    {"-7", -7, "-7", -7.0, -7.0f},
    {"1e3", 1000, "1000", 1000.0, 1000.0f},
    {"9223372036854775807", std::numeric_limits<std::int64_t>::max(), "9223372036854775807", 9223372036854775807.0,
     9223372036854775807.0f},
    {"-9223372036854775808", std::numeric_limits<std::int64_t>::min(), "-9223372036854775808", -9223372036854775808.0,
     -9223372036854775808.0f},
    // beyond the integer range: no integer, exponent text
    {"9223372036854775808", none, "9.223372036854776e+18", 9223372036854775808.0, 9223372036854775808.0f},
    {"1e19", none, "1e+19", 1e19, 1e19f},
    {"1e20", none, "1e+20", 1e20, 1e20f},
    {"12345678901234567890123", none, "1.2345678901234568e+22", 1.2345678901234568e22, 1.2345678901234568e22f},
    // non-integral numbers: truncated, shortest exact text
    {"12.9", 12, "12.9", 12.9, 12.9f},
    {"-12.9", -12, "-12.9", -12.9, -12.9f},
    {"2.9", 2, "2.9", 2.9, 2.9f},
    {"0.5", 0, "0.5", 0.5, 0.5f},
    {"12.5", 12, "12.5", 12.5, 12.5f},
    {"-0.75", 0, "-0.75", -0.75, -0.75f},
    {"0.0001", 0, "0.0001", 0.0001, 0.0001f},
    {"1234.5678", 1234, "1234.5678", 1234.5678, 1234.5678f},
    {"0.00001", 0, "1e-05", 0.00001, 0.00001f},
    {"0.0000123", 0, "1.23e-05", 0.0000123, 0.0000123f},
    {"1e39", none, "1e+39", 1e39, none},  // beyond the 32-bit range
    // true and false
    {"true", 1, "true", 1.0, none},
    {"false", 0, "false", 0.0, none},
    // texts: a text always ends the decoder
    {"\"\"", none, "", none, none},
    {"\"12\"", 12, "12", 12.0, 12.0f},
    {"\"+12\"", 12, "+12", 12.0, 12.0f},
    {"\"-0\"", 0, "-0", -0.0, -0.0f},
    {"\"9223372036854775807\"", std::numeric_limits<std::int64_t>::max(), "9223372036854775807", 9223372036854775807.0,
     9223372036854775807.0f},
    {"\"-9223372036854775808\"", std::numeric_limits<std::int64_t>::min(), "-9223372036854775808",
     -9223372036854775808.0, -9223372036854775808.0f},
    {"\"9223372036854775808\"", none, "9223372036854775808", 9223372036854775808.0, 9223372036854775808.0f},
    {"\"12.0\"", none, "12.0", 12.0, 12.0f},
    {"\"1,200\"", none, "1,200", none, none},
    {"\" 12\"", none, " 12", none, none},
    {"\"12 \"", none, "12 ", none, none},
    {"\"+\"", none, "+", none, none},
    {"\"+-5\"", none, "+-5", none, none},
    {"\"\\u0661\"", none, "\u0661", none, none},  // a non-ASCII digit
    {"\"4.50\"", none, "4.50", 4.5, 4.5f},
    {"\"-3\"", -3, "-3", -3.0, -3.0f},
    {"\".5\"", none, ".5", 0.5, 0.5f},
    {"\"5.\"", none, "5.", 5.0, 5.0f},
    {"\"1e3\"", none, "1e3", 1000.0, 1000.0f},
    {"\"1E-2\"", none, "1E-2", 0.01, 0.01f},
    {"\"2.5\"", none, "2.5", 2.5, 2.5f},
    {"\"0x1p3\"", none, "0x1p3", 8.0, 8.0f},
    {"\"-0X1.8P1\"", none, "-0X1.8P1", -3.0, -3.0f},
    {"\"4,50\"", none, "4,50", none, none},
    {"\"£4.50\"", none, "£4.50", none, none},
    {"\".\"", none, ".", none, none},
    {"\"1e\"", none, "1e", none, none},
    {"\"1.2.3\"", none, "1.2.3", none, none},
    {"\"yes\"", none, "yes", none, none},
    {"\"true\"", none, "true", none, none},
    // non-finite texts read as the field's empty value
    {"\"inf\"", none, "inf", none, none},
    {"\"-Infinity\"", none, "-Infinity", none, none},
    {"\"NaN\"", none, "NaN", none, none},
    {"\"1e999\"", none, "1e999", none, none},
    {"\"1e39\"", none, "1e39", 1e39, none},
};

class LenientDecoderTable : public testing::TestWithParam<LenientCase> {};

TEST_P(LenientDecoderTable, EachDecoderTriesItsFormsInOrder) {
  const auto& c = GetParam();
  Json object = Json::object();
  // A null pointer leaves the key out altogether, which keeps the absent case apart from the row
  // whose value is a JSON null.
  if (c.member) object["field"] = Json::parse(c.member);
  SCOPED_TRACE(c.member ? c.member : "(absent)");
  EXPECT_EQ(decodeFlexibleInt(object, "field"), c.asInt);
  EXPECT_EQ(decodeFlexibleString(object, "field"), c.asString);
  // Exact comparison works because the expected literals are rounded to the nearest double just as
  // the decoded values are.
  EXPECT_EQ(decodeFlexibleDouble(object, "field"), c.asDouble);
  EXPECT_EQ(decodeFlexibleFloat(object, "field"), c.asFloat);
}

// Turns each table row into a test of its own, so adding a row is enough to cover another value.
INSTANTIATE_TEST_SUITE_P(Forms, LenientDecoderTable, testing::ValuesIn(kLenientCases));

TEST(LenientDecoders, KeysMatchExactlyCaseIncluded) {
  Json object = {{"Field", 5}};
  EXPECT_EQ(decodeFlexibleInt(object, "field"), std::nullopt);
  EXPECT_EQ(decodeFlexibleInt(object, "Field"), 5);
}

TEST(LenientDecoders, FloatTextIsReadDirectlyAsThirtyTwoBits) {
  // The nearest float to the decimal text, not the float nearest its double.
  Json object = {{"field", "1.00000017881393432617187499"}};
  // The text lies just below the midpoint between the neighbouring floats 1.0000001192092896 and
  // 1.0000002384185791, so the lower one is nearest. Going through a double would first round it
  // to exactly that midpoint, and the tie would then go to the upper float.
  EXPECT_EQ(decodeFlexibleFloat(object, "field"), 1.0000001192092896f);
}

}  // namespace lenient_decoding_tests
}  // namespace yumbora
