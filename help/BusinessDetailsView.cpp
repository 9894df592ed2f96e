/*
 * Runs the partner application as a single view whose state holds the current page, the answers
 * and the flags for its sheets. `body` stacks header, progress bar and current page, adds the Next
 * bar where it applies, then hangs the picker sheets and the confirmation on the result. A tap on
 * a selection box flips a flag, the sheet bound to that flag opens, and the sheet is handed a
 * binding to the answer it edits. Page number and header title are separate states, so page
 * changes go through `goToNextPage`, which updates both.
 */
#include "help/BusinessDetailsView.h"

#include "help/PartnerSheets.h"
#include "ui/CustomAlertView.h"
#include "ui/DisableAnimationsTransaction.h"
#include "ui/HeaderView.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

namespace {
// The system background colour of the light appearance.
const Color kFieldBackground = colors::white;
}  // namespace

namespace partner_form {

AnyView fieldLabel(const std::string& text) {
  return TextX{.text = text, .textColor = theme::textColor(), .font = theme::medium(16)};
}

// Text box bound directly to an answer, so edits land in the form's state without a save step.
AnyView textBox(const std::string& placeholder, Binding<std::string> text, const std::string& identifier) {
  // Read before `text` is moved into the field below; afterwards the binding may no longer be
  // readable. Empty picks the quiet colour, anything typed the normal one.
  const bool empty = text.get().empty();
  return TextField(placeholder, std::move(text))
      .font(theme::medium(14))
      .foregroundColor(empty ? theme::subdarkTextColor() : theme::textColor())
      .padding(EdgeInsets{16, 10, 16, 10})
      .background(kFieldBackground)
      .clipShape(RoundedRectangle(12, CornerStyle::Continuous))
      .accessibilityIdentifier(identifier);
}

AnyView labelledTextBox(const std::string& label, const std::string& placeholder, Binding<std::string> text,
                        const std::string& identifier) {
  return VStack({.alignment = Leading, .spacing = 8},
                {fieldLabel(label), textBox(placeholder, std::move(text), identifier)});
}

// Shows `value` with an arrow and flips `flag` on a tap. It knows nothing of the sheet: the caller
// passes the same flag that `withSheets` presents on.
AnyView selectionBox(const std::string& label, AnyView value, Binding<bool> flag, const std::string& identifier) {
  // The rectangular content shape comes before the tap gesture so that the empty stretch made by
  // the spacer takes taps too, not just the text and the arrow.
  AnyView box = AnyView(HStack({.alignment = Center}, {std::move(value), Spacer(), Image("ic_rightArrow")}))
                    .padding(EdgeInsets{16, 10, 16, 10})
                    .background(kFieldBackground)
                    .clipShape(RoundedRectangle(12, CornerStyle::Continuous))
                    .contentShape(Rectangle())
                    .onTapGesture([flag] { flag.set(!flag.get()); })
                    .accessibilityIdentifier(identifier);
  return VStack({.alignment = Leading, .spacing = 10}, {fieldLabel(label), box});
}

// Only the image is a button; a tap on the text does nothing. `side` sizes the box and `fontSize`
// the text, and the leading padding keeps the small target out of the back-swipe strip.
AnyView checkRow(const std::string& image, std::function<void()> toggle, const std::string& text, double side,
                 double fontSize, const std::string& identifier) {
  return AnyView(
             HStack({.alignment = Center},
                    {Button(Image(image), std::move(toggle)).frame(side, side).accessibilityIdentifier(identifier),
                     TextX{.text = text, .textColor = theme::textColor(), .font = theme::medium(fontSize)}, Spacer()}))
      .padding(Leading, kBackSwipeClearance);
}

AnyView actionButtonLabel(const std::string& text) {
  return TextX{.text = text, .textColor = colors::white, .font = theme::semiBold(16)};
}

}  // namespace partner_form

