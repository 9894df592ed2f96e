/*
 * Draws two kinds of card face for a carousel: one from a saved card, the other from the texts
 * being typed into a form. Both take their size, scale, fading and shift from facePlacement, build
 * their own content and capsule, and hand these to placedFace, which puts them together. The
 * functions in card_faces turn card values into the shown texts and need no view, so they can be
 * called on their own.
 */
#include "basket/wallet/CardFaces.h"

#include <optional>

#include "basket/wallet/WalletStyle.h"
#include "platform/ui/UI.h"
#include "ui/Buttons.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;
using wallet_style::text;

namespace card_faces {

// The order of the tests sets the priority: isAddcard wins over both other flags and gives no
// capsule at all, and a demo card asks for a card even if isDefaultSelection is set.
std::optional<std::string> capsuleText(bool isDefaultSelection, bool isDemoCard, bool isAddcard) {
  if (isAddcard) return std::nullopt;
  if (isDemoCard) return std::string("Tap to add a card");
  return std::string(isDefaultSelection ? "Default" : "Tap to make default");
}

// Walks back from the end until four characters are found, so "4242 4242 1234" gives "1234". A
// shorter text comes back whole and an empty one stays empty. Spaces count as characters: "123 4"
// gives "23 4".
std::string typedNumberTail(const std::string& number) {
  // Counted in characters: a UTF-8 continuation byte starts none.
  std::size_t characters = 0;
  std::size_t start = number.size();
  while (start > 0 && characters < 4) {
    --start;
    // Continuation bytes have the bits 10 at the top, which the mask 0xC0 isolates as 0x80. A
    // two-byte character such as C3 A9 is counted once, at C3, so the cut never falls inside a
    // character of well-formed text.
    if ((static_cast<unsigned char>(number[start]) & 0xC0) != 0x80) ++characters;
  }
  return number.substr(start);
}

// Returns the last group of a number written in groups, ignoring spaces at the end. For "**** 4242
// " end is 8 and start is 4, so four characters from position 5 are taken: "4242". Without any
// space the whole text is returned, and a text that is empty or all spaces gives an empty one.
std::string shownCardNumber(const std::string& cardNumber) {
  const auto end = cardNumber.find_last_not_of(' ');
  if (end == std::string::npos) return std::string();
  const auto start = cardNumber.find_last_of(' ', end);
  return cardNumber.substr(start == std::string::npos ? 0 : start + 1,
                           end + 1 - (start == std::string::npos ? 0 : start + 1));
}

// Nothing is padded or shortened: 9 and 27 give "9/27", while 9 and 2027 give "9/2027".
std::string expiryText(std::int64_t month, std::int64_t year) {
  return std::to_string(month) + "/" + std::to_string(year);
}

}  // namespace card_faces

namespace {

// Where and how one face is drawn; the defaults leave it unscaled, opaque and unshifted.
struct FacePlacement {
  double width = 0;
  double height = 0;
  double scale = 1;
  double opacity = 1;
  double shift = 0;
};

// The current face is full size and opaque, its neighbours are at 0.8 scale and half opacity. In a
// container 400 wide a face is 320 by 176.
FacePlacement facePlacement(const GeometryProxy& geometry, int index, int current) {
  FacePlacement placement;
  const double whole = geometry.size.width;
  placement.width = 0.8 * whole;
  placement.height = 0.55 * placement.width;
  const int distance = index - current;
  placement.scale = distance == 0 ? 1.0 : 0.8;
  placement.opacity = distance == 0 ? 1.0 : 0.5;
  // Half the free width is added per step from the current face, on top of a fixed 36. At a width
  // of 400 the current face is shifted by 36, the next by 76 and the previous, with distance -1,
  // by -4.
  placement.shift = (whole - placement.width) * 0.5 * distance + 36;
  return placement;
}

// The face's frame with its background picture and, centred, the capsule. The holder's name stands over the
// number at the foot of the face, as on a card, clear of the capsule.
AnyView placedFace(const FacePlacement& placement, const std::string& layer, AnyView content,
                   std::optional<AnyView> capsule, const std::string& identifier) {
  AnyView face = ZStack({Image(layer).resizable(), std::move(content).padding()})
                     .frame(placement.width, placement.height)
                     .clipShape(RoundedRectangle(20, CornerStyle::Continuous));
  // Laid on after the clipping, so the rounded corners do not cut the capsule, and before the
  // scaling and opacity below, so it shrinks and fades with its face.
  if (capsule) face = face.overlay(*capsule);
  return face.scaleEffect(placement.scale)
      .opacity(placement.opacity)
      .offset(placement.shift, 0)
      .accessibilityIdentifier(identifier);
}

}  // namespace

