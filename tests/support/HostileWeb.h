#pragma once

// Pages and SVG pictures made to cost their libraries far more than their size: the ones the tests, the program
// tests and the benches show the app, each built here from its description rather than kept as a file.
#include <cstddef>
#include <string>

namespace yumbora::testing::hostile {

inline std::string repeated(const std::string& piece, std::size_t count) {
  std::string out;
  out.reserve(piece.size() * count);
  for (std::size_t i = 0; i < count; ++i) out += piece;
  return out;
}

// An SVG document `side` points square holding `body`.
inline std::string svgDocument(const std::string& body, int side = 120) {
  return R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width=")" +
         std::to_string(side) + R"(" height=")" + std::to_string(side) + R"(">)" + body + "</svg>";
}

// A square filtered by an `order` x `order` convolution: librsvg panics on one past 20 x 20.
inline std::string convolution(int order, int side = 120) {
  return R"(<filter id="f"><feConvolveMatrix order=")" + std::to_string(order) + R"(" kernelMatrix=")" +
         repeated("1 ", std::size_t(order * order)) + R"svg("/></filter><rect width=")svg" + std::to_string(side) +
         R"(" height=")" + std::to_string(side) + R"svg(" filter="url(#f)"/>)svg";
}

// A square of noise of `octaves` octaves, each a pass over every pixel.
inline std::string turbulence(int octaves, int side = 120) {
  return R"(<filter id="f"><feTurbulence baseFrequency="0.05" numOctaves=")" + std::to_string(octaves) +
         R"svg("/></filter><rect width=")svg" + std::to_string(side) + R"(" height=")" + std::to_string(side) +
         R"svg(" filter="url(#f)"/>)svg";
}

// Groups that each draw the one before them twice, `depth` deep: 2^depth squares from 2 x `depth` + 1 uses.
inline std::string fanOut(int depth) {
  std::string groups = R"(<defs><g id="g0"><rect width="4" height="4"/></g>)";
  for (int i = 1; i <= depth; ++i)
    groups += "<g id=\"g" + std::to_string(i) + "\">" +
              repeated("<use xlink:href=\"#g" + std::to_string(i - 1) + "\"/>", 2) + "</g>";
  return groups + "</defs><use xlink:href=\"#g" + std::to_string(depth) + "\"/>";
}

// `count` shapes over the whole of a picture `side` points square, each through one mask: within every count the
// app makes, yet each mask is a pass over the whole picture.
inline std::string masks(int count, int side) {
  const std::string whole = R"(width=")" + std::to_string(side) + R"(" height=")" + std::to_string(side) + R"(")";
  return R"(<mask id="m"><rect )" + whole + R"( fill="#FFFFFF"/></mask>)" +
         repeated("<rect " + whole + R"svg( mask="url(#m)"/>)svg", std::size_t(count));
}

// One text element of about `characters` characters, which librsvg lays out in time that grows with its square.
inline std::string longText(std::size_t characters) {
  return "<text y=\"20\">" + repeated("ab ", characters / 3 + 1) + "</text>";
}

inline std::string page(const std::string& css, const std::string& body) {
  return "<html><head><title>About Yumbora</title><style>" + css + "</style></head><body>" + body + "</body></html>";
}

// 25,000 rules of a class and a descendant over 7,000 elements: 881 KB, within the page's byte cap, which litehtml
// would match for minutes; `extraCss` and `extraBody` come after them.
inline std::string manyRulesPage(const std::string& extraCss = "", const std::string& extraBody = "") {
  std::string rules, elements;
  for (int i = 0; i < 25'000; ++i) rules += "div.c" + std::to_string(i) + " span { margin: 1px }\n";
  for (int i = 0; i < 3'500; ++i) elements += "<div class=\"c" + std::to_string(i) + "\"><span>item</span></div>";
  return page(rules + extraCss, elements + extraBody);
}

// A selector of `combinators` sibling combinators ("p + p + ..."), 4 bytes each.
inline std::string longSelector(int combinators) {
  std::string selector = "p";
  selector += repeated(" + p", std::size_t(combinators));
  return selector;
}

// :not() `depth` deep around `inner`, which it matches as `inner` does when `depth` is even.
inline std::string nestedNot(int depth, const std::string& inner) {
  return repeated(":not(", std::size_t(depth)) + inner + repeated(")", std::size_t(depth));
}

}  // namespace yumbora::testing::hostile
