/*
 * Connects the help page cases to the views that draw them. Each entry is a small factory that
 * builds its view when called, and the three question pages also receive the questions carried
 * inside the page value.
 */
#include "help/HelpScreens.h"

#include "help/BecomePartnerView.h"
#include "help/FQAView.h"
#include "help/HelpView.h"

namespace yumbora {

using platform::ui::AnyView;

namespace {

// A page that carries no `Questions` payload gives an empty list, so the screen opens with its
// header and no cards.
std::vector<std::shared_ptr<QuestionModel>> questionsOf(const Page& page) {
  const auto* questions = page.as<page::Questions>();
  return questions ? questions->question : std::vector<std::shared_ptr<QuestionModel>>{};
}

}  // namespace

void addHelpScreens(ScreenDirectory& directory) {
  directory.addPage(PageCase::help, [](const Page&) { return AnyView(HelpView()); });
  directory.addPage(PageCase::accounthelp,
                    [](const Page& page) { return AnyView(AccountHelpVIew(questionsOf(page))); });
  directory.addPage(PageCase::paymenthelp,
                    [](const Page& page) { return AnyView(PaymentHelpView(questionsOf(page))); });
  directory.addPage(PageCase::orderhelp, [](const Page& page) { return AnyView(OrderHelpView(questionsOf(page))); });
  directory.addPage(PageCase::FQAView, [](const Page&) { return AnyView(FQAView()); });
  directory.addPage(PageCase::becomepartnerView, [](const Page&) { return AnyView(BecomePartnerView()); });
}

}  // namespace yumbora
