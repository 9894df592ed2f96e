/*
 * Draws the wallet and carries out its card actions on a ProfileViewModels whose card list decides
 * between the carousel and the placeholder. Cards are fetched when the screen appears and again
 * when the add or edit sheet closes. Swipes and taps change the view's state, while default
 * choices also go to StoredValues. Deletion has two steps: deleteCurrentCard notes the card's id
 * and sends the request, then cardsChanged, run when the listed ids change, settles the defaults
 * by what the list now holds.
 */
#include "basket/wallet/MyWalletView.h"

#include <iostream>

#include "basket/wallet/CardFaces.h"
#include "basket/wallet/CustomAlertCover.h"
#include "basket/wallet/PaymentRows.h"
#include "basket/wallet/WalletCardSheets.h"
#include "basket/wallet/WalletRules.h"
#include "basket/wallet/WalletStyle.h"
#include "network/StoredValues.h"
#include "platform/ui/UI.h"
#include "ui/Buttons.h"
#include "ui/HeaderView.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;
using wallet_style::named;
using wallet_style::text;
namespace rules = wallet_rules;

namespace {

// Gives onChange a value to compare: the ids in list order. Adding, removing or reordering cards
// changes it, while an edit that keeps the id does not.
std::vector<std::int64_t> walletCardIds(const std::vector<CardModel>& cards) {
  std::vector<std::int64_t> ids;
  for (const auto& card : cards) ids.push_back(card.id);
  return ids;
}

}  // namespace

// The list can shrink before cardsChanged has corrected the stored index, so drawing and deleting
// read the index through this clamp. An empty list has no valid position, so callers that
// subscript with the result check for empty first.
int MyWalletView::shownIndex() const {
  return rules::clampedCardIndex(currentIndex.get(), profileVM->arrCards.get().size());
}

void MyWalletView::makeDefaultCard(int index) const {
  const auto& cards = profileVM->arrCards.get();
  // The index was captured when the face was drawn, and the list may have been replaced since, so
  // a position that no longer exists is ignored.
  if (index < 0 || index >= static_cast<int>(cards.size())) return;
  // The choice is written to the view model and to the store, because cardsBlock passes both to
  // isDefaultCard when it marks the default face.
  profileVM->selectedCard = cards[index];
  StoredValues::setSelectedCard(cards[index]);
}

void MyWalletView::setDefaultPaymentMethod(const std::string& method) const {
  // The state keeps the row's title, which defaultMethodBlock compares with. "Apple Pay" is also
  // stored under that title, matching a row that has no storedModeKey.
  selectPaymentMethod.set(method);
  // The card choice is kept as the card payment method's own key, which checkout adopts.
  StoredValues::setSelectedPaymentMode(method == "Card" ? std::string(rules::kCardPaymentMode) : method);
}

void MyWalletView::deleteCurrentCard() const {
  const auto& cards = profileVM->arrCards.get();
  if (cards.empty()) return;
  // A copy, not a reference: deleteCard works on the view model that owns the list, and the card
  // must stay valid if that list changes during the call.
  const CardModel card = cards[shownIndex()];
  // Noted before the request, so cardsChanged can recognise the deletion however soon the list
  // changes. The defaults stay untouched here because the card may turn out not to be deleted.
  deletingCardId.set(card.id);
  profileVM.object()->deleteCard(card);
}

void MyWalletView::carouselDragEnded(double translation, double width) const {
  std::clog << "translation: " << translation << " threshold: " << translation / (width + 0.3) << std::endl;
  // The new position is computed from the card count and the horizontal drag relative to the
  // carousel's width.
  currentIndex.set(rules::swipedCardIndex(currentIndex.get(), profileVM->arrCards.get().size(), translation, width));
}

