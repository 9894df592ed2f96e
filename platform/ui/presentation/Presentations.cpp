/*
 * Keeps the bottom-to-top list of what is presented over a window and settles where a dragged
 * sheet comes to rest. Presenting, a dismissal that finds its entry and a drag that changes the
 * detent end in changed(), which marks the attached root node dirty and then calls onChange. A
 * dismissal shortens the list first and runs the callbacks afterwards, so they already see the
 * stack that remains.
 */
#include "platform/ui/presentation/Presentations.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/core/Node.h"

namespace platform::ui {

namespace {
// How far below its smallest detent a sheet is dragged to close it (at most half that detent's height).
constexpr double kDismissDragDistance = 100;
}  // namespace

std::size_t PresentationEntry::restingDetent() const {
  if (detents.empty()) return 0;
  if (detentSelection) {
    Detent selected = detentSelection->get();
    auto at = std::find(detents.begin(), detents.end(), selected);
    if (at != detents.end()) return static_cast<std::size_t>(at - detents.begin());
  }
  // Clamped because an owner's update can replace the detents with a shorter list while the index
  // stays: index 2 with two detents left gives 1.
  return std::min(detentIndex, detents.size() - 1);
}

std::shared_ptr<PresentationEntry> Presentations::present(PresentationEntry entry) {
  entry.serial = nextSerial_++;
  entry.host = nullptr;
  auto shared = std::make_shared<PresentationEntry>(std::move(entry));
  entries_.push_back(shared);
  changed();
  return shared;
}

bool Presentations::contains(const PresentationEntry* entry) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) { return e.get() == entry; });
}

void Presentations::dismiss(const PresentationEntry* entry, bool tellOwner) {
  auto at = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.get() == entry; });
  if (at == entries_.end()) return;
  std::size_t from = static_cast<std::size_t>(at - entries_.begin());
  std::vector<std::shared_ptr<PresentationEntry>> closing(entries_.begin() + static_cast<std::ptrdiff_t>(from),
                                                          entries_.end());
  // Cut before any callback runs: a callback that dismisses one of these entries again finds
  // nothing and returns, and what it presents lands on top of what remains. `closing` keeps the
  // closed entries alive meanwhile.
  entries_.resize(from);
  for (auto it = closing.rbegin(); it != closing.rend(); ++it) {
    auto& closed = **it;
    closed.host = nullptr;
    // A false `tellOwner` silences the named entry alone; the owners of those above it did not ask
    // for this, so they are still told.
    if ((tellOwner || &closed != entry) && closed.onClose) closed.onClose();
    if (closed.onDismiss) closed.onDismiss();
  }
  changed();
}

void Presentations::dismissTop() {
  if (!entries_.empty()) dismiss(entries_.back().get());
}

bool Presentations::dismissTopInteractively() {
  if (entries_.empty()) return false;
  auto& top = *entries_.back();
  if (top.kind != PresentationKind::Sheet || top.interactiveDismissDisabled) return false;
  dismiss(&top);
  return true;
}

bool Presentations::dragSheet(PresentationEntry& entry, double distance, double windowHeight, double safeTop) {
  if (entry.kind != PresentationKind::Sheet || !contains(&entry)) return false;
  std::vector<Detent> detents = entry.detents.empty() ? std::vector{Detent::large()} : entry.detents;
  std::vector<double> heights;
  for (const auto& d : detents) heights.push_back(d.resolve(windowHeight, safeTop));
  const double smallest = *std::min_element(heights.begin(), heights.end());
  const double released = heights[std::min(entry.restingDetent(), heights.size() - 1)] - distance;
  // With heights 400 and 800, resting at 800, a drag of 250 releases at 550 and settles at 400; a
  // drag of 550 releases at 250, under the limit of 400 - 100 = 300, and closes. For a smallest
  // height of 120 the limit is 60.
  if (released < smallest - std::min(kDismissDragDistance, smallest / 2)) {
    if (!entry.interactiveDismissDisabled) dismiss(&entry);
    return true;
  }
  std::size_t nearest = 0;
  for (std::size_t i = 1; i < heights.size(); ++i)
    if (std::abs(heights[i] - released) < std::abs(heights[nearest] - released)) nearest = i;
  if (nearest != entry.restingDetent()) {
    entry.detentIndex = nearest;
    if (entry.detentSelection) entry.detentSelection->set(detents[nearest]);
    changed();
  }
  return true;
}

void Presentations::refresh(const PresentationEntry& entry) {
  if (entry.host) entry.host->markDirty();
}

void Presentations::setOverlay(std::optional<AnyView> overlay) {
  overlay_ = std::move(overlay);
  if (root_) root_->markDirty();
}

void Presentations::changed() {
  if (root_) root_->markDirty();
  if (onChange) onChange();
}

std::shared_ptr<Presentations> presentationsOf(const EnvironmentValues& environment) {
  auto it = environment.custom.find(Presentations::kEnvironmentKey);
  if (it == environment.custom.end()) return nullptr;
  // The pointer form of any_cast gives null for a value of another type instead of throwing.
  auto* stack = std::any_cast<std::shared_ptr<Presentations>>(&it->second);
  return stack ? *stack : nullptr;
}

}  // namespace platform::ui
