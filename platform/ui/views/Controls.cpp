/*
 * Implements the button, toggle and progress controls on top of the layout nodes and display list.
 * A button passes its tint to the label through the environment. A toggle gives its label the
 * width left beside the switch, and its measuring, placing and drawing rely on the same size
 * constants, so they must change together. The toggle's state is read from its binding on each
 * draw. Progress is a bar when a fraction is present and a spinner when it is not.
 */
#include "platform/ui/views/Controls.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/core/LayoutDefaults.h"
#include "platform/ui/core/Node.h"
#include "platform/ui/views/Shapes.h"
#include "platform/ui/views/Text.h"

namespace platform::ui {

void ButtonView::adjustEnvironment(EnvironmentEdit& e) const {
  // The default button style draws its label in the tint colour unless the label sets its own.
  if (!e->foregroundColor) e.edit().foregroundColor = e->tint;
}

AnyView Button(const AnyView& label, std::function<void()> action) {
  return AnyView(std::make_shared<ButtonView>(label, std::move(action)));
}
AnyView Button(const std::string& title, std::function<void()> action) {
  return Button(Text(title), std::move(action));
}

Size ToggleView::sizeThatFits(ProposedSize p, Node& node) const {
  // The label is offered what remains after the switch and the gap, floored at zero; an
  // unspecified width stays unspecified so the label can report its ideal size.
  Size label = node.child(0).measure(
      {p.width ? std::optional(std::max(0.0, *p.width - kToggleWidth - kDefaultStackSpacing)) : std::nullopt,
       p.height});
  double ideal = label.width + kDefaultStackSpacing + kToggleWidth;
  // A finite proposal is taken whole, which leaves the switch at the trailing edge, but never less
  // than the switch's own width. A missing or infinite width falls back to the ideal one.
  double width = p.width && std::isfinite(*p.width) ? std::max(*p.width, kToggleWidth) : ideal;
  return {width, std::max(label.height, kToggleHeight)};
}

void ToggleView::place(Rect b, Node& node) const {
  Node& label = node.child(0);
  Size s = label.measure({std::max(0.0, b.width() - kToggleWidth - kDefaultStackSpacing), b.height()});
  // Centred vertically: in bounds 40 high, a label 20 high starts 10 below the top.
  label.place({{b.minX(), b.minY() + (b.height() - s.height) / 2}, s});
}

void ToggleView::draw(Node& node, DisplayList& list) const {
  node.child(0).draw(list);
  Rect f = node.frame();
  Rect track{{f.maxX() - kToggleWidth, f.midY() - kToggleHeight / 2}, {kToggleWidth, kToggleHeight}};
  bool on = isOn_.get();
  Color trackColor = on ? colors::green : Color::rgb(0.471, 0.471, 0.502, 0.16);
  list.add(draw::Fill{Capsule().outline(track), trackColor});
  // The knob is 4 smaller than the track's height, leaving a margin of 2 above and below, and 2 at
  // whichever end it rests.
  double knob = kToggleHeight - 4;
  Rect thumb{{on ? track.maxX() - knob - 2 : track.minX() + 2, track.minY() + 2}, {knob, knob}};
  // The shadow covers only the knob; without the matching pop it would stay in force for whatever
  // is drawn next.
  list.add(draw::PushShadow{Color::rgb(0, 0, 0, 0.15), 2, {0, 1}});
  list.add(draw::Fill{Circle().outline(thumb), colors::white});
  list.add(draw::PopShadow{});
}

AnyView Toggle(const AnyView& label, Binding<bool> isOn) {
  return AnyView(std::make_shared<ToggleView>(label, std::move(isOn)));
}
AnyView Toggle(const std::string& title, Binding<bool> isOn) { return Toggle(Text(title), std::move(isOn)); }

namespace {

class ProgressViewImpl final : public Primitive {
public:
  explicit ProgressViewImpl(std::optional<double> fraction) : fraction_(fraction) {}
  std::string typeName() const override { return "ProgressView"; }
  Size sizeThatFits(ProposedSize p, Node&) const override {
    // The spinner has a fixed size and ignores the proposal.
    if (!fraction_) return {kCircularProgressSide, kCircularProgressSide};
    double w = p.width && std::isfinite(*p.width) ? *p.width : kUnspecifiedShapeLength;
    return {w, kLinearProgressHeight};
  }
  void draw(Node& node, DisplayList& list) const override {
    Rect f = node.frame();
    Color tint = node.environment().tint;
    if (!fraction_) {
      // Eight spokes of fading grey, as the platform's spinner.
      Point c = f.center();
      double outer = f.width() / 2, inner = outer * 0.5;
      for (int i = 0; i < 8; ++i) {
        // Steps of a quarter of pi space the eight spokes 45 degrees apart. Opacity rises with the
        // index, from 0.3 for the first spoke to 1.0 for the last.
        double angle = i * 3.14159265358979323846 / 4;
        Path spoke;
        spoke.move({c.x + inner * std::cos(angle), c.y + inner * std::sin(angle)})
            .line({c.x + outer * std::cos(angle), c.y + outer * std::sin(angle)});
        list.add(draw::Stroke{Shape{.kind = Shape::Kind::Path, .path = spoke},
                              node.environment().foregroundColor.value_or(colors::gray).opacity(0.3 + 0.7 * i / 7.0),
                              StrokeStyle{.lineWidth = 2, .lineCap = LineCap::Round}});
      }
      return;
    }
    list.add(draw::Fill{Capsule().outline(f), Color::rgb(0.471, 0.471, 0.502, 0.2)});
    // Clamping applies to the drawn width alone: a fraction of 1.5 fills the bar exactly, while
    // describe still reports 1.5.
    Rect filled{f.origin, {f.width() * std::clamp(*fraction_, 0.0, 1.0), f.height()}};
    list.add(draw::Fill{Capsule().outline(filled), tint});
  }
  std::string describe(const Node&) const override {
    return fraction_ ? "value=" + std::to_string(*fraction_) : "indeterminate";
  }

private:
  std::optional<double> fraction_;
};

}  // namespace

AnyView ProgressView() { return AnyView(std::make_shared<ProgressViewImpl>(std::nullopt)); }
AnyView ProgressView(double value, double total) {
  // A zero or negative total gives an empty bar instead of a division by zero; a value of 3 out of
  // 4 gives 0.75.
  return AnyView(std::make_shared<ProgressViewImpl>(total > 0 ? value / total : 0));
}

}  // namespace platform::ui
