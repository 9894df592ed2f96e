/*
 * Renders styled text and, when parts must stay whole, first splits it into runs in one pass from
 * left to right.
 */
#include "ui/TextX.h"

#include "platform/ui/views/Text.h"

namespace yumbora {

using namespace platform::ui;

namespace {

// `text` as runs, each kept part a run of its own that does not break.
AttributedText keepingTogether(const std::string& text, const std::vector<std::string>& parts) {
  std::vector<TextRun> runs;
  std::string loose;
  for (std::size_t at = 0; at < text.size();) {
    // The longest part matching at this position wins, whatever the list order: with "5 PM" and "5
    // PM - 9 PM" the whole range is kept. Empty parts are ignored, as they would match without
    // advancing.
    const std::string* found = nullptr;
    for (const auto& part : parts)
      if (!part.empty() && text.compare(at, part.size(), part) == 0 && (!found || part.size() > found->size()))
        found = &part;
    if (!found) {
      loose += text[at++];
      continue;
    }
    if (!loose.empty()) runs.push_back(TextRun{.text = std::move(loose)});
    // A moved-from string has no guaranteed content, so it is cleared before collecting again.
    loose.clear();
    runs.push_back(TextRun{.text = *found, .keepsTogether = true});
    at += found->size();
  }
  if (!loose.empty()) runs.push_back(TextRun{.text = std::move(loose)});
  return AttributedText(std::move(runs));
}

}  // namespace

AnyView TextX::body() const {
  Text shown = keptTogether.empty() ? Text(text) : Text(keepingTogether(text, keptTogether));
  return shown.underline(showUnderLine).font(font).foregroundColor(textColor).multilineTextAlignment(alignment);
}

}  // namespace yumbora
