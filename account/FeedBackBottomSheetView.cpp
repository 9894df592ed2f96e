/*
 * Draws the feedback sheet and the subject picker that opens over it. The picker keeps its
 * highlight to itself until confirmSubject writes it through a binding into the form's subject.
 * submitFeedback checks the form and passes both texts to the view model, and the sheet closes
 * only when the send succeeded. A failed check and a failed send share the model's message and
 * flag, so one alert serves both.
 */
#include "account/FeedBackBottomSheetView.h"

#include "account/AccountForms.h"
#include "account/ProfileScreenParts.h"
#include "ui/Buttons.h"
#include "ui/MultilineInputs.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;
using profile_parts::text;

// The subject is checked before the description, so with both blank only the missing subject is
// reported.
bool FeedBackBottomSheetView::validateFeedback() const {
  auto vm = viewModel.object();
  // Returning false lets each check below report and leave in one statement. The message is
  // written before the flag that shows it.
  auto fail = [vm](const char* message) {
    vm->erroMessage = std::string(message);
    vm->showError = true;
    return false;
  };
  if (isBlankEntry(txtsubject.get())) return fail("Please enter a subject");
  if (isBlankEntry(txtTextView.get())) return fail("Please enter description of your problem");
  return true;
}

void FeedBackBottomSheetView::submitFeedback() const {
  if (!validateFeedback()) return;
  // The dismiss action is taken now, because the completion runs later and needs nothing else from
  // the view.
  auto dismiss = presentationMode.get();
  // The model calls this only after a success. On a failure it raises the alert itself, and the
  // sheet stays open with the typed text ready to send again.
  viewModel->sendFeedback(txtsubject.get(), txtTextView.get(), [dismiss](bool sent) {
    if (sent) dismiss();
  });
}

AnyView FeedBackBottomSheetView::body() const {
  const auto self = *this;
  auto vm = viewModel.object();
  auto dismiss = presentationMode.get();
  auto picker = isSubjectSelection;
  const std::string& subject = txtsubject.get();
  // An empty subject stands for "not chosen yet": it shows the prompt in the secondary colour, and
  // validateFeedback refuses it. A default subject in this state would switch off both.
  AnyView subjectRow =
      HStack({.alignment = Center},
             {AnyView(text(subject.empty() ? "Enter Subject" : subject,
                           subject.empty() ? colors::secondary : theme::textColor(), theme::medium(16)))
                  .accessibilityIdentifier("feedback.subject"),
              Spacer(), Image("ic_rightArrow").renderingMode(RenderingMode::Template).foregroundColor(colors::black)})
          .padding(10)
          .padding(Edge::Vertical, 8)
          .background(theme::backgroundColor())
          .clipShape(RoundedRectangle(8, CornerStyle::Continuous));
  // The content shape makes the whole block react to a tap, including the empty stretch that the
  // spacer leaves between the text and the arrow.
  AnyView subjectBlock =
      AnyView(VStack({.alignment = Leading},
                     {AnyView(text("Share your feedback with us", theme::textColor(), theme::semiBold(16)))
                          .padding(Edge::Vertical, 10),
                      subjectRow}))
          .contentShape(Rectangle())
          .onTapGesture([picker] { picker.set(true); })
          .accessibilityIdentifier("feedback.subjectBlock");
  AnyView form =
      VStack(
          {.alignment = Center, .spacing = 16},
          {profile_parts::sheetHeader(
               "Feedback", theme::semiBold(24), [dismiss] { dismiss(); }, "feedback.close"),
           subjectBlock,
           AnyView(CustomTextView(txtTextView.binding(), false, "Please share any issues or questions you may have..."))
               .accessibilityIdentifier("feedback.description"),
           AnyView(ButtonTextX{.text = "Submit Feedback",
                               .textColor = colors::white,
                               .font = theme::semiBold(16),
                               .action = [self] { self.submitFeedback(); }})
               .frame(170, 45)
               .background(theme::mainColor())
               .clipShape(Capsule())
               .accessibilityIdentifier("feedback.submit")})
          .padding(10);
  // The overlay goes in after the form, so it's drawn over it while a send is running.
  std::vector<AnyView> layers{form};
  if (vm->inProgress.get())
    layers.push_back(AnyView(AccountProgressOverlay()).accessibilityIdentifier("feedback.loading"));
  // The binding writes back to the model, so closing the alert clears the flag and the next
  // failure can raise it again.
  Binding<bool> shown([vm] { return vm->showError.get(); }, [vm](bool on) { vm->showError = on; });
  // This binding points at the form's own subject, so a confirmed choice appears in the row above
  // without a callback.
  auto chosen = txtsubject.binding();
  return ZStack({.alignment = alignment::top}, std::move(layers))
      .alert("Yumobra", shown, {AlertButton{.title = "OK"}}, vm->erroMessage.get())
      .sheet(
          isSubjectSelection.binding(), [chosen] { return AnyView(SubjectBottomSheetView(chosen)); },
          SheetOptions{.detents = {Detent::height(700)}, .cornerRadius = 24})
      .accessibilityIdentifier("FeedBackBottomSheetView");
}

// Only this writes to the form; closing the picker from its header leaves the earlier subject as
// it was.
void SubjectBottomSheetView::confirmSubject() const {
  // In a newly made picker, confirming without tapping a row picks the initial highlight, "App
  // Bug/Issue".
  selectSubject.set(selectedSubJect.get());
  // The first pair of parentheses fetches the dismiss action, the second one runs it.
  presentationMode.get()();
}

AnyView SubjectBottomSheetView::body() const {
  const auto self = *this;
  auto dismiss = presentationMode.get();
  auto highlighted = selectedSubJect;
  std::vector<AnyView> rows;
  for (const auto& subject : arrSubject.get()) {
    std::vector<AnyView> parts{text(subject, theme::textColor(), theme::regular(15)), Spacer()};
    // The highlight is matched by text, so the subjects must differ from each other, and the
    // initial highlight must be spelled exactly like its entry in the list for a row to be marked
    // at the start.
    if (subject == selectedSubJect.get())
      parts.push_back(
          AnyView(Image("ic_rightIcon").renderingMode(RenderingMode::Template).foregroundColor(colors::green))
              .accessibilityIdentifier("subject.mark"));
    // A tap only moves the highlight. The action captures its own copy of the subject, since it
    // runs long after the loop variable has gone.
    rows.push_back(AnyView(Button(AnyView(HStack({.alignment = Center}, std::move(parts)))
                                      .frame({.maxWidth = kInfinity})
                                      .padding()
                                      .background(theme::backgroundColor()),
                                  [highlighted, subject] { highlighted.set(subject); }))
                       .accessibilityIdentifier("subject." + subject));
  }
  // Only the rows scroll; the header and "Confirm" stay outside the scroll view, within reach
  // however long the list is.
  return VStack({.alignment = Center, .spacing = 24},
                {profile_parts::sheetHeader(
                     "Subject", theme::semiBold(24), [dismiss] { dismiss(); }, "subject.close"),
                 ScrollView(VStack({.alignment = Center, .spacing = 16}, std::move(rows))),
                 AnyView(ButtonTextX{.text = "Confirm",
                                     .textColor = colors::white,
                                     .font = theme::semiBold(16),
                                     .action = [self] { self.confirmSubject(); }})
                     .frame(100, 45)
                     .background(theme::mainColor())
                     .clipShape(Capsule())
                     .accessibilityIdentifier("subject.confirm")})
      .padding(10)
      .accessibilityIdentifier("SubjectBottomSheetView");
}

}  // namespace yumbora
