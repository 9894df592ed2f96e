/*
 * Draws the screens that collect a rating and comment for an order, and the list that shows
 * customers' reviews. Both writing screens follow one path: submit() puts the input to
 * reviewRefusal, a refusal goes into the view model's errorMessage and showError, and anything
 * else goes to postReview. A callback with true then closes the screen and posts reviewGet, while
 * false leaves it up with its input. The view model is the shared state: body() reads inProgress
 * for the overlay and showError for the alert. The list side only displays the records it was
 * constructed with.
 */
#include "orders/ReviewViews.h"

#include "app/Page.h"
#include "network/NotificationNames.h"
#include "network/StoredKeys.h"
#include "orders/OrderHistoryRules.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/UI.h"
#include "ui/Buttons.h"
#include "ui/HeaderView.h"
#include "ui/MultilineInputs.h"
#include "ui/NotFoundView.h"
#include "ui/PublishedBinding.h"
#include "ui/StarsRatingView.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

namespace {

// Colour and face are passed as names and resolved here, so callers stay free of Color and Font
// values. Text is leading-aligned unless the caller asks otherwise.
AnyView reviewText(std::string text, const char* color, const char* face, double size,
                   TextAlignment alignment = TextAlignment::Leading) {
  return TextX{.text = std::move(text),
               .textColor = namedColor(color),
               .alignment = alignment,
               .font = Font::custom(face, size)};
}

// The half-transparent white layer ignores the safe area, so it dims the screen up to its edges
// while the form stays visible beneath. Callers place it last in their ZStack, which puts it above
// the content.
AnyView reviewProgressOverlay() {
  return ZStack({AnyView(colors::white.opacity(0.5)).ignoresSafeArea(),
                 ProgressView().tint(namedColor("MainColor")).scaleEffect(2)})
      .accessibilityIdentifier("review.loading");
}

// Both maximums are infinite so the label fills whatever frame the button is given, 170 by 50 on
// the page or full width by 50 on the sheet, instead of shrinking to its words. Both callers clip
// at radius 25, half of that height, which makes the ends semicircles.
AnyView submitReviewLabel() {
  return AnyView(
             TextX{.text = "Submit Review", .textColor = colors::white, .font = Font::custom("Gilroy-SemiBold", 18)})
      .frame({.maxWidth = kInfinity, .maxHeight = kInfinity});
}

// Call it only once a review is stored: both submission paths reach it solely after their callback
// receives true, so observers can take it as a sign that there is something new to fetch.
void announceReviewGet() {
  platform::foundation::NotificationCenter::defaultCenter().post(NotificationName::reviewGet);
}

}  // namespace

AnyView StarView::body() const {
  return Image::systemName(isSelected ? "star.fill" : "star")
      .resizable()
      .scaledToFill()
      .frame(size, size)
      .foregroundColor(namedColor("MainColor"));
}

AnyView RatingView::body() const {
  std::vector<AnyView> stars;
  // Star numbers start at 1 because they are also the rating values. With a rating of 3, stars 1
  // to 3 pass rating >= star and are filled, while 4 and 5 are outlined; a rating of 0 leaves all
  // five outlined.
  for (int star = 1; star <= 5; ++star) {
    // The action captures the binding and the flag by value rather than `this`, because the button
    // can outlive this short-lived view value.
    auto binding = rating;
    const bool editable = isEditable;
    stars.push_back(Button(StarView(rating.get() >= star, starSize),
                           [binding, editable, star] {
                             // A tap writes the star's own number, so tapping star 2 while the
                             // rating is 4 lowers it to 2. Tapping the current star leaves the
                             // rating unchanged, and no tap brings it back to 0.
                             if (editable) binding.set(star);
                           })
                        .disabled(!isEditable)
                        .accessibilityIdentifier("review.star." + std::to_string(star))
                        .id(static_cast<long long>(star)));
  }
  return HStack({.alignment = Center}, stars);
}

void ReviewWriteView::submit() const {
  auto vm = profileVM.object();
  // The check runs before any request, and the early return means a refused review never reaches
  // postReview. errorMessage is set before showError, so the text is in place by the time the
  // alert is asked for.
  if (auto refusal = order_history::reviewRefusal(rating.get(), txtView.get())) {
    vm->errorMessage = *refusal;
    vm->showError = true;
    return;
  }
  // The callback keeps its own copy of the view, since the answer may come after this value is
  // gone and reviewStored() still needs the coordinator and presentation mode.
  auto self = *this;
  vm->postReview(selectedOrder.get(), txtView.get(), static_cast<double>(rating.get()), [self](bool stored) {
    if (stored) self.reviewStored();
  });
}

