/*
 * Shows one of two booking lists, chosen by `isPreviousOrder` in the profile model, with the
 * favourites from the home model marking the rows. Choosing a segment sets that flag through
 * `onChange` and asks for the bookings, and the models' published values then decide between rows,
 * skeleton and empty sentence. A reservation notification asks for both favourites and bookings
 * again, as the first appearance does; later appearances ask for the favourites alone.
 */
#include "reservations/ReservationRestaurantView.h"

#include "network/NotificationNames.h"
#include "network/StoredValues.h"
#include "reservations/ReservationRows.h"
#include "ui/HeaderView.h"
#include "ui/NotFoundView.h"
#include "ui/NotificationPublisher.h"
#include "ui/SegmentView.h"
#include "ui/ShimmerView.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

namespace {

void refreshFavourites(const std::shared_ptr<HomeViewModel>& home) {
  auto address = StoredValues::selectedAddress();
  if (!address) return;
  auto number = [](const std::string& text) {
    try {
      std::size_t used = 0;
      double value = std::stod(text, &used);
      // The whole text has to be a number: "25.2" uses 4 of 4 characters and gives 25.2, while
      // "25.2N" uses 4 of 5 and gives 0.0. An empty text makes `stod` throw and ends in the catch
      // below.
      return used == text.size() ? value : 0.0;
    } catch (...) {
      return 0.0;
    }
  };
  home->fetchNearbyRestaurants(address->zipcode, number(address->latitude), number(address->longitude));
}

AnyView shimmerBar(std::optional<double> width, double height) { return AnyView(ShimmerView()).frame(width, height); }

}  // namespace

// Each card has a picture block and a title bar with a capsule. The cards for active bookings add
// five text bars, a thin line, two centred bars, a full-width bar and a tall capsule, so the
// skeleton comes close to the height of an opened row.
AnyView TableReservationShimmerView::body() const {
  std::vector<AnyView> cards;
  for (int i = 0; i < 3; ++i) {
    std::vector<AnyView> parts{
        AnyView(ShimmerView())
            .frame({.maxWidth = kInfinity})
            .frame(std::nullopt, 200)
            .clipShape(RoundedRectangle(12, CornerStyle::Continuous)),
        HStack({shimmerBar(120, 30), Spacer(), AnyView(shimmerBar(60, 30)).clipShape(Capsule())}).padding(10)};
    if (isNotCompleted) {
      std::vector<AnyView> bars;
      for (double width : {100.0, 120.0, 150.0, 80.0, 150.0}) bars.push_back(shimmerBar(width, 30));
      bars.push_back(AnyView(ShimmerView()).frame({.maxWidth = kInfinity}).frame(std::nullopt, 1));
      parts.push_back(VStack({.alignment = Leading, .spacing = 8}, bars).padding(Horizontal, 10));
      parts.push_back(VStack({.alignment = Center, .spacing = 8}, {shimmerBar(150, 30), shimmerBar(150, 30)})
                          .frame({.maxWidth = kInfinity})
                          .padding(Horizontal, 10));
      parts.push_back(AnyView(shimmerBar(std::nullopt, 30)).frame({.maxWidth = kInfinity}).padding(Horizontal, 10));
      parts.push_back(AnyView(shimmerBar(std::nullopt, 50))
                          .frame({.maxWidth = kInfinity})
                          .clipShape(Capsule())
                          .padding(Horizontal, 10)
                          .padding(Bottom, 10));
    }
    cards.push_back(VStack({.alignment = Leading}, parts)
                        .background(colors::white)
                        .clipShape(RoundedRectangle(10, CornerStyle::Continuous))
                        .shadow(colors::gray.opacity(0.3), 3)
                        .padding(2));
  }
  return VStack({.alignment = Center, .spacing = 16}, cards)
      .frame({.maxWidth = kInfinity, .alignment = alignment::topLeading})
      .accessibilityIdentifier("reservations.shimmer");
}

