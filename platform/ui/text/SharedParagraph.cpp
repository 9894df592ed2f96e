#include "platform/ui/text/SharedParagraph.h"

#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/ui/render/MemoryTrim.h"

namespace platform::ui {

namespace {
// A paragraph offered ever new sizes (a window being resized) keeps the latest ones.
constexpr std::size_t kLayoutsPerParagraph = 32;

// Looks texts up by a view of their words, so a text of one run builds no key.
struct WordsHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view words) const { return std::hash<std::string_view>{}(words); }
};

struct ParagraphTable {
  using Recent = std::list<std::shared_ptr<SharedParagraph>>;
  // Most recently asked for first.
  Recent recent;
  // By plain text; the few paragraphs of one text differ in style or runs.
  std::unordered_map<std::string, std::vector<Recent::iterator>, WordsHash, std::equal_to<>> byText;

  void forget(Recent::iterator paragraph, std::string_view words) {
    if (auto found = byText.find(words); found != byText.end()) {
      std::erase(found->second, paragraph);
      if (found->second.empty()) byText.erase(found);
    }
    recent.erase(paragraph);
  }
};

std::string_view wordsOf(const AttributedText& text, std::string& joined) {
  if (text.runs.size() == 1) return text.runs[0].text;
  joined = text.plainText();
  return joined;
}

// Paragraphs no text holds any more, with their layouts, go once a screen was left.
void dropUnheld(ParagraphTable& table) {
  std::string joined;
  for (auto it = table.recent.begin(); it != table.recent.end();) {
    auto next = std::next(it);
    if (it->use_count() == 1) table.forget(it, wordsOf((*it)->text(), joined));
    it = next;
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
  ParagraphTable& table = paragraphTable();
  std::string joined;
  const std::string_view words = wordsOf(text, joined);
  auto found = table.byText.find(words);
  if (found == table.byText.end()) found = table.byText.try_emplace(std::string(words)).first;
  for (const auto& paragraph : found->second)
    if ((*paragraph)->style_ == style && (*paragraph)->text_ == text) {
      table.recent.splice(table.recent.begin(), table.recent, paragraph);
      return *paragraph;
    }
  table.recent.push_front(std::make_shared<SharedParagraph>(text, style));
  found->second.push_back(table.recent.begin());
  auto made = table.recent.front();
  // One paragraph let go for each new one past the table's size: a long list scrolled through makes paragraphs
  // all the time, and letting thousands of layouts go at once would stall one frame (the paragraphs texts still
  // hold go on serving them).
  if (table.recent.size() > kTableParagraphs) {
    std::string oldestJoined;
    table.forget(std::prev(table.recent.end()), wordsOf(table.recent.back()->text(), oldestJoined));
  }
  return made;
}

void SharedParagraph::drawing(const std::shared_ptr<const TextLayout>& drawn) {
  if (drawn->isDrawn()) return;
  drawn->markDrawn();
  for (const auto& offered : layouts_)
    if (offered.layout != drawn) offered.layout->releaseUnlessDrawn();
}

std::shared_ptr<const TextLayout> SharedParagraph::layout(std::optional<double> width, std::optional<double> height) {
  for (const auto& offered : layouts_)
    if (offered.width == width && offered.height == height) return offered.layout;
  if (layouts_.size() >= kLayoutsPerParagraph) layouts_.erase(layouts_.begin());
  return layouts_.emplace_back(Offered{width, height, TextLayout::make(text_, style_, width, height)}).layout;
}

}  // namespace platform::ui
