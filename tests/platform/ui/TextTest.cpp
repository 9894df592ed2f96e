/*
 * Checks text from the font table up to the views that draw it. Font names are resolved through
 * Pango, paragraphs are laid out under offers of width and height, and the resulting Pango layouts
 * are read back for lines, colours and extents. The view tests go through a test host and look at
 * its frames and display list. The last tests cover shared paragraphs: when two texts get the same
 * one, when its layouts release their Pango objects, and when the table drops it. Freshly made
 * layouts serve there as the reference.
 */
#include <gtest/gtest.h>

#include <pango/pangocairo.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "platform/ui/UI.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/text/FontTable.h"
#include "platform/ui/text/SharedParagraph.h"
#include "tests/platform/ui/Printers.h"

namespace platform::ui {
namespace text_test {

// Long enough to need more than three lines at a width of 150, which the wrapping and truncation
// tests rely on.
const std::string kLong = "The quick brown fox jumps over the lazy dog while the basket fills with lunch";

// Lays the text out directly, without a shared paragraph, so the result can stand as the reference
// for the shared ones. An offer left out sets no limit in that direction.
std::shared_ptr<const TextLayout> lay(const AttributedText& t, ParagraphStyle s, std::optional<double> w,
                                      std::optional<double> h = {}) {
  return TextLayout::make(t, s, w, h);
}

TEST(FontTableTest, CustomFontsResolveToInstalledStandIns) {
  FontTable::registerFonts();
  for (const char* name : {"Gilroy-Regular", "Gilroy-Medium", "Gilroy-SemiBold", "Gilroy-Bold", "Fredoka-SemiBold"}) {
    const FontFace* face = FontTable::find(name);
    ASSERT_NE(face, nullptr) << name;
    EXPECT_TRUE(std::filesystem::exists(face->file)) << face->file;
    // Pango silently falls back to another family when the one asked for is not installed, so the
    // test compares the font that was loaded, not the description that was requested.
    PangoFontDescription* desc = FontTable::describe(Font::custom(name, 16));
    PangoFont* font = pango_context_load_font(TextLayout::context(), desc);
    ASSERT_NE(font, nullptr);
    PangoFontDescription* loaded = pango_font_describe(font);
    // The family name belongs to the loaded description, so it is copied into a string before that
    // description is freed.
    EXPECT_EQ(std::string(pango_font_description_get_family(loaded)), face->family) << name;
    EXPECT_EQ(pango_font_description_get_weight(loaded), face->weight) << name;
    // Both descriptions and the font reference belong to the test and are released here; the face
    // comes from the table and is not.
    pango_font_description_free(loaded);
    pango_font_description_free(desc);
    g_object_unref(font);
  }
  // Heavier stand-ins for heavier weights set wider text.
  EXPECT_LT(textWidth("Checkout", Font::custom("Gilroy-Regular", 16)),
            textWidth("Checkout", Font::custom("Gilroy-Bold", 16)));
}

TEST(FontTableTest, TextStylesHaveThePlatformSizes) {
  struct Case {
    TextStyle style;
    double size;
    FontWeight weight;
  };
  // The weight is checked along with the size because two styles can share a size: Headline and
  // Body are both 17 and differ in weight alone.
  for (auto c :
       {Case{TextStyle::LargeTitle, 34, FontWeight::Regular}, Case{TextStyle::Headline, 17, FontWeight::Semibold},
        Case{TextStyle::Body, 17, FontWeight::Regular}, Case{TextStyle::Caption2, 11, FontWeight::Regular}}) {
    Font f = Font::style(c.style);
    EXPECT_EQ(f.size, c.size);
    EXPECT_EQ(f.weight, c.weight);
  }
}

TEST(TextMeasure, WidthGrowsWithTextAndSize) {
  Font f = Font::custom("Gilroy-Medium", 14);
  EXPECT_EQ(textWidth("", f), 0);
  EXPECT_LT(textWidth("a", f), textWidth("ab", f));
  // Half a unit of slack, since glyph widths may be rounded differently at the two sizes.
  EXPECT_NEAR(textWidth("abc", f.scaled(2)), 2 * textWidth("abc", f), 0.5);
}

TEST(TextLayoutRules, WrapsToTheOfferAndAnswersTheLongestLine) {
  ParagraphStyle s;
  auto oneLine = lay(kLong, s, std::nullopt);
  EXPECT_EQ(oneLine->lineCount(), 1);
  auto wrapped = lay(kLong, s, 150.0);
  EXPECT_GT(wrapped->lineCount(), 3);
  // The size answers the widest line and not the offer, so it can be below 150; above 100 shows
  // that the lines were filled reasonably before they broke.
  EXPECT_LE(wrapped->size().width, 150);
  EXPECT_GT(wrapped->size().width, 100);
  EXPECT_FALSE(wrapped->isTruncated());
  // One word wider than the offer stays whole and wider.
  auto word = lay("Supercalifragilistic", s, 40.0);
  // Breaking happens between words, so a single word overflows the 40 offered instead of being
  // split over lines.
  EXPECT_GT(word->size().width, 40);
  EXPECT_EQ(word->lineCount(), 1);
}

TEST(TextLayoutRules, LineLimitAndShortHeightCutTheTail) {
  ParagraphStyle s;
  s.lineLimit = 2;
  auto limited = lay(kLong, s, 150.0);
  EXPECT_EQ(limited->lineCount(), 2);
  EXPECT_TRUE(limited->isTruncated());

  ParagraphStyle free;
  // The height of one line, taken from the same style. One and a half of them have room for one
  // whole line, so the second is dropped and the text counts as truncated.
  double line = lay("Ag", free, std::nullopt)->size().height;
  auto shortBox = lay(kLong, free, 150.0, line * 1.5);
  EXPECT_EQ(shortBox->lineCount(), 1);
  EXPECT_TRUE(shortBox->isTruncated());
}

TEST(TextLayoutRules, MinimumScaleFactorShrinksBeforeTruncating) {
  ParagraphStyle s;
  s.lineLimit = 1;
  // The natural width, measured before a scale factor is set, so that the offers below are known
  // fractions of it.
  double full = lay("Order again", s, std::nullopt)->size().width;
  s.minimumScaleFactor = 0.5;
  // Fitting 0.7 of the width needs a scale of about 0.7, which the factor of 0.5 allows. The 0.3
  // offered further down would need about 0.3, below the factor, so the tail is cut.
  auto shrunk = lay("Order again", s, full * 0.7);
  EXPECT_LT(shrunk->scale(), 1);
  EXPECT_GE(shrunk->scale(), 0.5);
  EXPECT_FALSE(shrunk->isTruncated());
  // The half unit allows for rounding of glyph widths at the smaller size.
  EXPECT_LE(shrunk->size().width, full * 0.7 + 0.5);
  // Past the factor it truncates.
  auto cut = lay("Order again", s, full * 0.3);
  EXPECT_TRUE(cut->isTruncated());
}

// Tells whether an attribute of this type applies anywhere in the text. The iterator steps through
// ranges with constant attributes and starts on the first one, so the range is looked at before
// moving on. The layout must have an attribute list; the list stays the layout's, while the
// iterator must be destroyed here.
bool hasAttribute(PangoLayout* layout, PangoAttrType type) {
  PangoAttrList* list = pango_layout_get_attributes(layout);
  PangoAttrIterator* it = pango_attr_list_get_iterator(list);
  bool found = false;
  do {
    found = found || pango_attr_iterator_get(it, type) != nullptr;
  } while (pango_attr_iterator_next(it));
  pango_attr_iterator_destroy(it);
  return found;
}

TEST(TextLayoutRules, UnderlineAndStrikethroughTakeTheTextColour) {
  ParagraphStyle s;
  s.color = Color::rgb(1, 0, 0);
  s.underline = true;
  s.strikethrough = true;
  auto l = lay("Terms", s, std::nullopt);
  EXPECT_TRUE(hasAttribute(l->pangoLayout(), PANGO_ATTR_UNDERLINE));
  EXPECT_TRUE(hasAttribute(l->pangoLayout(), PANGO_ATTR_STRIKETHROUGH));
  // No colour of their own: Pango draws them in the foreground colour.
  EXPECT_FALSE(hasAttribute(l->pangoLayout(), PANGO_ATTR_UNDERLINE_COLOR));
  EXPECT_FALSE(hasAttribute(l->pangoLayout(), PANGO_ATTR_STRIKETHROUGH_COLOR));
  // Looks at the first range alone, which is enough because the whole text has one style.
  PangoAttrIterator* it = pango_attr_list_get_iterator(pango_layout_get_attributes(l->pangoLayout()));
  auto* fg = reinterpret_cast<PangoAttrColor*>(pango_attr_iterator_get(it, PANGO_ATTR_FOREGROUND));
  ASSERT_NE(fg, nullptr);
  // Pango's colour channels have 16 bits, so 1.0 becomes 65535.
  EXPECT_EQ(fg->color.red, 65535);
  EXPECT_EQ(fg->color.green, 0);
  // The attribute read above is borrowed, so the iterator is destroyed after its last use.
  pango_attr_iterator_destroy(it);
}

TEST(TextLayoutRules, CentredLinesAreCentredOnTheWidestLine) {
  ParagraphStyle s;
  s.alignment = TextAlignment::Center;
  // The explicit line break gives two lines of very different widths, and 300 is wide enough that
  // neither wraps.
  auto l = lay("A much longer first line here\nshort", s, 300.0);
  ASSERT_EQ(l->lineCount(), 2);
  PangoLayoutIter* iter = pango_layout_get_iter(l->pangoLayout());
  PangoRectangle lineRects[2];
  for (int i = 0; i < 2; ++i) {
    // The ink rectangle is not needed, so null is passed for it; the logical one is in Pango units
    // and is divided by PANGO_SCALE below.
    pango_layout_iter_get_line_extents(iter, nullptr, &lineRects[i]);
    pango_layout_iter_next_line(iter);
  }
  pango_layout_iter_free(iter);
  // Equal centres alone would also hold if the lines were centred in the offer; the width check
  // below shows that the layout itself stays as narrow as its widest line.
  double centre0 = (lineRects[0].x + lineRects[0].width / 2.0) / PANGO_SCALE;
  double centre1 = (lineRects[1].x + lineRects[1].width / 2.0) / PANGO_SCALE;
  EXPECT_NEAR(centre0, centre1, 1);
  EXPECT_LT(l->size().width, 300);
}

TEST(TextView, AttributedRunsKeepTheirOwnStyle) {
  TestHost host;
  host.show((Text("Total ").bold() + Text("£12.50").foregroundColor(Color::rgb(0, 0.5, 0))).font(Font::system(15)));
  Node* text = host.findText("Total £12.50");
  ASSERT_NE(text, nullptr);
  // Relies on the text being the first thing drawn; another kind of command there gives null and
  // stops the test.
  const auto* command = std::get_if<draw::Text>(&host.displayList().commands.at(0));
  ASSERT_NE(command, nullptr);
  PangoAttrIterator* it = pango_attr_list_get_iterator(pango_layout_get_attributes(command->layout->pangoLayout()));
  int runs = 0;
  std::vector<int> greens;
  do {
    // Ranges without a foreground colour are skipped, so the count is of coloured ranges.
    if (auto* fg = reinterpret_cast<PangoAttrColor*>(pango_attr_iterator_get(it, PANGO_ATTR_FOREGROUND))) {
      greens.push_back(fg->color.green);
      ++runs;
    }
  } while (pango_attr_iterator_next(it));
  pango_attr_iterator_destroy(it);
  ASSERT_GE(runs, 2);
  EXPECT_EQ(greens.front(), 0);
  // Half of 65535 is 32767.5, so the channel may land on either side of it. The first range has no
  // green, which shows that the price's colour did not spread over the label.
  EXPECT_NEAR(greens.back(), 32768, 1);
}

TEST(TextView, LongTextWrapsInAStackAndIsNeverCut) {
  TestHost host;
  host.show(VStack({Text(kLong).multilineTextAlignment(TextAlignment::Center)}).padding());
  std::string dump = host.dump();
  EXPECT_EQ(dump.find("truncated"), std::string::npos) << dump;
  Node* text = host.findText(kLong);
  ASSERT_NE(text, nullptr);
  // 390 is the width of the host's screen, less the padding on both sides.
  EXPECT_LE(text->frame().width(), 390 - 2 * kStandardPadding);
  // More than two lines high, with one unit of slack for rounding: the text wrapped instead of
  // being squeezed.
  EXPECT_GT(text->frame().height(), 2 * lineHeight(Font::body()) - 1);
}

TEST(TextView, AStackUnderAFontBesideOneWithoutSetsItsTextInThatFont) {
  TestHost host;
  host.show(VStack({HStack({Text("plain")}), HStack({Text("large")}).font(Font::system(30))}));
  ASSERT_NE(host.findText("large"), nullptr);
  // Each height is compared with its own font's line, so a font leaking from one stack to its
  // sibling would show in one of the two.
  EXPECT_EQ(host.findText("large")->frame().height(), lineHeight(Font::system(30)));
  EXPECT_EQ(host.findText("plain")->frame().height(), lineHeight(Font::body()));
}

TEST(SharedParagraph, TextsShareLayoutsOnlyForTheSameRunsAndStyle) {
  ParagraphStyle body;
  ParagraphStyle twoLines = body;
  twoLines.lineLimit = 2;
  // Spells the same "Total due" as the plain text, but in two runs, one of them coloured, so
  // comparing characters alone would wrongly match it.
  AttributedText coloured({TextRun{.text = "Total"}, TextRun{.text = " due", .color = Color::rgb(1, 0, 0)}});
  struct Case {
    const char* name;
    AttributedText text;
    ParagraphStyle style;
    bool shared;
  };
  const Case cases[] = {
      {"the same words and style", AttributedText("Total due"), body, true},
      {"the same words with a line limit", AttributedText("Total due"), twoLines, false},
      {"the same words in runs of their own", coloured, body, false},
  };
  // Held for the whole loop, so the paragraph stays alive while the cases are compared with it.
  auto first = SharedParagraph::of(AttributedText("Total due"), body);
  for (const auto& c : cases) {
    auto other = SharedParagraph::of(c.text, c.style);
    // Compares pointers: sharing means the very same object. The layouts below are compared the
    // same way, while the sizes are compared by value with a fresh layout, because sharing must
    // not change a result.
    EXPECT_EQ(other == first, c.shared) << c.name;
    EXPECT_EQ(other->layout(80, std::nullopt) == first->layout(80, std::nullopt), c.shared) << c.name;
    EXPECT_EQ(other->layout(80, std::nullopt)->size(), TextLayout::make(c.text, c.style, 80)->size()) << c.name;
  }
}

TEST(SharedParagraph, EveryOfferIsLaidOutForItselfPastTheLayoutsKept) {
  // The loop below offers 48 widths, 60 to 295 in steps of 5, and goes through them twice so that
  // the second round asks again for early ones.
  auto paragraph = SharedParagraph::of(AttributedText(kLong), ParagraphStyle{});
  // More widths than a paragraph keeps (a window being resized): the early ones are laid out again.
  for (int round = 0; round < 2; ++round)
    for (double width = 60; width < 300; width += 5)
      EXPECT_EQ(paragraph->layout(width, std::nullopt)->size(), lay(AttributedText(kLong), {}, width)->size()) << width;
}

// Once one offer of a paragraph is drawn, the offers only measured keep their measures and let Pango's layout
// go; asked for it again, each makes the layout it had.
TEST(SharedParagraph, OffersOnlyMeasuredLetTheirPangoLayoutsGoOnceAnotherIsDrawn) {
  struct Offer {
    std::optional<double> width, height;
  };
  // No limit, two widths alone, a height too short for the whole text, and a narrow width with
  // height to spare, so that wrapping, the line limit, shrinking and truncation can come into
  // play.
  const Offer offers[] = {{std::nullopt, std::nullopt}, {120, std::nullopt}, {200, std::nullopt}, {160, 30}, {90, 400}};
  ParagraphStyle style;
  style.lineLimit = 3;
  style.minimumScaleFactor = 0.7;
  style.alignment = TextAlignment::Center;
  AttributedText text(kLong);
  text.runs.push_back(TextRun{.text = " and more", .font = Font::system(20, FontWeight::Bold), .underline = true});
  auto paragraph = SharedParagraph::of(text, style);
  std::vector<std::shared_ptr<const TextLayout>> made;
  for (const auto& offer : offers) made.push_back(paragraph->layout(offer.width, offer.height));
  // Nothing has been drawn yet, so the layouts still hold their Pango objects.
  for (const auto& layout : made) EXPECT_TRUE(layout->keepsPangoLayout());
  const std::size_t drawn = 2;
  paragraph->drawing(made[drawn]);
  for (std::size_t i = 0; i < made.size(); ++i) {
    SCOPED_TRACE(i);
    // Must be checked before pangoLayout() is called below, since that call makes a released
    // layout again. The measures that follow are also read before it, so they come from what was
    // kept.
    EXPECT_EQ(made[i]->keepsPangoLayout(), i == drawn);
    const auto fresh = lay(text, style, offers[i].width, offers[i].height);
    EXPECT_EQ(made[i]->size(), fresh->size());
    EXPECT_EQ(made[i]->lineCount(), fresh->lineCount());
    EXPECT_EQ(made[i]->isTruncated(), fresh->isTruncated());
    EXPECT_EQ(made[i]->scale(), fresh->scale());
    EXPECT_EQ(made[i]->drawOffset(), fresh->drawOffset());
    // For the offers that let theirs go, this builds the Pango layout anew; its lines, ellipsis
    // and extents must equal those of a fresh one.
    PangoLayout* again = made[i]->pangoLayout();
    PangoRectangle ink, logical, freshInk, freshLogical;
    pango_layout_get_extents(again, &ink, &logical);
    pango_layout_get_extents(fresh->pangoLayout(), &freshInk, &freshLogical);
    EXPECT_EQ(pango_layout_get_line_count(again), pango_layout_get_line_count(fresh->pangoLayout()));
    EXPECT_EQ(pango_layout_is_ellipsized(again), pango_layout_is_ellipsized(fresh->pangoLayout()));
    // PangoRectangle has no comparison of its own, so its fields are tied and compared.
    EXPECT_EQ(std::tie(logical.x, logical.y, logical.width, logical.height),
              std::tie(freshLogical.x, freshLogical.y, freshLogical.width, freshLogical.height));
    EXPECT_EQ(std::tie(ink.x, ink.y, ink.width, ink.height),
              std::tie(freshInk.x, freshInk.y, freshInk.width, freshInk.height));
    EXPECT_TRUE(made[i]->keepsPangoLayout()) << "kept once asked for";
  }
  // A layout asked for (drawn, or read by a host) is never let go.
  paragraph->drawing(made[0]);
  for (const auto& layout : made) EXPECT_TRUE(layout->keepsPangoLayout());
}

TEST(SharedParagraph, TheTableLetsGoOfTheLeastRecentlyAskedForOneAtATime) {
  constexpr std::size_t kept = SharedParagraph::kTableParagraphs;
  struct Case {
    const char* name;
    std::size_t othersAfter;  // new paragraphs, each laid out, made after it
    bool askedAgain;          // asked for again after each of them
    bool stays;
  };
  const Case cases[] = {
      {"a table's worth of others but one", kept - 1, false, true},
      {"a table's worth of others", kept, false, false},
      {"three tables' worth, asked for between them", 3 * kept, true, true},
  };
  // Runs on across the cases, so a text is not repeated and cannot find a paragraph left in the
  // table by an earlier case.
  int made = 0;
  // Hands back a weak pointer, so that the test does not itself keep the paragraph alive.
  auto another = [&made] {
    auto p = SharedParagraph::of(AttributedText("row text " + std::to_string(++made)), ParagraphStyle{});
    p->layout(std::nullopt, std::nullopt);
    return std::weak_ptr<SharedParagraph>(p);
  };
  for (const auto& c : cases) {
    const AttributedText words("watched paragraph of " + std::string(c.name));
    // The shared pointer returned here ends with the statement; from then on, expiry tells whether
    // the table has let go. With one paragraph fewer than the table holds made after it, it still
    // fits; one more pushes it out.
    std::weak_ptr<SharedParagraph> watched = SharedParagraph::of(words, ParagraphStyle{});
    std::vector<std::weak_ptr<SharedParagraph>> others;
    int madeAgain = 0;
    for (std::size_t i = 0; i < c.othersAfter; ++i) {
      others.push_back(another());
      // Had the paragraph been dropped, asking would make a new one, and the expired pointer would
      // lock to null and differ from it. Asking also renews its place, which keeps it through
      // three tables' worth of others.
      if (c.askedAgain && SharedParagraph::of(words, ParagraphStyle{}) != watched.lock()) ++madeAgain;
    }
    EXPECT_EQ(madeAgain, 0) << c.name;
    EXPECT_EQ(!watched.expired(), c.stays) << c.name;
    // Each new paragraph let go of one at most: the newest table's worth but one are all there.
    const std::size_t newest = std::min(c.othersAfter, kept - 1);
    EXPECT_TRUE(std::none_of(others.end() - std::ptrdiff_t(newest), others.end(), [](const auto& other) {
      return other.expired();
    })) << c.name;
  }
}

}  // namespace text_test
}  // namespace platform::ui
