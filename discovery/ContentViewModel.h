#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "models/ListingRecords.h"
#include "platform/ui/state/ObservableObject.h"

namespace yumbora {

// What a recent search opened.
enum class TagKind { restaurant, cuisine };

// One recent search.
struct Tag {
  std::int64_t id = 0;
  std::string name;
  std::string distance;
  double deliverCharge = 0;
  double size = 0;  // the width of `name` as last measured
  TagKind kind = TagKind::restaurant;

  friend bool operator==(const Tag&, const Tag&) = default;
};

// The width of a text in the 16-point system font, unrounded.
double textWidth(const std::string& text);

// The search screen's recent searches: newest first, one per kind and name, kept on the device under
// "recentSearchRestaurant" as a JSON array, and cut into rows that fit the screen.
class ContentViewModel : public platform::ui::ObservableObject {
public:
  template <class T>
  using Published = platform::ui::Published<T>;

  Published<std::vector<std::vector<Tag>>> rows{this};
  Published<std::vector<Tag>> tags{this};
  Published<std::string> tagText{this};
  Published<std::int64_t> tagId{this, 0};
  Published<std::string> tagDistance{this};
  Published<double> tagDeliveryCharge{this, 0.0};
  Published<std::int64_t> selectionTag{this, 0};

  ContentViewModel();

  // Records the inputs as a new search of `kind` at the front; the same kind and name again is refused.
  void addTag(TagKind kind = TagKind::restaurant);
  void loadRecentSearches();
  void saveRecentSearches();
  void layoutRows();

  // The rows of tags whose widths (plus 56 points each) fit `available` points.
  static std::vector<std::vector<Tag>> rowsFitting(const std::vector<Tag>& tags, double available);
  // The stored form, and back (nothing when any entry lacks a member or has the wrong type).
  static std::string encodeTags(const std::vector<Tag>& tags);
  static std::optional<std::vector<Tag>> decodeTags(const std::string& text);

private:
  void clearInputs();
};

}  // namespace yumbora