// Runs only after a stored review; close() dismisses the sheet without touching the flag, the
// navigation or the notification.
void ReviewWriteView::reviewStored() const {
  // Read before dismiss(), so the choice of where to go next doesn't depend on the state of a
  // sheet that is already closing.
  const bool onlyClose = isDismiss.get();
  presentationMode.get().dismiss();
  if (!onlyClose) coordinator.object()->push(Page::MainView(""));
  // The flag is cleared before the announcement, so an observer of reviewGet that reads it finds
  // false already.
  platform::foundation::UserDefaults::standard().set(StoredKey::isLastOrderShowUp, false);
  announceReviewGet();
}

void ReviewWriteView::close() const { presentationMode.get().dismiss(); }

AnyView ReviewWriteView::body() const {
  auto vm = profileVM.object();
  auto self = *this;
  AnyView header =
      HStack({.alignment = Center},
             {Spacer(), reviewText("Review", "TextColor", "Gilroy-SemiBold", 24, TextAlignment::Center), Spacer(),
              AnyView(RoundedButton{.imageName = ImageResource{"ic_close"},
                                    .backgroundColor = namedColor("BGColor"),
                                    .size = 42,
                                    .buttonPressed = [self] { self.close(); }})
                  .accessibilityIdentifier("review.close")})
          .padding(Top);
  // The stars and the comment field edit this view's State through bindings, and submit() reads
  // the same State, so the button needs no arguments.
  AnyView form = VStack(
      {.alignment = Center},
      {AnyView(reviewText("How was your food from " + restaurantName.get() + "?", "TextColor", "Gilroy-Medium", 18))
           .accessibilityIdentifier("review.question"),
       Image("ic_redtakebag"), reviewText("Rate your food out of 5", "TextColor", "Gilroy-SemiBold", 20),
       AnyView(RatingView(rating.binding(), true, 40)).padding(Vertical),
       reviewText("Share your comments", "TextColor", "Gilroy-SemiBold", 20),
       AnyView(CustomTextView(txtView.binding(), false, "Tell us about your order..."))
           .padding(2)
           .accessibilityIdentifier("review.comment"),
       Button(submitReviewLabel(), [self] { self.submit(); })
           .disabled(vm->inProgress.get())
           .frame({.maxWidth = kInfinity})
           .frame(std::nullopt, 50)
           .background(AnyView(namedColor("MainColor")))
           .clipShape(RoundedRectangle(25, CornerStyle::Continuous))
           .padding(Horizontal, 30)
           .accessibilityIdentifier("review.submit"),
       Spacer()});
  AnyView content =
      VStack({.alignment = Center, .spacing = 24}, {header, ScrollView(ScrollOptions{.showsIndicators = true}, form)});
  // inProgress is read on each build of the body, so the overlay comes and goes with the request.
  // The alert takes its visibility and its text from the same view model that submit() writes to.
  return ZStack({content, If(vm->inProgress.get(), reviewProgressOverlay())})
      .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
      .padding(Horizontal, 10)
      .alert("Yumobra", publishedBinding(vm, &ProfileViewModels::showError), {{"Ok", ButtonRole::Destructive, {}}},
             vm->errorMessage.get())
      .accessibilityIdentifier("ReviewWriteView");
}

// Follows the same refusal check as the sheet, but the rating here is already a double, and
// success only announces and closes: it neither pushes a page nor changes the stored flag.
void WriteReviewView::submit() const {
  auto vm = profileVM.object();
  if (auto refusal = order_history::reviewRefusal(rating.get(), txtTextView.get())) {
    vm->errorMessage = *refusal;
    vm->showError = true;
    return;
  }
  // Only the presentation mode is needed later, so it is captured instead of the whole view. The
  // lambda is mutable because dismiss() is called on its captured copy.
  auto mode = presentationMode.get();
  vm->postReview(selectedOrder, txtTextView.get(), rating.get(), [mode](bool stored) mutable {
    if (!stored) return;
    announceReviewGet();
    mode.dismiss();
  });
}

