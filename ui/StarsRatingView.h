#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/Binding.h"
#include "platform/ui/text/Font.h"
#include "ui/Theme.h"

namespace yumbora {

// Five stars filled in proportion to `rating`; when editable, a tap on star i sets the rating to i + 1.
struct StarsRatingView : platform::ui::View<StarsRatingView> {
  int maxRating = 5;
  platform::ui::Binding<double> rating;
  bool isEditable = false;
  platform::ui::Font fonts = theme::regular(10);
  platform::ui::Color startfillcolor;

  StarsRatingView(platform::ui::Binding<double> rating, bool isEditable, platform::ui::Color startfillcolor)
      : rating(std::move(rating)), isEditable(isEditable), startfillcolor(std::move(startfillcolor)) {}

  // How much of the star at `index` is filled for `rating`: 1, the part above the index, or 0.
  static double fillFraction(int index, double rating);

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
