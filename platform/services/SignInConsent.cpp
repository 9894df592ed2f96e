/*
 * Asks the user which identity to sign in with, either on a full-screen sheet or from a queue of
 * prepared answers. On the sheet, every button leads to one decide callback, which lets only the
 * first choice through, dismisses the sheet and then passes the choice on. The scripted variant
 * shows nothing and delivers its answer through the main queue. In both, an empty optional stands
 * for a cancelled sign-in.
 */
#include "platform/services/SignInConsent.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/UI.h"
#include "platform/ui/uikit/HostingController.h"

namespace platform::services {

using namespace platform::ui;

// The text also ends the sheet's own accessibility identifier, as in "consent.google", so changing
// it changes what UI tests look up.
const char* providerName(SocialProvider provider) { return provider == SocialProvider::apple ? "apple" : "google"; }

namespace {

const char* providerTitle(SocialProvider provider) {
  return provider == SocialProvider::apple ? "Sign in with Apple" : "Sign in with Google";
}

// The provider's consent page: the identities used here before, or a typed one, then Continue or Cancel.
struct ConsentSheet : View<ConsentSheet> {
  // ask sets provider, known and decide before the sheet is wrapped in a view; decide has to be
  // set, since the buttons call it without a check.
  SocialProvider provider = SocialProvider::google;
  std::vector<ConsentChoice> known;
  std::function<void(std::optional<ConsentChoice>)> decide;
  State<std::string> email{""};
  State<std::string> name{""};

  AnyView body() const {
    // The button actions capture this copy instead of the view itself, so they do not depend on
    // this ConsentSheet still existing when tapped.
    auto decided = decide;
    std::vector<AnyView> rows{
        Text(providerTitle(provider))
            .font(Font::system(22, FontWeight::Semibold))
            .accessibilityIdentifier("consent.title"),
        Text("Choose an account to continue to Yumbora").font(Font::system(15)).foregroundColor(colors::grayText)};
    // Identifiers follow the position in known, so the first entry is "consent.known.0". An entry
    // without a name shows its email on both lines.
    for (std::size_t i = 0; i < known.size(); ++i) {
      auto choice = known[i];
      rows.push_back(Button(VStack({.alignment = Leading, .spacing = 2},
                                   {Text(choice.name.empty() ? choice.email : choice.name).font(Font::system(16)),
                                    Text(choice.email).font(Font::system(13)).foregroundColor(colors::grayText)})
                                .frame({.maxWidth = kInfinity, .alignment = alignment::leading})
                                .padding(12)
                                .background(Color::rgb(0.95, 0.95, 0.95))
                                .clipShape(RoundedRectangle(10)),
                            [decided, choice] { decided(choice); })
                         .accessibilityIdentifier("consent.known." + std::to_string(i)));
    }
    auto pill = [](AnyView field) {
      return field.padding(Horizontal, 12)
          .frame(std::nullopt, 44)
          .background(Color::rgb(0.95, 0.95, 0.95))
          .clipShape(RoundedRectangle(10));
    };
    rows.push_back(pill(TextField("Name", name.binding())).accessibilityIdentifier("consent.name"));
    rows.push_back(pill(TextField("Email", email.binding())).accessibilityIdentifier("consent.email"));
    // The Continue action captures copies of the State objects, not of their text, and reads them
    // with get() at the moment of the tap.
    auto typedEmail = email;
    auto typedName = name;
    rows.push_back(
        Button(Text("Continue").foregroundColor(colors::white).frame({.maxWidth = kInfinity}).frame(std::nullopt, 44),
               [decided, typedEmail, typedName] {
                 // Without an email the tap does nothing and the sheet stays open; the name may be
                 // empty.
                 if (typedEmail.get().empty()) return;
                 decided(ConsentChoice{typedEmail.get(), typedName.get()});
               })
            .background(Color::rgb(0.1, 0.45, 0.9))
            .clipShape(RoundedRectangle(10))
            .accessibilityIdentifier("consent.continue"));
    rows.push_back(Button(Text("Cancel").foregroundColor(colors::blueText), [decided] {
                     decided(std::nullopt);
                   }).accessibilityIdentifier("consent.cancel"));
    rows.push_back(Spacer());
    return VStack({.spacing = 14}, std::move(rows))
        .padding(24)
        .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
        .background(colors::white)
        .accessibilityIdentifier("consent." + std::string(providerName(provider)));
  }
};

}  // namespace

void SheetConsentBackend::ask(SocialProvider provider, uikit::ViewController& presenting,
                              const std::vector<ConsentChoice>& known, Answer answer) {
  // decide is copied along with the sheet, so the flag lives on the heap where all copies share
  // it. A second tap while the sheet is closing finds it set and is ignored.
  auto answered = std::make_shared<bool>(false);
  // decide is needed before the controller that shows the sheet exists, so it gets an empty box
  // that is filled once the controller is made. The box holds a weak pointer because a strong one
  // would form a cycle: the controller owns the sheet, the sheet owns decide, and decide would own
  // the controller.
  auto controller = std::make_shared<std::weak_ptr<uikit::ViewController>>();
  ConsentSheet sheet;
  sheet.provider = provider;
  sheet.known = known;
  sheet.decide = [answered, controller, answer = std::move(answer)](std::optional<ConsentChoice> choice) {
    if (*answered) return;
    *answered = true;
    // Handed to dismiss as its completion, so the caller can present something else once the sheet
    // is gone. If the controller no longer exists, the main queue delivers the answer instead.
    auto finish = [answer, choice] { answer(choice); };
    if (auto shown = controller->lock())
      shown->dismiss(true, finish);
    else
      foundation::DispatchQueue::main().async(finish);
  };
  auto hosting = std::make_shared<uikit::HostingController>(AnyView(sheet));
  hosting->setModalPresentationStyle(uikit::ModalPresentationStyle::FullScreen);
  *controller = hosting;
  presenting.present(hosting, true);
}

// With one prepared answer and two asks, the first ask gets that answer and the second is
// cancelled.
void ScriptedConsentBackend::ask(SocialProvider, uikit::ViewController&, const std::vector<ConsentChoice>& known,
                                 Answer answer) {
  ++asked_;
  lastKnown_ = known;
  std::optional<ConsentChoice> choice;
  if (!answers_.empty()) {
    choice = std::move(answers_.front());
    answers_.pop_front();
  }
  // Queued rather than called inline, so a caller on the main queue sees ask return before its
  // answer runs.
  foundation::DispatchQueue::main().async([answer = std::move(answer), choice] { answer(choice); });
}

}  // namespace platform::services