AnyView WriteReviewView::body() const {
  auto vm = profileVM.object();
  auto self = *this;
  auto mode = presentationMode.get();
  AnyView addPhotos =
      AnyView(ButtonTextWithIconFullFrameX{.text = "Add Photos",
                                           .textColor = namedColor("MainColor"),
                                           .font = Font::custom("Gilroy-SemiBold", 16),
                                           .icon = Image("ic_add"),
                                           .backgroundColor = colors::white,
                                           .action = [] {}})
          .frame({.maxWidth = kInfinity})
          .padding()
          .overlay(AnyView(RoundedRectangle(16, CornerStyle::Continuous).stroke(namedColor("MainColor"), 1))
                       .allowsHitTesting(false))
          .accessibilityIdentifier("writeReview.addPhotos");
  AnyView content =
      VStack({.alignment = Center, .spacing = 32},
             {AnyView(HeaderView(HeaderTypes::normalWithLiner, "Write a Review", [mode]() mutable { mode.dismiss(); })),
              VStack({.alignment = Center, .spacing = 24},
                     {AnyView(reviewText("How was " + selectedOrder.restaurant.restaurantName + "?", "TextColor",
                                         "Gilroy-Medium", 16))
                          .accessibilityIdentifier("writeReview.question"),
                      AnyView(StarsRatingView(rating.binding(), true, namedColor("MainColor")))
                          .frame(250, 60)
                          .accessibilityIdentifier("writeReview.stars")})
                  .padding(Vertical, 8),
              VStack({.alignment = Leading, .spacing = 24},
                     {reviewText("Write Detailed Review", "TextColor", "Gilroy-Medium", 16),
                      AnyView(CustomTextView(txtTextView.binding(), false, "Type here..."))
                          .accessibilityIdentifier("writeReview.text")}),
              addPhotos, Spacer(),
              Button(submitReviewLabel(), [self] { self.submit(); })
                  .frame(170, 50)
                  .background(AnyView(namedColor("MainColor")))
                  .clipShape(RoundedRectangle(25, CornerStyle::Continuous))
                  .padding(Bottom)
                  .accessibilityIdentifier("writeReview.submit")})
          .padding(Horizontal, 10);
  // The system back button is hidden because the page's own HeaderView carries a back action that
  // dismisses it.
  return ZStack({content, If(vm->inProgress.get(), reviewProgressOverlay())})
      .navigationBarBackButtonHidden(true)
      .alert("Yumobra", publishedBinding(vm, &ProfileViewModels::showError), {{"OK", ButtonRole::Destructive, {}}},
             vm->errorMessage.get())
      .accessibilityIdentifier("WriteReviewView");
}

// The name and the message are optional parts: an empty first name leaves the stars alone in their
// column, and without a message text the card ends after its top row. The review id is built into
// the accessibility identifiers to tell one card's parts from another's.
AnyView UserReviewRowView::body() const {
  const auto& review = reviewsData.get();
  std::vector<AnyView> nameAndStars;
  if (!review.firstName.empty())
    nameAndStars.push_back(AnyView(reviewText(review.firstName, "TextColor", "Gilroy-Medium", 16))
                               .accessibilityIdentifier("reviews.name." + std::to_string(review.id)));
  nameAndStars.push_back(
      AnyView(StarsRatingView(rating.binding(), false, namedColor("MainColor"))).frame(50, 8).padding(Leading, 8));
  std::vector<AnyView> rows{
      HStack({.alignment = Center, .spacing = 16},
             {Image("ic_userprofile").resizable().frame(30, 35), VStack({.alignment = Leading}, nameAndStars), Spacer(),
              AnyView(reviewText(order_history::reviewDateText(review.created), "TextColor", "Gilroy-Medium", 14))
                  .accessibilityIdentifier("reviews.date." + std::to_string(review.id))})};
  if (auto message = order_history::reviewMessageText(review))
    rows.push_back(
        AnyView(TextX{.text = *message, .textColor = colors::secondary, .font = Font::custom("Gilroy-Medium", 14)})
            .accessibilityIdentifier("reviews.message." + std::to_string(review.id)));
  return VStack({.alignment = Leading, .spacing = 10}, rows)
      .padding()
      .background(AnyView(colors::white))
      .clipShape(RoundedRectangle(10, CornerStyle::Continuous))
      .shadow(colors::gray.opacity(0.3), 3)
      .accessibilityIdentifier("reviews.card." + std::to_string(review.id));
}

AnyView UsersReviewsView::body() const {
  auto mode = presentationMode.get();
  std::vector<AnyView> cards;
  // Each card is identified by its review id rather than its position, so identity follows the
  // review if the list changes. This relies on ids being unique within the list.
  for (const auto& review : arrReivews.get())
    cards.push_back(AnyView(UserReviewRowView(review)).id(static_cast<long long>(review.id)));
  // The failure text appears only when there are no cards to show. An empty list with an empty
  // loadFailure is a restaurant without reviews and leaves the area blank, and a failure never
  // hides reviews that are present.
  if (cards.empty() && !loadFailure.empty())
    cards.push_back(AnyView(VStack({Spacer().frame(std::nullopt, 100),
                                    NotFoundView({"ic_foundblank"}, "", theme::fredoka(18), loadFailure)}))
                        .frame({.maxWidth = kInfinity})
                        .accessibilityIdentifier("reviews.failed"));
  return VStack(
             {.alignment = Center},
             {AnyView(HeaderView(HeaderTypes::normal, "Customer Review", [mode]() mutable { mode.dismiss(); }))
                  .padding(Horizontal, 10),
              ScrollView(ScrollOptions{.showsIndicators = false},
                         VStack({.alignment = Center}, cards)
                             .frame({.maxWidth = kInfinity, .maxHeight = kInfinity, .alignment = alignment::topLeading})
                             .padding(Horizontal, 10)
                             .padding(Vertical)),
              Spacer()})
      .navigationBarBackButtonHidden(true)
      .accessibilityIdentifier("UsersReviewsView");
}

}  // namespace yumbora