// Moves one page forward and sets the matching title. From page 0, `next` is 1 and both states
// change; on `kLastPage`, `next` exceeds the limit and neither does, so the page number cannot run
// past the end here.
void BusinessDetailsView::goToNextPage() const {
  const int next = selectionTab.get() + 1;
  if (next > partner::kLastPage) return;
  selectionTab = next;
  updateHeaderTitle(next);
}

// Takes the page as an argument instead of reading `selectionTab`, so the caller must pass the
// page it has just set or the title will not match.
void BusinessDetailsView::updateHeaderTitle(int page) const { headerTitle = partner::formTitle(page); }

// The first call fetches the dismiss action from the environment, the second runs it.
void BusinessDetailsView::dismissForm() const { presentationMode.get()(); }

void BusinessDetailsView::toggleTradingNameCheck() const { isTradingNameChange = !isTradingNameChange.get(); }

// Derived from the flag at each build rather than stored, so box and answer cannot disagree. The
// owner and agreement boxes work the same way on their own flags.
std::string BusinessDetailsView::tradingNameCheckImage() const {
  return isTradingNameChange.get() ? "ic_checkbox" : "ic_checkboxblank";
}

void BusinessDetailsView::toggleOwnerCheck() const { isBusinessOwner = !isBusinessOwner.get(); }

std::string BusinessDetailsView::ownerCheckImage() const {
  return isBusinessOwner.get() ? "ic_checkbox" : "ic_checkboxblank";
}

void BusinessDetailsView::toggleAgreementCheck() const { isAgreement = !isAgreement.get(); }

std::string BusinessDetailsView::agreementCheckImage() const {
  return isAgreement.get() ? "ic_checkbox" : "ic_checkboxblank";
}

// Only raises the confirmation, and only once the agreement is ticked; without the tick the call
// changes nothing.
void BusinessDetailsView::submitApplication() const {
  if (isAgreement.get()) isPresentSubmitPopup = true;
}

// Picks the page from `selectionTab` and gives it a common frame, aligned to the top.
AnyView BusinessDetailsView::pageContainer() const {
  // Only the page on screen is built: the answers live in the form, not in its pages.
  const int page = selectionTab.get();
  AnyView content;
  switch (page) {
    case 0:
      content =
          VStack({.alignment = Center}, {VStack({.alignment = Leading, .spacing = 24}, {businessPage(), Spacer()})})
              .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
              .padding(EdgeInsets{24, 10, 0, 10})
              .background(AnyView(theme::backgroundColor()).ignoresSafeArea());
      break;
    // The restaurant and owner pages share one frame and padding, so only the inner page differs.
    case 1:
    case 2:
      content = VStack({.alignment = Center, .spacing = 24}, {page == 1 ? restaurantPage() : ownerDetailsPage()})
                    .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
                    .padding(EdgeInsets{24, 10, 24, 10})
                    .background(AnyView(theme::backgroundColor()).ignoresSafeArea());
      break;
    case 3:
      content = receiveOrdersPage();
      break;
    case 4:
      content = partnerOfferPage();
      break;
    // Takes the last page and also any number without a case above, so `content` is always set.
    default:
      content = agreementPage();
      break;
  }
  // The id changes with the page, so each page counts as a new view and not as an update of the
  // one before. The identifier follows the same number, for example "partner.page.3" for the order
  // receiving page.
  return AnyView(content)
      .frame({.maxWidth = kInfinity, .maxHeight = kInfinity, .alignment = alignment::top})
      .id(page)
      .accessibilityIdentifier("partner.page." + std::to_string(page));
}

// The button acts through `self`, a copy of the view, because the tap comes long after this call
// has returned.
AnyView BusinessDetailsView::bottomBar() const {
  const BusinessDetailsView self = *this;
  return VStack({.alignment = Center}, {Button(partner_form::actionButtonLabel("Next")
                                                   .padding(EdgeInsets{12, 20, 12, 20})
                                                   .background(theme::darkTextColor())
                                                   .clipShape(Capsule()),
                                               [self] { self.goToNextPage(); })
                                            .accessibilityIdentifier("partner.next")
                                            .padding(Top, kStandardPadding)})
      .frame({.maxWidth = kInfinity})
      .background(AnyView(kFieldBackground).ignoresSafeArea());
}

