/*
 * Builds the list of times an order can be placed for and selects the first. fetchTimeSlots stores
 * the server's answer and passes on to loadTimeSlots, which turns three comma-separated day lists
 * into slots. If the delivery date is today, buildTimeSlots then puts an as-soon-as-possible entry
 * in front when that moment lies within opening hours. Delivery and pickup have their own lists
 * and hours, so a change of mode needs another loadTimeSlots.
 */
#include <array>

#include "cart/CartManager.h"
#include "cart/EngineRequest.h"
#include "network/AppConstants.h"
#include "platform/foundation/DateCalendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"

namespace yumbora {

using platform::foundation::Date;
using platform::foundation::DateFormatter;

namespace {

constexpr double kReferenceDate = 978307200;  // 1 January 2001 00:00 UTC
constexpr const char* kSoonest = "As soon as possible";

// Keeps empty pieces, because a piece's position goes into its slot id: "18:00,,19:00" gives three
// pieces, and an empty text gives one empty piece.
std::vector<std::string> slotPieces(const std::string& text) {
  std::vector<std::string> pieces;
  std::size_t at = 0;
  for (;;) {
    auto comma = text.find(',', at);
    pieces.push_back(text.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
    if (comma == std::string::npos) return pieces;
    at = comma + 1;
  }
}

// One weekday's opening: first open, first close, second open, second close, status.
struct DayOpening {
  std::string firstOpen, firstClose, secondOpen, secondClose, status;
};

// A template because the restaurant and its pickTimeList are read through the same field names.
// The weekday must be in lower case; an unknown one gives empty times, which buildTimeSlots treats
// as no opening.
template <class Timing>
DayOpening openingOn(const Timing& t, const std::string& weekday) {
  if (weekday == "monday")
    return {t.mondayFirstOpentime, t.mondayFirstClosetime, t.mondaySecondOpentime, t.mondaySecondClosetime,
            t.mondayStatus};
  if (weekday == "tuesday")
    return {t.tuesdayFirstOpentime, t.tuesdayFirstClosetime, t.tuesdaySecondOpentime, t.tuesdaySecondClosetime,
            t.tuesdayStatus};
  if (weekday == "wednesday")
    return {t.wednesdayFirstOpentime, t.wednesdayFirstClosetime, t.wednesdaySecondOpentime, t.wednesdaySecondClosetime,
            t.wednesdayStatus};
  if (weekday == "thursday")
    return {t.thursdayFirstOpentime, t.thursdayFirstClosetime, t.thursdaySecondOpentime, t.thursdaySecondClosetime,
            t.thursdayStatus};
  if (weekday == "friday")
    return {t.fridayFirstOpentime, t.fridayFirstClosetime, t.fridaySecondOpentime, t.fridaySecondClosetime,
            t.fridayStatus};
  if (weekday == "saturday")
    return {t.saturdayFirstOpentime, t.saturdayFirstClosetime, t.saturdaySecondOpentime, t.saturdaySecondClosetime,
            t.saturdayStatus};
  if (weekday == "sunday")
    return {t.sundayFirstOpentime, t.sundayFirstClosetime, t.sundaySecondOpentime, t.sundaySecondClosetime,
            t.sundayStatus};
  return {};
}

}  // namespace

void CartManager::fetchTimeSlots() {
  Json parameters = Json::object();
  parameters["date"] = DateFormatter("dd-MM-yyyy").string(Date::now());
  parameters["restaurant_id"] = restaurant.get().id;
  sendEngineRequest<std::shared_ptr<OrderTimesModel>>(
      parameters, {}, AppConstants::timeSlotURL(), HTTPMethod::GET, anchor_.ref(),
      [this](std::optional<std::shared_ptr<OrderTimesModel>> record, auto, bool) {
        // Without a record the stored slots, the list and the selected time stay as they are.
        if (!record || !*record) return;
        OrderTimeSlot = *record;
        loadTimeSlots();
      });
}

void CartManager::loadTimeSlots() {
  auto slots = isDeliverySelected ? OrderTimeSlot->delivery : OrderTimeSlot->pickup;
  // A mode without slots gets an empty model, so the old list is still cleared and the selection
  // reset below.
  if (!slots) slots = std::make_shared<TimeSlotModel>();
  const Date now = Date::now();
  const auto calendar = platform::foundation::Calendar::current();
  // Tomorrow and the day after are calendar days, whatever a clock change does to their length.
  const Date tomorrow = calendar.addingDays(1, now);
  const Date dayAfter = calendar.addingDays(2, now);
  std::vector<TimeListModel> list;
  arrTimeSlot.set(list);
  auto today = slotPieces(slots->today);
  auto second = slotPieces(slots->tomorrow);
  auto third = slotPieces(slots->dayAfterTomorrow);
  // Publishes the list after each slot, so arrTimeSlot matches the local copy when buildTimeSlots
  // reads it.
  auto append = [&](TimeListModel slot) {
    list.push_back(std::move(slot));
    arrTimeSlot.set(list);
  };
  for (std::size_t i = 0; i < today.size(); ++i)
    if (!today[i].empty()) append({static_cast<std::int64_t>(i), "Today at " + today[i], now});
  // Ids run on across the days and blank pieces use one up too. With three pieces today, the
  // second piece of tomorrow gets 3 + 1 = 4.
  for (std::size_t j = 0; j < second.size(); ++j)
    if (!second[j].empty()) append({static_cast<std::int64_t>(today.size() + j), "Tomorrow at " + second[j], tomorrow});
  auto dayAfterText = DateFormatter("dd-MM-yyyy").string(dayAfter);
  for (std::size_t k = 0; k < third.size(); ++k)
    if (!third[k].empty())
      append({static_cast<std::int64_t>(today.size() + second.size() + k), dayAfterText + " at " + third[k], dayAfter});
  if (calendar.isDateInToday(deliveryDate)) buildTimeSlots();
  std::string listed = "Time slots:";
  for (const auto& slot : arrTimeSlot.get()) listed += " [" + std::to_string(slot.id) + "] " + slot.title + ";";
  platform::foundation::logLine(listed);
  // Read again because buildTimeSlots may have put a new entry in front, which then becomes the
  // selected time.
  const auto& built = arrTimeSlot.get();
  setTime(built.empty() ? std::nullopt : std::optional<TimeListModel>(built.front()));
  filterCheckoutExtras();
}

void CartManager::buildTimeSlots() {
  auto weekday = platform::foundation::text::lowercased(DateFormatter("EEEE").string(deliveryDate));
  const auto& r = restaurant.get();
  DayOpening day = isDeliverySelected ? openingOn(r, weekday) : openingOn(r.pickTimeList, weekday);
  auto list = arrTimeSlot.get();
  // Takes out an earlier soonest entry before any of the returns below, so repeated calls never
  // stack two and one doesn't outlive the opening hours.
  for (auto slot = list.begin(); slot != list.end(); ++slot) {
    if (slot->title != kSoonest) continue;
    list.erase(slot);
    arrTimeSlot.set(list);
    break;
  }
  // All four times must be filled in; a day with only one period entered gets no soonest entry.
  if (day.firstOpen.empty() || day.firstClose.empty() || day.secondOpen.empty() || day.secondClose.empty() ||
      day.status == "Close")
    return;
  auto dateText = DateFormatter("dd/MM/yyyy").string(deliveryDate);
  DateFormatter reader("dd/MM/yyyy hh:mm a");
  std::array<std::optional<Date>, 4> moments;
  // Both opens come before both closes, in the order the binding below unpacks them. Change the
  // two together, or periods get paired with the wrong ends.
  const std::string* times[] = {&day.firstOpen, &day.secondOpen, &day.firstClose, &day.secondClose};
  for (std::size_t i = 0; i < 4; ++i) {
    moments[i] = reader.date(dateText + " " + *times[i]);
    if (!moments[i]) return;
  }
  auto [firstOpen, secondOpen, firstClose, secondClose] = moments;
  // Both ends count as open, and a period whose close isn't later than its open matches nothing.
  auto inside = [this](Date open, Date close) { return close > open && deliveryDate >= open && deliveryDate <= close; };
  if (inside(*firstOpen, *firstClose) || inside(*secondOpen, *secondClose)) {
    Date now = Date::now();
    // The id is whole seconds since 2001, far above the small positional ids of the other slots: a
    // Unix time of 1700000000 gives 721692800.
    list.insert(list.begin(), {static_cast<std::int64_t>(now.timeIntervalSince1970() - kReferenceDate), kSoonest, now});
    arrTimeSlot.set(list);
  }
}

}  // namespace yumbora
