/*
 * Holds the base CSS as one string literal, which has two readers: the HTML container loads it as
 * litehtml's master style sheet, and the page bounds count its selectors into the style work of
 * each page. A rule added here therefore changes how pages look and also brings them nearer to the
 * style cap.
 */
#include "platform/web/DefaultStyleSheet.h"

namespace platform::web {

const char* defaultStyleSheet() {
  // The literal lives as long as the program, so callers may keep the pointer. Em margins follow
  // the element's own font size: in a 16px parent an h1 is 32px and its margins are 0.67 * 32,
  // about 21px. Cells inherit their vertical alignment from the row, and the row from its group,
  // so the middle set on thead, tbody and tfoot reaches td and th only while both inherit rules
  // stay.
  return R"css(
html { display: block; height: 100%; width: 100%; position: relative; }
head, script, style, title, meta, link, noscript, template, iframe, object, embed, base { display: none; }
body { display: block; margin: 8px; height: 100%; width: 100%; }
p { display: block; margin-top: 1em; margin-bottom: 1em; }
b, strong { display: inline; font-weight: bold; }
i, em, cite, var { display: inline; font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
code, kbd, samp, tt, pre { font-family: monospace; }
pre { display: block; white-space: pre; margin-top: 1em; margin-bottom: 1em; }
center { text-align: center; display: block; }
a:link, a:visited, a { color: #0050B4; text-decoration: underline; cursor: pointer; }
h1, h2, h3, h4, h5, h6, div, section, article, header, footer, nav, main, aside, address, figure, figcaption,
blockquote, form, fieldset, dl, dt, dd, hr { display: block; }
h1 { font-weight: bold; margin-top: 0.67em; margin-bottom: 0.67em; font-size: 2em; }
h2 { font-weight: bold; margin-top: 0.83em; margin-bottom: 0.83em; font-size: 1.5em; }
h3 { font-weight: bold; margin-top: 1em; margin-bottom: 1em; font-size: 1.17em; }
h4 { font-weight: bold; margin-top: 1.33em; margin-bottom: 1.33em; }
h5 { font-weight: bold; margin-top: 1.67em; margin-bottom: 1.67em; font-size: 0.83em; }
h6 { font-weight: bold; margin-top: 2.33em; margin-bottom: 2.33em; font-size: 0.67em; }
blockquote { margin: 1em 40px; }
dd { margin-left: 40px; }
hr { border-style: inset; border-width: 1px; color: #808080; margin: 0.5em auto; }
ul, menu, dir { display: block; list-style-type: disc; margin-top: 1em; margin-bottom: 1em; padding-left: 40px; }
ol { display: block; list-style-type: decimal; margin-top: 1em; margin-bottom: 1em; padding-left: 40px; }
li { display: list-item; }
ul ul, ol ul { list-style-type: circle; margin-top: 0; margin-bottom: 0; }
ol ol, ul ol { margin-top: 0; margin-bottom: 0; }
img { display: inline-block; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
thead { display: table-header-group; vertical-align: middle; }
tbody { display: table-row-group; vertical-align: middle; }
tfoot { display: table-footer-group; vertical-align: middle; }
tr { display: table-row; vertical-align: inherit; }
td, th { display: table-cell; vertical-align: inherit; padding: 1px; }
th { font-weight: bold; text-align: center; }
caption { display: table-caption; text-align: center; }
br { display: block; }
small { font-size: smaller; }
big { font-size: larger; }
sub { vertical-align: sub; font-size: smaller; }
sup { vertical-align: super; font-size: smaller; }
)css";
}

}  // namespace platform::web