// Attaches the five pickers to the whole form rather than to a page, one flag and one answer each.
// Each closure captures just the binding to its answer, so a choice is written into the form's
// state and the page shows it on the next build. A new picker needs its own flag, or two sheets
// would open together.
AnyView BusinessDetailsView::withSheets(AnyView form) const {
  return form
      .sheet(
          isPresentCompanyNameView.binding(),
          [bind = companyType.binding()] { return AnyView(CompanyTypeSheetView(bind)); },
          SheetOptions{.detents = {Detent::medium()}})
      .sheet(
          isPresentBusinessAddressView.binding(),
          [bind = selectionAddress.binding()] { return AnyView(BusinessAddressSheetView(bind)); },
          SheetOptions{.detents = {Detent::large()}})
      .sheet(
          isPresentCusinessView.binding(),
          [bind = selectionCusiness.binding()] { return AnyView(CusinessSelectionSheetView(bind)); },
          SheetOptions{.detents = {Detent::large()}})
      .sheet(
          isPresentNumberOfLocationView.binding(),
          [bind = selectionNumberOfLocation.binding()] { return AnyView(NumberOfLocationSheetView(bind)); },
          SheetOptions{.detents = {Detent::height(400)}})
      .sheet(
          isPresentDeliveryView.binding(),
          [bind = selectionDeliverProvide.binding()] { return AnyView(DeliverProvideSheetView(bind)); },
          SheetOptions{.detents = {Detent::height(400)}});
}

AnyView BusinessDetailsView::body() const {
  const BusinessDetailsView self = *this;
  std::vector<AnyView> column = {
      AnyView(HeaderView::followingTitle(HeaderTypes::normal, headerTitle.get(), [self] { self.dismissForm(); }))
          .padding(Horizontal, 10)
          .padding(Bottom, 16)
          .accessibilityIdentifier("partner.header"),
      AnyView(ProgressView(progressValue.get(), 100))
          .tint(theme::mainColor())
          .accessibilityIdentifier("partner.progress"),
      pageContainer()};
  AnyView form = VStack({.alignment = Center, .spacing = 0}, std::move(column));
  // The last page goes without the Next bar, since `goToNextPage` would do nothing there. On the
  // others the bar is laid over the bottom edge of the form, not stacked below it.
  if (selectionTab.get() != partner::kLastPage) form = ZStack({.alignment = alignment::bottom}, {form, bottomBar()});
  // `popup` is the binding shared by the cover, the alert inside it and the transaction, so all
  // three follow one flag. It and `notice` are captured by value and do not depend on this view
  // object.
  auto popup = isPresentSubmitPopup.binding();
  auto notice = isSubmitNoticeShown;
  return withSheets(form)
      .fullScreenCover(
          popup,
          [popup, image = customAlertIMG.binding(), notice] {
            // Confirm runs only the small callback that sets `isSubmitNoticeShown`; the last
            // closure supplies the alert's text block.
            return AnyView(CustomAlertView<>(
                "Are you happy to submit your application? ", popup, image, "Confirm", [notice] { notice.set(true); },
                [] {
                  return AnyView(
                      VStack({.alignment = Leading},
                             {TextX{.text = "Are you happy to submit your application? ",
                                    .textColor = theme::textColor(),
                                    .font = theme::semiBold(18)},
                              TextX{.text = "Be sure to check all your details are correct before confirming.",
                                    .textColor = theme::subdarkTextColor(),
                                    .font = theme::medium(14)}}));
                }));
          },
          {.clearBackground = true})
      .transaction(disableAnimationsTransaction(popup))
      .navigationBarBackButtonHidden(true)
      .accessibilityIdentifier("BusinessDetailsView");
}

}  // namespace yumbora
