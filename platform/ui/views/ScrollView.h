#pragma once

#include <functional>
#include <vector>

#include "platform/ui/core/AnyView.h"
#include "platform/ui/core/Primitive.h"

namespace platform::ui {

enum class ScrollAxes { Vertical, Horizontal, Both };

struct ScrollOptions {
  ScrollAxes axes = ScrollAxes::Vertical;
  bool showsIndicators = true;
};

// Scrolls its content, which is stacked along the axis (a VStack for vertical, an HStack for horizontal).
AnyView ScrollView(std::vector<AnyView> content);
AnyView ScrollView(ScrollOptions options, std::vector<AnyView> content);
AnyView ScrollView(AnyView content);
AnyView ScrollView(ScrollOptions options, AnyView content);

class ScrollViewImpl final : public Primitive {
public:
  ScrollViewImpl(ScrollOptions options, AnyView content) : options_(options), content_(std::move(content)) {}
  std::string typeName() const override { return "ScrollView"; }
  std::vector<AnyView> children() const override { return {content_}; }
  void adjustEnvironment(EnvironmentEdit& e) const override {
    if (e->stackAxis) e.setStackAxis(std::nullopt);
  }
  // A scroll moves the content as one: the frames below keep their place relative to the offset.
  bool offsetsContent() const override { return true; }
  Size sizeThatFits(ProposedSize p, Node& node) const override;
  void place(Rect bounds, Node& node) const override;
  void draw(Node& node, DisplayList& list) const override;
  std::optional<Shape> hitArea(const Node& node) const override;
  bool takesDragsAcrossItsFrame() const override { return true; }
  std::string describe(const Node& node) const override;

  struct Offset {
    Point offset;
    Size contentSize;
    // How far the offset followed rows above the visible part that came out longer or shorter, in all: what
    // shows stayed where it was, so the pixels a kept frame moves count from the content's origin moved back
    // by it.
    Point anchorShifts;
  };
  // The content's size and the current offset (top-left of the visible part, in content coordinates).
  static Offset scrollState(const Node& node);
  // Moves the content by `delta` (clamped to the content); returns whether it moved. A finger's scroll may stop
  // less than a pixel past the content's far end, on the pixel grid; one that brings a row into place
  // (`exactEnd`) stops at the end itself.
  static bool scroll(Node& node, Point delta, bool exactEnd = false);
  bool isVertical() const { return options_.axes != ScrollAxes::Horizontal; }
  bool isHorizontal() const { return options_.axes != ScrollAxes::Vertical; }

private:
  ProposedSize contentOffer(ProposedSize p) const;
  ScrollOptions options_;
  AnyView content_;
};

}  // namespace platform::ui
