/*
 * Puts the illustration above a column of one or two texts, all centred.
 */
#include "ui/NotFoundView.h"

#include "platform/ui/Color.h"
#include "platform/ui/render/AssetCatalog.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Stacks.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

AnyView NotFoundView::body() const {
  std::vector<AnyView> texts;
  // An empty title adds no view, so the 16-point spacing leaves no gap above the description.
  if (!title.get().empty()) {
    texts.push_back(TextX{
        .text = title.get(), .textColor = colors::black, .alignment = TextAlignment::Center, .font = titleFont.get()});
  }
  texts.push_back(AnyView(TextX{.text = description,
                                .textColor = theme::darkTextColor(),
                                .alignment = TextAlignment::Center,
                                .font = theme::medium(18)})
                      .padding(Horizontal, 40));
  // The offset moves the icon without changing the layout: half its height, 76.5, plus 17 is 93.5,
  // within the 100 points below the shadow's centre.
  return VStack({.alignment = Center, .spacing = 40},
                {ZStack({Image("ic_shadowseach").resizable().scaledToFit().frame(200, 200),
                         Image(imgIcon.get().name).resizable().scaledToFit().frame(120, 153).offset(-5, 17)}),
                 VStack({.alignment = Center, .spacing = 16}, texts)});
}

}  // namespace yumbora
