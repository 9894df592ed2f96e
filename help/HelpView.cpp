/*
 * Draws the help screen and its three question pages. `HelpView` fetches the topics, lists them
 * with two fixed rows below, and pushes a page through the coordinator on a tap. `helpTopicPage`
 * turns a topic into that page and packs the topic's questions into it, so the question pages make
 * no request of their own. All three are built by `questionPage` and differ only in title, gap and
 * identifier.
 */
#include "help/HelpView.h"

#include "help/HelpScreenParts.h"
#include "ui/Decorations.h"
#include "ui/HeaderView.h"
#include "ui/QuestionRow.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

// Topics are recognised by exact name, capitals included: "order help" opens the order page, while
// "Order Help" would give no page. The caller treats an empty result as a row that does nothing.
std::optional<Page> helpTopicPage(const HelpModel& topic) {
  if (topic.name == "Payment help") return Page::paymenthelp(topic.accountAnswer);
  if (topic.name == "order help") return Page::orderhelp(topic.accountAnswer);
  if (topic.name == "Account Help") return Page::accounthelp(topic.accountAnswer);
  return std::nullopt;
}

AnyView HelpRowView::body() const {
  const auto& topic = helpList.get();
  // Added rows show their own title and ignore the topic; the others show the topic's name, or
  // nothing when the topic is null.
  const std::string text = addedRow.get() ? title.get() : (topic ? topic->name : std::string());
  return Button(VStack({.alignment = Leading},
                       {AnyView(TextX{.text = text, .textColor = theme::textColor(), .font = theme::medium(16)})
                            .padding(Vertical, kStandardPadding)})
                    .frame({.maxWidth = kInfinity, .maxHeight = kInfinity, .alignment = alignment::leading}),
                [tapped = ontapped] {
                  // Calling an empty `std::function` throws, so a row without an action must be
                  // checked for.
                  if (tapped) tapped();
                })
      .frame({.height = 50})
      .frame({.maxWidth = kInfinity, .alignment = alignment::leading});
}

AnyView HelpView::body() const {
  auto vm = profileVM.object();
  auto coordinator = coordinators.object();
  // A copy of the state member for the closure below, which reads and clears the flag after `body`
  // has returned.
  auto once = isOneTimeAPICall;
  std::vector<AnyView> rows;
  const auto& topics = vm->arrHelp.get();
  for (std::size_t index = 0; index < topics.size(); ++index) {
    const auto& topic = topics[index];
    // Holds its own copies of the coordinator and the topic pointer, so a tap still works on the
    // right topic if the list is replaced meanwhile. A null topic or an unknown name leaves the
    // user on this screen.
    auto open = [coordinator, topic] {
      if (!topic) return;
      if (auto page = helpTopicPage(*topic)) coordinator->push(std::move(*page));
    };
    // Topics are told apart by their place as well, so two topics with one id are two rows.
    rows.push_back(AnyView(HelpRowView(topic, "", false, false, open))
                       .padding(2)
                       .id(std::to_string(index) + ":" + std::to_string(topic ? topic->id : 0))
                       .accessibilityIdentifier("help.topic." + std::to_string(index)));
  }
  // The two fixed rows are added outside the loop, so they are there even while the topic list is
  // empty. They pass a blank topic because their text comes from the title.
  rows.push_back(AnyView(HelpRowView(std::make_shared<HelpModel>(), "Chat", false, true,
                                     [coordinator] { coordinator->push(Page::plain(PageCase::chathelp)); }))
                     .padding(2)
                     .id("chat")
                     .accessibilityIdentifier("help.chat"));
  rows.push_back(AnyView(HelpRowView(std::make_shared<HelpModel>(), "Contact Yumbora", true, true,
                                     [coordinator] { coordinator->push(Page::plain(PageCase::contactyumbora)); }))
                     .padding(2)
                     .id("contact")
                     .accessibilityIdentifier("help.contact"));

  AnyView list = ScrollView({.showsIndicators = false},
                            VStack({.alignment = Center}, std::move(rows)).padding(EdgeInsets{10, 0, 50, 0}))
                     .padding(Horizontal, 10)
                     .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
                     .background(AnyView(theme::backgroundColor()).ignoresSafeArea())
                     .onAppear([vm, once] {
                       // The list appears again when the user comes back from a pushed page; the
                       // flag keeps that from starting another request. It is cleared right after
                       // the call, whatever the outcome of the request.
                       if (!once.get()) return;
                       vm->fetchAccountHelp();
                       once.set(false);
                     });
  AnyView header = AnyView(HeaderView(HeaderTypes::normal, "Help", [dismiss = presentationMode.get()] {
                     dismiss();
                   })).padding(Horizontal, 10);
  AnyView screen = help_parts::withLoadingVeil(header, list, vm->inProgress.get());
  // Lets the alert clear the model's `showError` when it closes, as on the FAQ screen.
  Binding<bool> failed([vm] { return vm->showError.get(); }, [vm](bool shown) { vm->showError = shown; });
  return help_parts::withFailureAlert(screen, failed, vm->errorMessage.get())
      .navigationBarBackButtonHidden(true)
      .accessibilityIdentifier("HelpView");
}

namespace {

// Lays out the given questions as collapsed cards under a header. `gap` is the space between
// header and list: 16 for account and payment, 0 for orders.
AnyView questionPage(const char* title, double gap, const std::vector<std::shared_ptr<QuestionModel>>& questions,
                     const DismissAction& dismiss, const char* identifier) {
  std::vector<AnyView> cards;
  for (const auto& question : questions) {
    // A null question still gets a card, under id 0.
    const std::int64_t id = question ? question->id : 0;
    cards.push_back(CardShadowBackground(AnyView(ExplandebleButtonView(question, "", false)))
                        .padding(Horizontal, 10)
                        .id(id)
                        .accessibilityIdentifier("help.question." + std::to_string(id)));
  }
  // The list adds 10 on either side to the 10 each card already has, so the cards stand 20 in.
  AnyView list = ScrollView({.showsIndicators = false}, VStack({.alignment = Center, .spacing = 24}, std::move(cards))
                                                            .padding(Vertical, kStandardPadding)
                                                            .padding(Horizontal, 10))
                     .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
                     .background(AnyView(theme::backgroundColor()).ignoresSafeArea());
  // `dismiss` arrives by reference, but the lambda captures a copy, which it needs because Back is
  // tapped after this function has returned.
  return VStack(
             {.alignment = Center, .spacing = gap},
             {AnyView(HeaderView(HeaderTypes::normal, title, [dismiss] { dismiss(); })).padding(Horizontal, 10), list})
      .navigationBarBackButtonHidden(true)
      .accessibilityIdentifier(identifier);
}

}  // namespace

AnyView AccountHelpVIew::body() const {
  return questionPage("Account Help", 16, arrQuestion.get(), presentationMode.get(), "AccountHelpVIew");
}

AnyView PaymentHelpView::body() const {
  return questionPage("Payment Help", 16, arrQuestion.get(), presentationMode.get(), "PaymentHelpView");
}

AnyView OrderHelpView::body() const {
  return questionPage("Order Help", 0, arrQuestion.get(), presentationMode.get(), "OrderHelpView");
}

}  // namespace yumbora
