#include "platform/ui/render/FrameSurfaceParts.h"

#include <optional>

namespace platform::ui {

namespace {

enum class GroupKind { Clip, Opacity, Shadow, Mask, ColorFilter, Transform };

std::optional<GroupKind> opens(const DrawCommand& c) {
  if (std::holds_alternative<draw::PushClip>(c)) return GroupKind::Clip;
  if (std::holds_alternative<draw::PushOpacity>(c)) return GroupKind::Opacity;
  if (std::holds_alternative<draw::PushShadow>(c)) return GroupKind::Shadow;
  if (std::holds_alternative<draw::PushMask>(c)) return GroupKind::Mask;
  if (std::holds_alternative<draw::PushColorFilter>(c)) return GroupKind::ColorFilter;
  if (std::holds_alternative<draw::PushTransform>(c)) return GroupKind::Transform;
  return std::nullopt;
}

std::optional<GroupKind> closes(const DrawCommand& c) {
  if (std::holds_alternative<draw::PopClip>(c)) return GroupKind::Clip;
  if (std::holds_alternative<draw::PopOpacity>(c)) return GroupKind::Opacity;
  if (std::holds_alternative<draw::PopShadow>(c)) return GroupKind::Shadow;
  if (std::holds_alternative<draw::PopMask>(c)) return GroupKind::Mask;
  if (std::holds_alternative<draw::PopColorFilter>(c)) return GroupKind::ColorFilter;
  if (std::holds_alternative<draw::PopTransform>(c)) return GroupKind::Transform;
  return std::nullopt;
}

constexpr std::size_t kUnclosed = std::size_t(-1);

}  // namespace

DisplayList partReaching(const DisplayList& list, const FrameDigest& digest, const PixelRect& area) {
  const auto& commands = list.commands;
  std::vector<bool> reaches(commands.size(), false);
  for (const auto& m : digest.marks)
    if (m.command < commands.size() && !m.drawn.intersection(area).empty()) reaches[m.command] = true;

  // Which pop closes each push, by the painter's rule (a pop closes only the innermost open group, of its
  // kind), and whether anything inside reaches the area.
  std::vector<std::size_t> closing(commands.size(), kUnclosed);
  struct Open {
    GroupKind kind;
    std::size_t push;
  };
  std::vector<Open> open;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (auto kind = opens(commands[i])) {
      open.push_back({*kind, i});
    } else if (auto kind = closes(commands[i])) {
      if (open.empty() || open.back().kind != *kind) continue;
      const std::size_t push = open.back().push;
      open.pop_back();
      closing[push] = i;
      if (reaches[push] && !open.empty()) reaches[open.back().push] = true;
    } else if (reaches[i]) {
      if (!open.empty()) reaches[open.back().push] = true;
    }
  }
  // A group left open reaches as far as anything may.
  for (const auto& o : open) reaches[o.push] = true;

  DisplayList part;
  part.size = list.size;
  part.background = list.background;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const auto kind = opens(commands[i]);
    const bool closed = kind && closing[i] != kUnclosed;
    if (closed && !reaches[i]) {
      i = closing[i];
      continue;
    }
    if (closed && (*kind == GroupKind::Shadow || *kind == GroupKind::Mask || *kind == GroupKind::ColorFilter)) {
      part.commands.insert(part.commands.end(), commands.begin() + std::ptrdiff_t(i),
                           commands.begin() + std::ptrdiff_t(closing[i]) + 1);
      i = closing[i];
      continue;
    }
    if (kind || closes(commands[i]) || reaches[i]) part.commands.push_back(commands[i]);
  }
  return part;
}

}  // namespace platform::ui