// Runs for every change of the ids, whether or not a deletion is pending; the index is corrected
// first in either case.
void MyWalletView::cardsChanged() const {
  const auto& cards = profileVM->arrCards.get();
  currentIndex.set(rules::clampedCardIndex(currentIndex.get(), cards.size()));
  const std::int64_t deleted = deletingCardId.get();
  // Zero means no deletion is pending, so a change caused by adding a card leaves the defaults
  // alone.
  if (deleted == 0) return;
  // Cleared before the outcome is known, so a later change of the list is not taken for the result
  // of this deletion.
  deletingCardId.set(0);
  // Finding the id means the card was not removed, and its default status must survive. With 7
  // pending, a list of 5, 7, 9 returns here, while 5, 9 goes on to update the defaults.
  for (const auto& card : cards)
    if (card.id == deleted) return;
  StoredValues::setSelectedCard(rules::defaultAfterDeletion(StoredValues::selectedCard(), deleted));
  // The view model holds its own copy of the default card. It is reset to an empty CardModel when
  // it was the deleted one; another choice made during this visit stays.
  if (profileVM->selectedCard.get().id == deleted) profileVM->selectedCard = CardModel{};
}

// Expects at least one card; body calls emptyBlock instead when the list is empty.
AnyView MyWalletView::cardsBlock(const GeometryProxy& geometry) const {
  const auto self = *this;
  const auto& cards = profileVM->arrCards.get();
  const int current = shownIndex();
  const auto stored = StoredValues::selectedCard();
  const CardModel madeDefault = profileVM->selectedCard.get();
  // Faces read the clamped index but write straight to the state, so a stale stored value does not
  // reach them.
  Binding<int> index([self] { return self.shownIndex(); }, [self](int value) { self.currentIndex.set(value); });
  std::vector<AnyView> faces;
  for (int i = 0; i < static_cast<int>(cards.size()); ++i) {
    // All faces share one stack and are spread by their distance from the current one, 0.65 of the
    // width per step. With a width of 400 and current index 1, cards 0, 1 and 2 sit at -260, 0 and
    // 260, so neighbours partly show. The tap handler captures the position, not the card, hence
    // the range check in makeDefaultCard.
    faces.push_back(AnyView(CarsolCardView{.card = cards[i],
                                           .index = i,
                                           .geomatry = geometry,
                                           .currentIndex = index,
                                           .isDefaultSelection = rules::isDefaultCard(cards[i], stored, madeDefault),
                                           .isDemoCard = false,
                                           .isAddcard = false,
                                           .onTapToDefaultSelect = [self, i] { self.makeDefaultCard(i); }})
                        .offset(geometry.size.width * (i - current) * 0.65, 0)
                        .id(i));
  }
  // Both buttons concern the card in front, but they just raise a flag: edit opens the sheet, and
  // delete opens the alert, whose action button does the deleting.
  std::vector<AnyView> block{
      ZStack({.alignment = alignment::leading}, std::move(faces)).ignoresSafeArea(),
      HStack({.alignment = Center, .spacing = 20},
             {Spacer(),
              Button(Image("ic_editprofile").resizable().frame(25, 25), [self] { self.isEditCard.set(true); })
                  .accessibilityIdentifier("wallet.edit"),
              Button(Image("ic_deletedFill").resizable().frame(30, 30), [self] { self.presentPopupView.set(true); })
                  .accessibilityIdentifier("wallet.delete"),
              Spacer()})};
  // A single card needs no position markers. With more, the current one is drawn 20 wide and the
  // rest 8, using the same clamped index as the faces.
  if (cards.size() >= 2) {
    std::vector<AnyView> markers;
    for (int i = 0; i < static_cast<int>(cards.size()); ++i)
      markers.push_back(
          AnyView(Capsule().fill(i == current ? theme::mainColor() : colors::secondary))
              .frame(i == current ? 20 : 8, 8)
              .accessibilityIdentifier("wallet.marker." + std::to_string(i) + (i == current ? ".current" : "")));
    block.push_back(HStack({Spacer(), HStack({.spacing = 8}, std::move(markers)), Spacer()}));
  }
  return VStack({.alignment = Leading, .spacing = 20}, std::move(block));
}

