/*
 * Shows the frequently asked questions as cards that open and close on a tap. `FQAView` asks its
 * view model for the entries when it appears, then builds one card per entry from the model's
 * list; each card keeps its own expanded flag. Loading and failure are read from the same model
 * and drawn by the shared help parts.
 */
#include "help/FQAView.h"

#include "help/HelpScreenParts.h"
#include "ui/Decorations.h"
#include "ui/HeaderView.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

AnyView FQAExplandebleButtonView::body() const {
  // A card without a record still builds, with an empty question and answer.
  const auto& record = data.get();
  const std::string question = record ? record->question : std::string();
  const std::string answer = record ? record->answer : std::string();
  const bool expanded = isExpanded.get();
  std::vector<AnyView> label = {
      HStack({.alignment = Center},
             {TextX{.text = question, .textColor = theme::textColor(), .font = theme::medium(18)}, Spacer(),
              Image::systemName("chevron.down")
                  .rotationEffect(expanded ? -180.0 : 0.0)
                  .font(Font::system(15))
                  .foregroundColor(colors::black)})
          .frame({.maxWidth = kInfinity})};
  // The answer is added to the button's label only while expanded, so a tap on the answer closes
  // the card as well.
  if (expanded)
    label.push_back(VStack({.alignment = Leading},
                           {AnyView(TextX{.text = answer, .textColor = colors::black, .font = theme::medium(16)})
                                .accessibilityIdentifier("faq.answer")}));
  // Captures a copy of the state member instead of `this`, as the tap comes after `body` has
  // returned. The change is made inside `withAnimation` so that the arrow's half turn and the
  // answer's arrival are animated.
  auto toggle = [isExpanded = isExpanded] {
    withAnimation(Animation::easeInOut(), [&] { isExpanded = !isExpanded.get(); });
  };
  return VStack({.alignment = Center}, {Button(VStack({.alignment = Leading, .spacing = 16}, label), toggle)});
}

AnyView FQAView::body() const {
  // The closures below hold this shared pointer, so the model stays alive as long as they do.
  auto vm = viewModel.object();
  std::vector<AnyView> cards;
  // Each card is inset 10 on either side and the list none, so the cards stand 10 in (the help question pages
  // inset their list as well, and stand 20 in).
  for (const auto& entry : vm->arrQuestionData.get())
    cards.push_back(CardShadowBackground(AnyView(FQAExplandebleButtonView(entry, false)))
                        .padding(Horizontal, 10)
                        .id(entry.id)
                        .accessibilityIdentifier("faq.card." + std::to_string(entry.id)));
  cards.push_back(Spacer());
  AnyView list = ScrollView({.showsIndicators = false}, VStack({.alignment = Center}, std::move(cards))
                                                            .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
                                                            .padding(Vertical, kStandardPadding))
                     .background(AnyView(theme::backgroundColor()).ignoresSafeArea());
  AnyView header = AnyView(HeaderView(HeaderTypes::normal, "FQA", [dismiss = presentationMode.get()] {
                     dismiss();
                   })).padding(Horizontal, 10);
  AnyView screen = help_parts::withLoadingVeil(header, list, vm->inProgress.get()).onAppear([vm] { vm->fetchFAQs(); });
  // Ties the alert to the model's `showError`: closing the alert writes false back, and without
  // that write the flag would stay set and keep the alert up.
  Binding<bool> failed([vm] { return vm->showError.get(); }, [vm](bool shown) { vm->showError = shown; });
  return help_parts::withFailureAlert(screen, failed, vm->errorMessage.get())
      .navigationBarBackButtonHidden(true)
      .accessibilityIdentifier("FQAView");
}

}  // namespace yumbora