AnyView CarsolCardView::body() const {
  const auto placement = facePlacement(geomatry, index, currentIndex.get());
  const Color white = colors::white;
  AnyView logo =
      Image(card.brandIconName(true)).resizable().aspectRatio(std::nullopt, ContentModeOption::Fit).frame(35, 35);
  // A demo card shows fixed sample texts, "Your Name", "1234" and "9/27", in place of the card's
  // own, so an empty card model does not leave blanks on the face.
  AnyView content = VStack(
      {.alignment = Leading},
      {HStack({text(isDemoCard ? "Debit" : "Credit", white, "Gilroy-Medium", 16), Spacer(), logo}), Spacer(),
       text(isDemoCard ? "Your Name" : card.customerName, white, "Gilroy-Medium", 13),
       HStack({.alignment = Center},
              {AnyView(text("••••", white, "Gilroy-SemiBold", 20)).offset(0, 5),
               AnyView(
                   text(isDemoCard ? "1234" : card_faces::shownCardNumber(card.cardNumber), white, "Gilroy-Medium", 18))
                   .padding(Edge::Leading, 5),
               Spacer(),
               text(isDemoCard ? card_faces::expiryText(9, 27) : card_faces::expiryText(card.expMonth, card.expYear),
                    white, "Gilroy-Medium", 18)})});
  std::optional<AnyView> capsule;
  if (auto label = card_faces::capsuleText(isDefaultSelection, isDemoCard, isAddcard)) {
    const bool demo = isDemoCard;
    // An unset callback is replaced by one that does nothing, since calling an empty std::function
    // throws.
    capsule = AnyView(ButtonTextX{.text = *label,
                                  .textColor = demo ? colors::black : colors::white,
                                  .font = theme::medium(14),
                                  .action = onTapToDefaultSelect ? onTapToDefaultSelect : std::function<void()>([] {})})
                  .frame(isDefaultSelection ? 85 : 160, 35)
                  .background(AnyView(demo ? colors::gray.opacity(0.7) : colors::black.opacity(0.3)))
                  .clipShape(Capsule())
                  .accessibilityIdentifier("walletCard." + std::to_string(index) + ".capsule");
  }
  return placedFace(placement, card.brandLayerImageName(), std::move(content), std::move(capsule),
                    "walletCard." + std::to_string(index));
}

AnyView CarsolCardViewForAddCard::body() const {
  const auto placement = facePlacement(geomatry, index, currentIndex.get());
  const Color white = colors::white;
  // An otherwise empty card that carries just the typed brand, so that the icon and background
  // names come from the same CardModel methods a saved card uses.
  CardModel brand;
  brand.cardBrand = cardBrand.get();
  AnyView logo = isAddcard ? AnyView(Image("yumobraicon")
                                         .resizable()
                                         .renderingMode(RenderingMode::Template)
                                         .foregroundColor(white)
                                         .frame(52, 40))
                           : AnyView(Image(brand.brandIconName(true))
                                         .resizable()
                                         .aspectRatio(std::nullopt, ContentModeOption::Fill)
                                         .frame(52, 40));
  AnyView numberRow;
  // The add-card face shows a masked placeholder and ignores the typed number; the other face
  // draws four dots followed by the last characters typed so far.
  if (isAddcard) {
    numberRow = AnyView(text("•••• •••• •••• ••••", white, "Gilroy-Medium", 14)).fixedSize().padding(Edge::Top, 10);
  } else {
    std::vector<AnyView> dots;
    for (int dot = 0; dot < 4; ++dot)
      dots.push_back(
          Image("ic_darkdot").resizable().renderingMode(RenderingMode::Template).foregroundColor(white).frame(6, 6));
    dots.push_back(
        AnyView(text(card_faces::typedNumberTail(number.get()), white, "Gilroy-Medium", 14)).padding(Edge::Top, 10));
    numberRow = HStack({.alignment = Center, .spacing = 5}, std::move(dots));
  }
  AnyView content =
      VStack({.alignment = Leading},
             {HStack({text("Debit", white, "Gilroy-Medium", 14), Spacer(), logo, AnyView(colors::clear).frame(10, 1)}),
              Spacer(), text(isAddcard ? "Your Name" : name.get(), white, "Gilroy-Medium", 13),
              HStack({.alignment = Center},
                     {numberRow, Spacer(), text(isAddcard ? "MM/YY" : date.get(), white, "Gilroy-Medium", 14)})});
  std::optional<AnyView> capsule;
  // capsuleText gives nothing for the add-card face, so that face is drawn without a capsule and
  // onTapToDefaultSelect cannot be reached from it.
  if (auto label = card_faces::capsuleText(isDefaultSelection, isDemoCard, isAddcard)) {
    const bool demo = isDemoCard;
    // Copied so that the tap handler does not depend on this view still existing; whether a
    // callback was set is tested at the tap.
    auto action = onTapToDefaultSelect;
    capsule = Button(AnyView(text(*label, demo ? colors::black : colors::white, "Gilroy-Medium", 14))
                         .padding(Edge::Vertical, 10)
                         .padding(Edge::Horizontal, 16),
                     [action] {
                       if (action) action();
                     })
                  .background(AnyView(demo ? colors::gray.opacity(0.7) : colors::black.opacity(0.3)))
                  .clipShape(Capsule())
                  .accessibilityIdentifier("entryCard.capsule");
  }
  return placedFace(placement, brand.brandLayerImageName(), std::move(content), std::move(capsule), "entryCard");
}

}  // namespace yumbora