// Stands in for the carousel while the list is empty. The card is a fixed sample, and its overlaid
// button raises the same flag as the "Add new card" row, so both open one sheet.
AnyView MyWalletView::emptyBlock() const {
  const auto self = *this;
  AnyView placeholder =
      ZStack({Image("no-card-layer").resizable(),
              VStack({.alignment = Leading},
                     {HStack({text("Debit", colors::black, "Gilroy-Medium", 16), Spacer(),
                              Image("yumobraicon")
                                  .resizable()
                                  .renderingMode(RenderingMode::Template)
                                  .foregroundColor(colors::black)
                                  .frame(52, 40)}),
                      // The name over the number, clear of the centred "Tap to add a card" and of the chip.
                      Spacer(), text("Your Name", colors::black, "Gilroy-Medium", 16),
                      HStack({AnyView(text("•••• •••• •••• ••••", colors::black, "Gilroy-SemiBold", 20))
                                  .fixedSize()
                                  .padding(Edge::Top, 10),
                              Spacer(), AnyView(text("MM/YY", colors::black, "Gilroy-Medium", 14)).fixedSize()})})
                  .padding()})
          .frame(340, 200)
          .background(AnyView(colors::white))
          .clipShape(RoundedRectangle(18, CornerStyle::Continuous))
          .shadow(colors::gray.opacity(0.3), 3)
          .padding(1)
          .overlay(AnyView(ButtonTextX{.text = "Tap to add a card",
                                       .textColor = colors::black,
                                       .font = theme::medium(14),
                                       .action = [self] { self.isAddCard.set(true); }})
                       .frame(140, 40)
                       .background(AnyView(colors::gray.opacity(0.7)))
                       .clipShape(Capsule())
                       .accessibilityIdentifier("wallet.tapToAdd"));
  return VStack(
             {.alignment = Center, .spacing = 16},
             {HStack({Spacer(), placeholder, Spacer()}),
              // A wallet that could not load says why, rather than that it holds no card.
              profileVM->showError.get() ? text(profileVM->errorMessage.get(), colors::grayText, "Gilroy-Medium", 16)
                                         : text("You haven’t added any cards yet", colors::gray, "Gilroy-Medium", 16)})
      .frame({.maxWidth = kInfinity})
      .accessibilityIdentifier("wallet.empty");
}

AnyView MyWalletView::defaultMethodBlock() const {
  const auto self = *this;
  // Empty until a row is tapped in this visit. Until then neither row is selected from here, and
  // the tick comes from the stored mode that PaymentRowView looks up itself. The Card row passes
  // storedModeKey because its choice is stored under that key rather than its title.
  const std::string chosen = selectPaymentMethod.get();
  return VStack({.alignment = Leading, .spacing = 12},
                {text("Default Payment Method", theme::textColor(), "Gilroy-Medium", 20),
                 PaymentRowView{.title = std::string("Card"),
                                .imageIcon = std::string("ic_cardpay"),
                                .isSelection = chosen == "Card",
                                .ontapped = [self] { self.setDefaultPaymentMethod("Card"); },
                                .storedModeKey = std::string(rules::kCardPaymentMode)},
                 PaymentRowView{.title = std::string("Apple Pay"),
                                .imageIcon = std::string("ic_applepayment"),
                                .isSelection = chosen == "Apple Pay",
                                .ontapped = [self] { self.setDefaultPaymentMethod("Apple Pay"); }}})
      .padding(Edge::Horizontal, 10);
}

