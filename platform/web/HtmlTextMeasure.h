#pragma once

#include <map>
#include <string>
#include <utility>

#include "platform/ui/Geometry.h"
#include "platform/ui/text/Font.h"

typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;

namespace platform::web {

// Text measured for one page's layout in a context of the page's own, set up as the app's text is, so a page can
// be built on one thread and laid out again on another (one at a time) without sharing the app's measuring state.
class HtmlTextMeasure {
public:
  HtmlTextMeasure();
  ~HtmlTextMeasure();
  HtmlTextMeasure(const HtmlTextMeasure&) = delete;
  HtmlTextMeasure& operator=(const HtmlTextMeasure&) = delete;

  // The text's size on one line.
  ui::Size size(const std::string& text, const ui::Font& font);
  // The font's ascent and descent in points.
  std::pair<double, double> ascentAndDescent(const ui::Font& font);

private:
  PangoContext* context_;
  PangoLayout* layout_;
  std::map<std::pair<std::string, std::string>, ui::Size> measured_;
};

}  // namespace platform::web
