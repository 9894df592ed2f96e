#pragma once

#include <functional>
#include <string>

#include "models/AccountRecords.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/Binding.h"
#include "platform/ui/state/State.h"
#include "platform/ui/views/GeometryReader.h"

namespace yumbora {

// One saved card drawn as a card in the wallet's carousel: sized from the carousel's width, scaled and faded
// when it is not the card in front, with the capsule that makes it the default card.
struct CarsolCardView : platform::ui::View<CarsolCardView> {
  CardModel card;
  int index = 0;
  platform::ui::GeometryProxy geomatry;
  platform::ui::Binding<int> currentIndex;
  bool isDefaultSelection = false;
  bool isDemoCard = false;
  bool isAddcard = false;
  std::function<void()> onTapToDefaultSelect{};

  platform::ui::AnyView body() const;
};

// The card being typed in the card-entry form: holder name, number and expiry follow the form's fields.
struct CarsolCardViewForAddCard : platform::ui::View<CarsolCardViewForAddCard> {
  platform::ui::Binding<std::string> name;
  platform::ui::Binding<std::string> number;
  platform::ui::Binding<std::string> date;
  // Taken from the caller once, when the face first shows.
  platform::ui::State<std::string> cardBrand;
  int index = 0;
  platform::ui::GeometryProxy geomatry;
  platform::ui::Binding<int> currentIndex;
  bool isDefaultSelection = false;
  bool isDemoCard = false;
  bool isAddcard = false;
  std::function<void()> onTapToDefaultSelect{};

  platform::ui::AnyView body() const;
};

namespace card_faces {

// The capsule's text for the face's flags, or nothing when the face has none.
std::optional<std::string> capsuleText(bool isDefaultSelection, bool isDemoCard, bool isAddcard);
// What the entry face shows of the typed number: its last four characters, or all of a shorter text.
std::string typedNumberTail(const std::string& number);
// What the saved face shows of the stored number after its bullets: the last group of a number the service
// keeps masked ("**** **** **** 4242" shows "4242"), a plain number as it is.
std::string shownCardNumber(const std::string& cardNumber);
// The saved face's expiry: month and year in plain decimal ("9/27").
std::string expiryText(std::int64_t month, std::int64_t year);

}  // namespace card_faces

}  // namespace yumbora