AnyView MyWalletView::addCardRow() const {
  const auto self = *this;
  return HStack({Spacer(),
                 // The plus is drawn white on the black fill, so the label is laid out here.
                 Button(AnyView(HStack({.alignment = Center, .spacing = 8},
                                       {AnyView(Image("ic_plus").renderingMode(RenderingMode::Template))
                                            .foregroundColor(colors::white),
                                        text("Add new card", colors::white, "Gilroy-SemiBold", 16)}))
                            .frame({.maxWidth = kInfinity, .maxHeight = kInfinity}),
                        [self] { self.isAddCard.set(true); })
                     .frame(180, 30)
                     .padding(Edge::Vertical, 10)
                     .padding(Edge::Horizontal, 16)
                     .background(AnyView(colors::black))
                     .clipShape(RoundedRectangle(25, CornerStyle::Continuous))
                     .accessibilityIdentifier("wallet.addCard"),
                 Spacer()})
      .padding(Edge::Bottom, kSafeAreaBottom);
}

AnyView MyWalletView::body() const {
  const auto self = *this;
  auto vm = profileVM.object();
  const auto presentation = presentationMode.get();
  AnyView scrolling =
      GeometryReader([self, vm](const GeometryProxy& geometry) {
        const double width = geometry.size.width;
        // This test upholds cardsBlock's need for a non-empty list. The payment methods and the
        // add button are shown in both cases.
        std::vector<AnyView> column{vm->arrCards.get().empty() ? self.emptyBlock() : self.cardsBlock(geometry),
                                    self.defaultMethodBlock(), Spacer(), self.addCardRow()};
        // The drag is recognised alongside the scroll view's own gesture, so swiping cards does
        // not block vertical scrolling. It is attached to the whole column, so a swipe that starts
        // below the cards moves the carousel too.
        return ScrollView(ScrollOptions{.showsIndicators = false},
                          VStack({.alignment = Leading, .spacing = 20}, std::move(column))
                              .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
                              .padding(Edge::Vertical)
                              .simultaneousGesture(DragGesture(10).onEnded([self, width](const DragValue& drag) {
                                self.carouselDragEnded(drag.translation.x, width);
                              })));
      })
          .padding(Edge::Vertical)
          .background(AnyView(theme::backgroundColor()).ignoresSafeArea());
  AnyView content = VStack(
      {.spacing = 0}, {AnyView(HeaderView(HeaderTypes::normal, "My Wallet", [presentation] { presentation.dismiss(); }))
                           .padding(Edge::Horizontal, 10),
                       scrolling});
  // The edit sheet gets a copy of the card in front at the time of this redraw. The empty check
  // keeps the subscript valid, leaving a blank CardModel when there is nothing to edit.
  const CardModel inFront = vm->arrCards.get().empty() ? CardModel{} : vm->arrCards.get()[shownIndex()];
  // Closing either sheet reloads the cards whether or not something was saved, since the dismissal
  // carries no result. A reload that changes the ids then leads to cardsChanged.
  AnyView screen =
      ZStack({content, If(vm->inProgress.get(), wallet_style::loadingOverlay("wallet.loading"))})
          .navigationBarBackButtonHidden(true)
          .sheet(
              isAddCard.binding(), [] { return walletAddCardSheet(); },
              SheetOptions{
                  .detents = {Detent::height(800)}, .cornerRadius = 24, .onDismiss = [vm] { vm->fetchCards(); }})
          .sheet(
              isEditCard.binding(), [inFront] { return walletEditCardSheet(inFront); },
              SheetOptions{.detents = {Detent::large()}, .cornerRadius = 24, .onDismiss = [vm] { vm->fetchCards(); }})
          .onAppear([vm] { vm->fetchCards(); })
          .onChange<std::vector<std::int64_t>>(walletCardIds(vm->arrCards.get()),
                                               [self](const std::vector<std::int64_t>&) { self.cardsChanged(); });
  // The alert wraps the finished screen, so it covers the header and the loading overlay as well.
  // Its action picks the card by the index shown when "Delete" is tapped.
  return customAlertCover(
             screen, "alert", presentPopupView.binding(), popupIcon.binding(), "Delete",
             [self] { self.deleteCurrentCard(); },
             [] { return text("Are you sure you want to delete this card?", theme::textColor(), "Gilroy-Medium", 16); })
      .accessibilityIdentifier("MyWalletView");
}

}  // namespace yumbora
