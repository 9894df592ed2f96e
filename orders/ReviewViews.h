#pragma once

#include <memory>
#include <string>
#include <vector>

#include "account/ProfileViewModels.h"
#include "app/Coordinator.h"
#include "models/OrderRecords.h"
#include "models/ReviewRecords.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/EnvironmentObject.h"
#include "platform/ui/state/State.h"
#include "platform/ui/state/StateObject.h"

namespace yumbora {

// One star of a whole-star rating, filled or outlined, `size` points square.
struct StarView : platform::ui::View<StarView> {
  bool isSelected = false;
  double size = 0;

  StarView(bool isSelected, double size) : isSelected(isSelected), size(size) {}
  platform::ui::AnyView body() const;
};

// Five stars bound to a whole-star rating; when editable, a tap on star i sets the rating to i.
struct RatingView : platform::ui::View<RatingView> {
  platform::ui::Binding<int> rating;
  bool isEditable = false;
  double starSize = 0;

  RatingView(platform::ui::Binding<int> rating, bool isEditable, double starSize)
      : rating(std::move(rating)), isEditable(isEditable), starSize(starSize) {}
  platform::ui::AnyView body() const;
};

// The "Review" sheet for one order: stars and a comment, sent as the order's review. A stored review closes
// the sheet, announces "ReviewGet" and, unless `isDismiss`, returns to the tab shell.
struct ReviewWriteView : platform::ui::View<ReviewWriteView> {
  platform::ui::EnvironmentObject<Coordinator> coordinator;
  platform::ui::Environment<platform::ui::PresentationMode> presentationMode{
      &platform::ui::EnvironmentValues::presentationMode};
  platform::ui::StateObject<ProfileViewModels> profileVM{[] { return std::make_shared<ProfileViewModels>(); }};
  platform::ui::State<int> rating{0};
  platform::ui::State<std::string> txtView{std::string()};
  platform::ui::State<std::string> restaurantName;
  platform::ui::State<OrderModel> selectedOrder;
  platform::ui::State<bool> isDismiss;

  ReviewWriteView(std::string restaurantName, OrderModel selectedOrder, bool isDismiss)
      : restaurantName(std::move(restaurantName)), selectedOrder(std::move(selectedOrder)), isDismiss(isDismiss) {}

  platform::ui::AnyView body() const;
  void submit() const;
  void close() const;

private:
  void reviewStored() const;
};

// The pushed "Write a Review" page for one order. A refused submission or a failed answer shows its alert and
// the page stays; a stored review announces "ReviewGet" and closes the page.
struct WriteReviewView : platform::ui::View<WriteReviewView> {
  platform::ui::Environment<platform::ui::PresentationMode> presentationMode{
      &platform::ui::EnvironmentValues::presentationMode};
  platform::ui::StateObject<ProfileViewModels> profileVM{[] { return std::make_shared<ProfileViewModels>(); }};
  platform::ui::State<std::string> txtTextView{std::string()};
  OrderModel selectedOrder;
  platform::ui::State<double> rating{0.0};

  explicit WriteReviewView(OrderModel selectedOrder) : selectedOrder(std::move(selectedOrder)) {}

  platform::ui::AnyView body() const;
  void submit() const;
};

// One customer review: avatar, name, stars, date and the message.
struct UserReviewRowView : platform::ui::View<UserReviewRowView> {
  platform::ui::State<double> rating;
  platform::ui::State<ReviewModel> reviewsData;

  explicit UserReviewRowView(ReviewModel review)
      : rating(static_cast<double>(review.rating)), reviewsData(std::move(review)) {}
  platform::ui::AnyView body() const;
};

// "Customer Review": a restaurant's reviews in the order given, under a title bar with a back control.
struct UsersReviewsView : platform::ui::View<UsersReviewsView> {
  platform::ui::Environment<platform::ui::PresentationMode> presentationMode{
      &platform::ui::EnvironmentValues::presentationMode};
  platform::ui::State<std::vector<ReviewModel>> arrReivews;
  // Why the reviews could not load; empty once they have. Shown in place of an empty list.
  std::string loadFailure;

  explicit UsersReviewsView(std::vector<ReviewModel> reviews, std::string loadFailure = {})
      : arrReivews(std::move(reviews)), loadFailure(std::move(loadFailure)) {}
  platform::ui::AnyView body() const;
};

}  // namespace yumbora
