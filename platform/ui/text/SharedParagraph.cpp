#include "platform/ui/text/SharedParagraph.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/ui/render/MemoryTrim.h"

namespace platform::ui {

namespace {
// Past this many layouts made since it was last emptied the table starts again (the paragraphs texts still
// hold go on serving them).
constexpr std::size_t kTableLayouts = 4096;
// A paragraph offered ever new sizes (a window being resized) keeps the latest ones.
constexpr std::size_t kLayoutsPerParagraph = 32;

// Looks texts up by a view of their words, so a text of one run builds no key.
struct WordsHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view words) const { return std::hash<std::string_view>{}(words); }
};

struct ParagraphTable {
  // By plain text; the few paragraphs of one text differ in style or runs.
  std::unordered_map<std::string, std::vector<std::shared_ptr<SharedParagraph>>, WordsHash, std::equal_to<>> byText;
  std::size_t layoutsMade = 0;
};

// Paragraphs no text holds any more, with their layouts, go once a screen was left.
void dropUnheld(ParagraphTable& table) {
  for (auto it = table.byText.begin(); it != table.byText.end();) {
    std::erase_if(it->second, [](const auto& paragraph) { return paragraph.use_count() == 1; });
    it = it->second.empty() ? table.byText.erase(it) : std::next(it);
  }
}

ParagraphTable& paragraphTable() {
  static ParagraphTable table;
  static const MemoryTrim::Registration trim = MemoryTrim::add([] { dropUnheld(table); });
  (void)trim;
  return table;
}
}  // namespace

std::shared_ptr<SharedParagraph> SharedParagraph::of(const AttributedText& text, const ParagraphStyle& style) {
  auto& byText = paragraphTable().byText;
  std::string joined = text.runs.size() == 1 ? std::string() : text.plainText();
  std::string_view words = text.runs.size() == 1 ? std::string_view(text.runs[0].text) : std::string_view(joined);
  auto found = byText.find(words);
  if (found == byText.end()) found = byText.try_emplace(std::string(words)).first;
  for (const auto& paragraph : found->second)
    if (paragraph->style_ == style && paragraph->text_ == text) return paragraph;
  return found->second.emplace_back(std::make_shared<SharedParagraph>(text, style));
}

std::shared_ptr<const TextLayout> SharedParagraph::layout(std::optional<double> width, std::optional<double> height) {
  for (const auto& offered : layouts_)
    if (offered.width == width && offered.height == height) return offered.layout;
  ParagraphTable& table = paragraphTable();
  if (++table.layoutsMade > kTableLayouts) {
    table.byText.clear();
    table.layoutsMade = 1;
  }
  if (layouts_.size() >= kLayoutsPerParagraph) layouts_.erase(layouts_.begin());
  return layouts_.emplace_back(Offered{width, height, TextLayout::make(text_, style_, width, height)}).layout;
}

}  // namespace platform::ui
