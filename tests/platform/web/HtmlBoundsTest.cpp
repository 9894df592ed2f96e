#include <gtest/gtest.h>

#include <string>

#include "platform/ui/render/DisplayList.h"
#include "platform/web/HtmlBounds.h"
#include "platform/web/HtmlDocument.h"

namespace platform::web {
namespace html_bounds_test {

std::string repeated(const std::string& piece, std::size_t count) {
  std::string out;
  out.reserve(piece.size() * count);
  for (std::size_t i = 0; i < count; ++i) out += piece;
  return out;
}

std::string inBody(const std::string& html) { return "<html><body>" + html + "</body></html>"; }

// The page is written again as the parser read it (its html and body elements named): the same within the
// bounds, cut past them.
TEST(HtmlBounds, APageIsKeptWithinItsDepthAndSizeAndOtherwiseAsItWas) {
  // The html and body elements are two of the levels and two of the elements.
  const HtmlBounds small{.maximumDepth = 5, .maximumElements = 6};
  struct Case {
    const char* name;
    std::string html;
    std::string bounded;
  };
  const std::vector<Case> cases{
      {"text and its entities", "<p title='a\"b &amp; c'>1 &lt; 2 &amp; 3</p>",
       inBody("<p title=\"a&quot;b &amp; c\">1 &lt; 2 &amp; 3</p>")},
      {"elements without end tags", "<p>a<br>b<img src=x.png alt=''></p>",
       inBody("<p>a<br>b<img src=\"x.png\" alt=\"\"></p>")},
      {"a style rule by rule", "<style>a > b { color: red }</style>",
       "<html><head><style>a > b { color: red }\n</style></head></html>"},
      {"comments left out", "<p>a<!-- <b>hidden</b> -->b</p>", inBody("<p>ab</p>")},
      {"deeper levels dropped with their text", "<div><div><div><div>deep</div>x</div>y</div>z</div>",
       inBody("<div><div><div>x</div>y</div>z</div>")},
      {"unclosed levels closed", "<div><div><div><div><div>deep", inBody("<div><div><div></div></div></div>")},
      {"elements past the count dropped", "<p>1</p><p>2</p><p>3</p><p>4</p><p>5</p>",
       inBody("<p>1</p><p>2</p><p>3</p><p>4</p>")},
  };
  for (const auto& c : cases) EXPECT_EQ(boundedHtml(c.html, small), c.bounded) << c.name;
}

// 30,000 unclosed divs took the HTML parser 40 s, and its tree builder's recursion overflowed the stack at
// about 21,800: the page is cut at its depth and shows what lies above it.
TEST(HtmlBounds, APageOfThirtyThousandNestedDivsShowsCut) {
  const std::string html = "<p>Before</p>" + repeated("<div>", 30'000) + "deep";
  HtmlDocument document(html, "http://127.0.0.1/site");
  EXPECT_GT(document.layout(390), 0);
  ui::DisplayList list;
  document.paint(list, {0, 0});
  EXPECT_EQ(document.visibleText(), "Before\n");
  const std::string bounded = boundedHtml(html);
  EXPECT_EQ(bounded.find("deep"), std::string::npos);
  EXPECT_LE(bounded.size(), html.size());
}

}  // namespace html_bounds_test
}  // namespace platform::web
