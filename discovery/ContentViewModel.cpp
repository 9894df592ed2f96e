/*
 * Keeps the list of recent searches, its on-screen rows and its stored copy in step. `tags` is the
 * source and `rows` holds copies cut from it, so a change to `tags` must be followed by
 * layoutRows(). A new search passes from the input fields through addTag() into `tags`, is
 * measured and laid out, and is then saved. Loading takes the opposite path, from stored text
 * through decodeTags() to `tags` and `rows`.
 */
#include "discovery/ContentViewModel.h"

#include <algorithm>
#include "network/StoredKeys.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/core/LayoutDefaults.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextLayout.h"

namespace yumbora {

using platform::foundation::Json;

namespace {

// Points added to every tag's text width: its padding, border and gap.
constexpr double kTagExtraWidth = 56;
constexpr double kRowMargin = 10;

const char* kindName(TagKind kind) { return kind == TagKind::cuisine ? "cuisine" : "restaurant"; }

}  // namespace

double textWidth(const std::string& text) {
  return text.empty() ? 0 : platform::ui::textWidth(text, platform::ui::Font::system(16));
}

// Starts with empty rows; they are laid out again only if a stored list decodes.
ContentViewModel::ContentViewModel() {
  layoutRows();
  loadRecentSearches();
  selectionTag = 0;
}

void ContentViewModel::clearInputs() {
  tagText = std::string();
  tagDistance = std::string();
  tagId = 0;
  tagDeliveryCharge = 0.0;
}

// The caller fills the input fields first. Ids are not compared: a second restaurant with the same
// name is refused even if its id differs, and the earlier entry keeps its place. A cuisine and a
// restaurant may share a name.
void ContentViewModel::addTag(TagKind kind) {
  if (tagText.get().empty()) return;
  const auto& existing = tags.get();
  if (std::any_of(existing.begin(), existing.end(),
                  [&](const Tag& tag) { return tag.kind == kind && tag.name == tagText.get(); })) {
    clearInputs();
    platform::foundation::logLine("Tag already exists.");
    return;
  }
  auto list = existing;
  // The size of 0 is a placeholder until layoutRows() measures the name, which is why layout comes
  // before saving.
  list.insert(list.begin(), Tag{tagId.get(), tagText.get(), tagDistance.get(), tagDeliveryCharge.get(), 0, kind});
  tags = list;
  clearInputs();
  layoutRows();
  saveRecentSearches();
}

// decodeTags() looks for these same member names. Renaming one here alone would make it reject the
// saved list.
std::string ContentViewModel::encodeTags(const std::vector<Tag>& tags) {
  Json array = Json::array();
  for (const auto& tag : tags)
    array.push_back(Json{{"id", tag.id},
                         {"name", tag.name},
                         {"distance", tag.distance},
                         {"deliverCharge", tag.deliverCharge},
                         {"size", tag.size},
                         {"kind", kindName(tag.kind)}});
  return array.dump();
}

std::optional<std::vector<Tag>> ContentViewModel::decodeTags(const std::string& text) {
  // The last argument turns exceptions off: malformed text gives a discarded value, which fails
  // the array test below.
  auto json = Json::parse(text, nullptr, false);
  if (!json.is_array()) return std::nullopt;
  std::vector<Tag> tags;
  for (const auto& entry : json) {
    if (!entry.is_object()) return std::nullopt;
    auto member = [&](const char* key) { return entry.contains(key) ? &entry[key] : nullptr; };
    auto id = member("id"), name = member("name"), distance = member("distance"), charge = member("deliverCharge"),
         size = member("size");
    // The id must be a whole number, while charge and size may be 3 or 3.5. One bad entry rejects
    // the whole list.
    if (!id || !id->is_number_integer() || !name || !name->is_string() || !distance || !distance->is_string() ||
        !charge || !charge->is_number() || !size || !size->is_number())
      return std::nullopt;
    // Searches kept before the kind was recorded opened a restaurant.
    TagKind kind = TagKind::restaurant;
    if (auto stored = member("kind")) {
      if (!stored->is_string() || (*stored != "restaurant" && *stored != "cuisine")) return std::nullopt;
      if (*stored == "cuisine") kind = TagKind::cuisine;
    }
    tags.push_back(Tag{id->get<std::int64_t>(), name->get<std::string>(), distance->get<std::string>(),
                       charge->get<double>(), size->get<double>(), kind});
  }
  return tags;
}

// Bytes are what saveRecentSearches() writes; a string value is read only when there are none.
// Missing or undecodable data leaves `tags` and `rows` untouched.
void ContentViewModel::loadRecentSearches() {
  auto& defaults = platform::foundation::UserDefaults::standard();
  std::optional<std::string> text;
  if (auto bytes = defaults.bytes(StoredKey::recentSearchRestaurant))
    text = std::string(bytes->begin(), bytes->end());
  else
    text = defaults.string(StoredKey::recentSearchRestaurant);
  if (!text) return;
  auto decoded = decodeTags(*text);
  if (!decoded) return;
  platform::foundation::logLine("Recent searches: " + std::to_string(decoded->size()));
  tags = *decoded;
  layoutRows();
}

void ContentViewModel::saveRecentSearches() {
  auto text = encodeTags(tags.get());
  platform::foundation::UserDefaults::standard().setBytes(
      StoredKey::recentSearchRestaurant, platform::foundation::UserDefaults::Bytes(text.begin(), text.end()));
}

// Fills rows greedily in the given order. With 380 points available, sizes 100, 120 and 90 become
// widths 156, 176 and 146: the first two share a row at 332, and the third would reach 478, so it
// starts the next. A tag that fills the row exactly still fits.
std::vector<std::vector<Tag>> ContentViewModel::rowsFitting(const std::vector<Tag>& tags, double available) {
  std::vector<std::vector<Tag>> finished;
  std::vector<Tag> current;
  double running = 0;
  for (const auto& tag : tags) {
    double width = tag.size + kTagExtraWidth;
    if (available < running + width) {
      finished.push_back(current);
      current = {tag};
      running = width;
    } else {
      current.push_back(tag);
      running += width;
    }
  }
  // The loop closes a row only when a further tag overflows it, so the last one is added here.
  if (!current.empty()) finished.push_back(current);
  return finished;
}

void ContentViewModel::layoutRows() {
  if (tags.get().empty()) {
    rows = std::vector<std::vector<Tag>>{};
    return;
  }
  auto measured = tags.get();
  // Sizes are measured afresh, so a stored width is never relied on for layout.
  for (auto& tag : measured) tag.size = textWidth(tag.name);
  tags = measured;
  rows = rowsFitting(measured, platform::ui::kDeviceWidth - kRowMargin);
}

}  // namespace yumbora