AnyView ReservationRestaurantView::body() const {
  auto vm = profileVM.object();
  auto home = homeVM.object();
  auto called = apiCall.binding();
  auto dismiss = presentationMode.get();
  // The list follows the model's flag and not `selectedSegment`; the `onChange` below keeps the
  // two in step. Code that sets one without the other would show a list that doesn't belong to the
  // marked segment.
  const bool previous = *vm->isPreviousOrder;
  const auto& list = previous ? *vm->arrPreviousReservation : *vm->arrUpcomingReservation;
  AnyView content;
  // Rows come first in this choice, so a reload with bookings already loaded keeps them on screen.
  // The skeleton appears only while the list is empty and a request runs, and the sentence only
  // when it is empty and none runs.
  if (!list.empty()) {
    const auto favourites = *home->arrFavRestaurant;
    content = ForEach(
        list, [](const ReservationModel& booking) { return booking.id; },
        [previous, favourites, home](const ReservationModel& booking) {
          // `booking` is a reference handed to this builder, while `toggle` runs later on a tap,
          // so the restaurant is copied into the closure.
          auto restaurant = booking.restaurant;
          auto toggle = [home, restaurant] {
            // The ids are read from the model at the moment of the tap. The `favourites` copy
            // above dates from when the list was drawn and serves only to draw the heart.
            const auto& ids = *home->arrFavRestaurant;
            if (std::find(ids.begin(), ids.end(), restaurant.id) != ids.end())
              home->removeFavouriteRestaurant(restaurant);
            else
              home->toggleFavouriteRestaurant(restaurant);
            refreshFavourites(home);
          };
          return AnyView(ActiveReservationRowView(booking, favourites, previous, !previous, toggle));
        });
  } else if (*vm->inProgress) {
    content = TableReservationShimmerView(!previous);
  } else {
    // A load failure replaces the usual sentence, so a failed request isn't shown as an empty
    // list. Without one the text reads, for example, "Seems like you don't have any Active
    // bookings."
    const std::string failure = *vm->reservationsLoadFailure;
    content = AnyView(NotFoundView({"ic_foundblank"}, "", theme::fredoka(18),
                                   !failure.empty() ? failure
                                                    : std::string("Seems like you don't have any ") +
                                                          (previous ? "Completed" : "Active") + " bookings."))
                  .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
                  .padding(Top, 100)
                  .accessibilityIdentifier("reservations.empty");
  }
  auto segment = selectedSegment.binding();
  return VStack({.alignment = Center},
                {AnyView(HeaderView(HeaderTypes::normal, "Reservations", [dismiss] { dismiss(); }))
                     .padding(Horizontal, 10),
                 VStack({.alignment = Center},
                        {AnyView(SegmentView({"Active", "Completed"}, segment, theme::medium(20), true))
                             .padding(Top, 30)
                             .padding(Horizontal, 10)
                             .padding(Bottom, 10)
                             .background(AnyView(theme::backgroundColor()).ignoresSafeArea())
                             .accessibilityIdentifier("reservations.segments"),
                         AnyView(ScrollView(ScrollOptions{.showsIndicators = false},
                                            AnyView(LazyVStack({.alignment = Center, .spacing = 24}, {content}))
                                                .frame({.maxWidth = kInfinity,
                                                        .maxHeight = kInfinity,
                                                        .alignment = alignment::topLeading})
                                                .padding(Bottom, 100)))
                             .padding(Horizontal, 10)
                             .refreshable([vm] { vm->fetchBookings(false); })
                             // Each segment's list is its own scroll, so a newly chosen one starts at its top.
                             .id(static_cast<long long>(previous))})
                     .background(AnyView(theme::backgroundColor()).ignoresSafeArea())
                     .disabled(*vm->inProgress)})
      .navigationBarBackButtonHidden(true)
      .onChange<std::string>(selectedSegment.get(),
                             [vm](const std::string& now) {
                               // This word must stay equal to the segment's label above; any other
                               // value counts as the active list.
                               const bool completed = now == "Completed";
                               // Set before the counts are compared and the bookings requested, so
                               // that the model is already on the new list when `fetchBookings` is
                               // called.
                               vm->isPreviousOrder = completed;
                               const auto count =
                                   completed ? vm->arrPreviousReservation->size() : vm->arrUpcomingReservation->size();
                               const auto total = completed ? *vm->totalPrevious : *vm->totalUpcoming;
                               // With 10 of 25 bookings loaded, 10 < 25 holds and both calls are
                               // made; with 25 of 25 only the second is.
                               if (static_cast<std::int64_t>(count) < total) vm->fetchBookings(true);
                               vm->fetchBookings(false);
                             })
      .onReceive(NotificationPublisher(NotificationName::reservationNotification),
                 [home, vm](const platform::foundation::Notification&) {
                   refreshFavourites(home);
                   // A booking changed: its list is read again, so its row shows the restaurant's answer.
                   vm->fetchBookings(false);
                 })
      .onAppear([vm, home, called] {
        refreshFavourites(home);
        // `apiCall` remembers that the bookings were requested, so coming back from another screen
        // doesn't request them again. The favourites are outside this check because they may have
        // been changed elsewhere.
        if (!called.get()) {
          vm->fetchBookings(false);
          called.set(true);
        }
      })
      .accessibilityIdentifier("ReservationRestaurantView");
}

}  // namespace yumbora
