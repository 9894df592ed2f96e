/*
 * Checks how HTML markup turns into attributed text, first as plain characters and then run by
 * run. The tests pass a string to htmlToAttributedString, look at whether it gave a value, and
 * compare the runs' text, font, colour and decorations with what the markup asks for. Table-driven
 * cases cover text layout and colours, while single tests cover the rule for the default font, the
 * font override and hostile input. The optional result has to be asserted before it is
 * dereferenced.
 */
#include "ui/HtmlText.h"

#include <gtest/gtest.h>

#include <string>

namespace yumbora {
namespace html_text_test {

using platform::ui::AttributedText;
using platform::ui::Color;
using platform::ui::Font;
using platform::ui::FontWeight;

struct PlainCase {
  const char* html;
  const char* plain;
};

class HtmlPlainText : public testing::TestWithParam<PlainCase> {};

TEST_P(HtmlPlainText, ReadsTheTextABrowserWouldShow) {
  const auto read = htmlToAttributedString(GetParam().html);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->plainText(), GetParam().plain);
}

// The breaks show that blocks separate text without piling up: two closing divs before "tail" give
// one newline, and the last paragraph leaves none at the end. By contrast every br counts, so two
// in a row leave an empty line. Runs of spaces, tabs and newlines shrink to one space except
// inside pre, and the contents of title, style and script are left out.
INSTANTIATE_TEST_SUITE_P(
    Documents, HtmlPlainText,
    testing::Values(PlainCase{"Hello", "Hello"}, PlainCase{"<p>Hello <b>world</b></p>", "Hello world"},
                    PlainCase{"<p>One</p><p>Two</p>", "One\nTwo"}, PlainCase{"a<br>b<br><br>c", "a\nb\n\nc"},
                    PlainCase{"  lots   of\n\t space  ", "lots of space"},
                    PlainCase{"<pre>keep   this\n  too</pre>", "keep   this\n  too"},
                    PlainCase{"Fish &amp; chips &pound;5 &#x1F355;", "Fish & chips £5 🍕"},
                    PlainCase{"<ul><li>one</li><li>two</li></ul>", "\u2022 one\n\u2022 two"},
                    PlainCase{"<html><head><title>T</title><style>p{}</style></head><body>shown</body></html>",
                              "shown"},
                    PlainCase{"before<script>alert('x')</script>after", "beforeafter"},
                    PlainCase{"<a href=\"https://example.com\">the link</a> text", "the link text"},
                    PlainCase{"<div><div>nested</div></div>tail", "nested\ntail"},
                    PlainCase{"<p>unclosed <b>bold", "unclosed bold"},
                    PlainCase{"café 👨‍👩‍👧", "café 👨‍👩‍👧"}));

// Markup without visible text is a successful read of an empty text, which callers can tell apart
// from the missing value that stands for a refusal.
TEST(HtmlText, WithoutTextGivesAnEmptyText) {
  for (const char* html : {"", "<p></p>", "<script>x()</script>", "<!-- only a comment -->"}) {
    const auto read = htmlToAttributedString(html);
    ASSERT_TRUE(read.has_value()) << html;
    EXPECT_EQ(read->plainText(), "") << html;
  }
}

// The bytes 0xff and 0xfe cannot occur in UTF-8, so the whole document is refused, including the
// part that is readable.
TEST(HtmlText, RefusesTextThatIsNotUTF8) { EXPECT_FALSE(htmlToAttributedString("<p>\xff\xfe broken</p>").has_value()); }

// The first character decides for the whole text: as "plain" has no styling, the system font at 12
// replaces the bold and italic fonts of the later runs too.
TEST(HtmlText, PlainFirstCharacterGetsTheSystemFontOverEverything) {
  const auto read = htmlToAttributedString("plain <b>bold</b> <i>italic</i>");
  ASSERT_TRUE(read.has_value());
  ASSERT_FALSE(read->runs.empty());
  for (const auto& run : read->runs) EXPECT_EQ(run.font, Font::system(12)) << run.text;
}

// The opposite of the case above: the text starts in bold, so the fonts stay as the markup set
// them, and an unstyled run such as " then " has no font at all.
TEST(HtmlText, StyledFirstCharacterKeepsTheFontsAsRead) {
  const auto read = htmlToAttributedString(
      "<b>Bold</b> then <span style=\"font-size: 20px; font-style: italic\">"
      "big</span> <font face=\"Gilroy-Medium\">face</font>");
  ASSERT_TRUE(read.has_value());
  // The five runs are "Bold", " then ", "big", the single space after the span, and "face". That
  // space is run 3, which is why the checks below go from 2 to 4.
  ASSERT_EQ(read->runs.size(), 5u);
  EXPECT_EQ(read->runs[0].text, "Bold");
  EXPECT_EQ(read->runs[0].font, Font::system(12, FontWeight::Bold));
  EXPECT_EQ(read->runs[1].text, " then ");
  EXPECT_EQ(read->runs[1].font, std::nullopt);
  EXPECT_EQ(read->runs[2].font, Font::system(20).withItalic());
  EXPECT_EQ(read->runs[4].text, "face");
  EXPECT_EQ(read->runs[4].font, Font::custom("Gilroy-Medium", 12));
}

// The heading opens the text with a styled character, so its font survives. Its size of 24 is
// twice the 12 used for ordinary text.
TEST(HtmlText, HeadingsAreBoldAndSized) {
  const auto read = htmlToAttributedString("<h1>Title</h1><p>body</p>");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->plainText(), "Title\nbody");
  EXPECT_EQ(read->runs[0].text, "Title");
  EXPECT_EQ(read->runs[0].font, Font::system(24, FontWeight::Bold));
}

