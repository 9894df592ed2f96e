/*
 * Shows a help question whose answer is HTML drawn by an imperative text view. A tap on the row
 * flips the expanded flag, and only an expanded row holds the text view. That view parses the
 * answer when it is made and reports link taps to its coordinator.
 */
#include "ui/QuestionRow.h"

#include <numbers>

#include "platform/ui/Color.h"
#include "platform/ui/render/AssetCatalog.h"
#include "platform/ui/state/Animation.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Controls.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Stacks.h"
#include "ui/HtmlText.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

namespace ui = platform::ui;

// False tells the text view not to open the link itself; an unset closure is skipped, since
// calling an empty std::function throws.
bool TextView::Coordinator::shouldInteractWith(const std::string& url) const {
  if (parent && parent->onInteractWithURL) parent->onInteractWithURL(url);
  return false;
}

// HTML that cannot be read becomes an empty text instead of an error. The font is replaced after
// parsing, so it overrides the fonts the markup gave.
std::shared_ptr<ui::uikit::TextView> TextView::makeUIView(Context& context) const {
  auto view = std::make_shared<ui::uikit::TextView>();
  const auto font = theme::regular(16);
  view->setAttributedText(applyingFont(htmlToAttributedString(text).value_or(ui::AttributedText()), font));
  view->setEditable(false);
  // The coordinator lives in the context as long as the view.
  if (auto* coordinator = std::any_cast<Coordinator>(&context.coordinator)) view->setDelegate(coordinator);
  view->setFont(font);
  return view;
}

ui::AnyView ExplandebleButtonView::body() const {
  // A null model is allowed and gives a row with empty strings.
  const auto& model = questionModel.get();
  const std::string question = model ? model->question : std::string();
  const std::string answer = model ? model->answer : std::string();
  const bool expanded = isExpanded.get();
  std::vector<ui::AnyView> label = {
      ui::HStack({.alignment = ui::Center},
                 {TextX{.text = question, .textColor = theme::textColor(), .font = theme::medium(18)}, ui::Spacer(),
                  ui::Image::systemName("chevron.down")
                      .rotationEffect(expanded ? -180.0 : 0.0)
                      .font(ui::Font::system(15))
                      .foregroundColor(ui::colors::black)})
          .frame({.maxWidth = ui::kInfinity})};
  // The answer goes into the same label as the question, 16 points below it, and takes between 100
  // and 500 points of height.
  if (expanded) {
    label.push_back(ui::VStack({.alignment = ui::Leading},
                               {ui::AnyView(TextView(answer)).frame({.minHeight = 100, .maxHeight = 500})}));
  }
  // The flag changes inside withAnimation so that the chevron's half turn and the unfolding are
  // animated together.
  auto toggle = [isExpanded = isExpanded] {
    ui::withAnimation(ui::Animation::easeInOut(), [&] { isExpanded = !isExpanded.get(); });
  };
  return ui::VStack({.alignment = ui::Center},
                    {ui::Button(ui::VStack({.alignment = ui::Leading, .spacing = 16}, label), toggle)})
      .onChange(answer,
                std::function<void(const std::string&)>([text = text](const std::string& changed) { text = changed; }));
}

}  // namespace yumbora