struct ColourCase {
  const char* html;
  std::optional<Color> colour;
};

class HtmlColours : public testing::TestWithParam<ColourCase> {};

TEST_P(HtmlColours, RunCarriesTheMarkupColour) {
  const auto read = htmlToAttributedString(GetParam().html);
  ASSERT_TRUE(read.has_value());
  ASSERT_EQ(read->runs.size(), 1u);
  EXPECT_EQ(read->runs[0].color, GetParam().colour);
}

// The short form doubles its digits, so #0f0 reads as 00ff00, and property and colour names match
// in either case. Components of rgb() are scaled from 255 to 1, so 255 becomes 1. A two-digit hex
// value, a component of 300 and a url() are not colours: the run then carries none, but its text
// is still there.
INSTANTIATE_TEST_SUITE_P(Markup, HtmlColours,
                         testing::Values(ColourCase{"<font color=\"#ff0000\">x</font>", Color::hex(0xff0000)},
                                         ColourCase{"<span style=\"color:#0f0\">x</span>", Color::hex(0x00ff00)},
                                         ColourCase{"<span style=\"COLOR: Blue\">x</span>", Color::hex(0x0000ff)},
                                         ColourCase{"<span style=\"color: rgb(255, 0, 0)\">x</span>",
                                                    Color::rgb(1, 0, 0)},
                                         ColourCase{"<span style=\"color: #12\">x</span>", std::nullopt},
                                         ColourCase{"<span style=\"color: rgb(300,0,0)\">x</span>", std::nullopt},
                                         ColourCase{"<span style=\"color: url(http://x)\">x</span>", std::nullopt}));

// The elements touch, with no white space between them, so there are exactly three runs. The last
// one shows that a single text-decoration value can switch on both lines.
TEST(HtmlText, DecorationsFromTagsAndStyles) {
  const auto read = htmlToAttributedString(
      "<u>under</u><s>struck</s><span style=\"text-decoration: underline "
      "line-through\">both</span>");
  ASSERT_TRUE(read.has_value());
  ASSERT_EQ(read->runs.size(), 3u);
  EXPECT_TRUE(read->runs[0].underline);
  EXPECT_FALSE(read->runs[0].strikethrough);
  EXPECT_TRUE(read->runs[1].strikethrough);
  EXPECT_TRUE(read->runs[2].underline && read->runs[2].strikethrough);
}

TEST(HtmlText, FontOverrideReplacesFontsAndKeepsColoursAndDecorations) {
  auto read = htmlToAttributedString("<b style=\"color:#ff0000\">Red</b> <u>and</u> <i>more</i>");
  ASSERT_TRUE(read.has_value());
  const Font gilroy = Font::custom("Gilroy-Regular", 16);
  const AttributedText overridden = applyingFont(*read, gilroy);
  // The override must neither split nor merge runs, because the loop below compares the two texts
  // index by index.
  ASSERT_EQ(overridden.runs.size(), read->runs.size());
  for (std::size_t i = 0; i < overridden.runs.size(); ++i) {
    EXPECT_EQ(overridden.runs[i].font, gilroy);
    EXPECT_EQ(overridden.runs[i].color, read->runs[i].color);
    EXPECT_EQ(overridden.runs[i].underline, read->runs[i].underline);
  }
  EXPECT_EQ(overridden.runs[0].color, Color::hex(0xff0000));
  EXPECT_EQ(overridden.plainText(), "Red and more");
}

TEST(HtmlText, ExternalEntitiesAndDeepNestingAreHarmless) {
  // The document declares an entity that points at a local file. If the reader loaded it, the
  // file's contents, with the usual "root" entry, would turn up in the plain text.
  const auto entity =
      htmlToAttributedString("<!DOCTYPE html [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><p>&x;safe</p>");
  ASSERT_TRUE(entity.has_value());
  EXPECT_EQ(entity->plainText().find("root"), std::string::npos);
  // The reader stops at the parser's nesting limit; what lies beyond it is dropped, and nothing overflows.
  for (const auto& [depth, plain] : {std::pair{200, "core"}, std::pair{20000, ""}}) {
    // The spans are left open, so "core" sits as many levels deep as the loop count. At 200 it is
    // read, at 20000 it lies past the limit, and even then the result is an empty text and not a
    // refusal.
    std::string deep;
    for (int i = 0; i < depth; ++i) deep += "<span>";
    deep += "core";
    const auto nested = htmlToAttributedString(deep);
    ASSERT_TRUE(nested.has_value()) << depth;
    EXPECT_EQ(nested->plainText(), plain) << depth;
  }
}

}  // namespace html_text_test
}  // namespace yumbora
