/*
 * Drives views, labels, controls and scroll views directly, with no window or controller, and
 * checks the tree, layout, events and drawing they produce. Layout tests set constraints, run or
 * measure a layout and read the sizes; control tests count what reaches targets and delegates;
 * drawing tests fill a DisplayList and search its commands. Expected numbers come from frames and
 * constraint constants, or from sizes the views measure themselves where a font is involved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/text/TextLayout.h"
#include "platform/ui/uikit/Button.h"
#include "platform/ui/uikit/Label.h"
#include "platform/ui/uikit/LayoutConstraint.h"
#include "platform/ui/uikit/ScrollView.h"
#include "platform/ui/uikit/Slider.h"
#include "platform/ui/uikit/TextField.h"
#include "platform/ui/uikit/TextView.h"

namespace platform::ui::uikit {
namespace uikit_view_test {

std::shared_ptr<View> tagged(int tag) {
  auto v = make<View>();
  v->setTag(tag);
  return v;
}

std::vector<int> tagsOf(const std::vector<std::shared_ptr<View>>& views) {
  std::vector<int> out;
  for (auto& v : views) out.push_back(v->tag());
  return out;
}

TEST(UIKitViewTree, AllSubviewsListsDirectSubviewsFirstThenEachChildsOwnList) {
  // R holds A and B; A holds A1, A1 holds A1a; B holds B1.
  auto root = tagged(0), a = tagged(1), b = tagged(2), a1 = tagged(11), a1a = tagged(111), b1 = tagged(21);
  root->addSubview(a);
  root->addSubview(b);
  a->addSubview(a1);
  a1->addSubview(a1a);
  b->addSubview(b1);
  // Neither depth-first nor breadth-first: the direct children 1 and 2 come first, then the whole
  // list of A (11, 111), then that of B (21). A breadth-first walk would put 21 before 111.
  EXPECT_EQ(tagsOf(root->allSubviews()), (std::vector<int>{1, 2, 11, 111, 21}));
  EXPECT_TRUE(a1a->allSubviews().empty());
}

TEST(UIKitViewTree, MovingAViewTakesItFromItsFormerSuperviewAndDropsConstraintsNamingIt) {
  auto first = make<View>(Rect{{0, 0}, {100, 100}}), second = make<View>(), child = make<View>();
  first->addSubview(child);
  first->addConstraint(LayoutConstraint::relating(*child, LayoutAttribute::Top, *first, LayoutAttribute::Top, 5));
  // Adding to a new superview is enough to move the child. The constraint held by first names a
  // view no longer below it, so it has to go as well.
  second->addSubview(child);
  EXPECT_TRUE(first->subviews().empty());
  EXPECT_TRUE(first->constraints().empty());
  EXPECT_EQ(child->superview(), second.get());
  child->removeFromSuperview();
  EXPECT_EQ(child->superview(), nullptr);
  EXPECT_TRUE(second->subviews().empty());

  // A constraint an ancestor holds on a view deeper inside the removed subtree goes too.
  auto grandchild = make<View>();
  second->addSubview(child);
  child->addSubview(grandchild);
  second->addConstraint(LayoutConstraint::fixed(*grandchild, LayoutAttribute::Width, 10));
  child->removeFromSuperview();
  EXPECT_TRUE(second->constraints().empty());
}

TEST(UIKitViewTree, HitTestSkipsHiddenTransparentAndNonInteractiveViews) {
  auto root = make<View>(Rect{{0, 0}, {100, 100}});
  auto under = make<View>(Rect{{0, 0}, {50, 50}}), over = make<View>(Rect{{0, 0}, {50, 50}});
  root->addSubview(under);
  root->addSubview(over);
  // Both children cover the point; the one added last lies in front and wins.
  EXPECT_EQ(root->hitTest({10, 10}), over.get());
  struct Case {
    const char* name;
    std::function<void(View&)> change;
  } cases[] = {
      {"hidden", [](View& v) { v.setHidden(true); }},
      {"transparent", [](View& v) { v.setAlpha(0); }},
      {"not interactive", [](View& v) { v.setUserInteractionEnabled(false); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All three properties are reset, so that each case tests its own change and not one left by
    // the case before.
    over->setHidden(false);
    over->setAlpha(1);
    over->setUserInteractionEnabled(true);
    c.change(*over);
    EXPECT_EQ(root->hitTest({10, 10}), under.get());
  }
  // The children end at 50, so only the root is left at 80; 120 lies outside the root too, and
  // nothing is hit.
  EXPECT_EQ(root->hitTest({80, 80}), root.get());
  EXPECT_EQ(root->hitTest({120, 10}), nullptr);
}

TEST(UIKitLayout, ConstraintConstantsCanBeChangedAndTheLayoutFollows) {
  auto root = make<View>(Rect{{0, 0}, {390, 844}});
  auto table = make<View>(), footer = make<View>();
  root->addSubview(table);
  root->addSubview(footer);
  auto height = LayoutConstraint::fixed(*table, LayoutAttribute::Height, 90);
  table->addConstraint(height);
  root->addConstraint(LayoutConstraint::relating(*table, LayoutAttribute::Top, *root, LayoutAttribute::Top, 20));
  root->addConstraint(
      LayoutConstraint::relating(*table, LayoutAttribute::Leading, *root, LayoutAttribute::Leading, 16));
  root->addConstraint(
      LayoutConstraint::relating(*table, LayoutAttribute::Trailing, *root, LayoutAttribute::Trailing, -16));
  // The footer sits under the table, listed before the table is placed.
  root->addConstraint(LayoutConstraint::relating(*footer, LayoutAttribute::Top, *table, LayoutAttribute::Bottom, 8));
  root->addConstraint(LayoutConstraint::fixed(*footer, LayoutAttribute::Height, 30));
  root->layoutIfNeeded();
  // Leading 16 and trailing -16 leave 390 - 32 = 358 in width. The footer then starts at 20 + 90 +
  // 8 = 118.
  EXPECT_EQ(table->frame(), (Rect{{16, 20}, {358, 90}}));
  EXPECT_EQ(footer->frame().minY(), 118);

  height->setConstant(150);
  // The table holds this constraint, yet the change must reach the root, because the root's own
  // constraints place the footer, which has to move to 20 + 150 + 8 = 178.
  EXPECT_TRUE(root->needsLayout());
  root->layoutIfNeeded();
  EXPECT_EQ(table->frame().height(), 150);
  EXPECT_EQ(footer->frame().minY(), 178);
}

TEST(UIKitLayout, ContainerHeightComesFromItsSubviewsConstraints) {
  auto cell = make<View>(Rect{{0, 0}, {300, 10}});
  auto inner = make<View>();
  cell->addSubview(inner);
  auto height = LayoutConstraint::fixed(*inner, LayoutAttribute::Height, 120);
  inner->addConstraint(height);
  cell->addConstraint(LayoutConstraint::relating(*inner, LayoutAttribute::Top, *cell, LayoutAttribute::Top, 8));
  cell->addConstraint(LayoutConstraint::relating(*inner, LayoutAttribute::Bottom, *cell, LayoutAttribute::Bottom, -8));
  // The width is given and the height left open, so the height is worked out from the constraints
  // as 8 + 120 + 8; the cell's present height of 10 plays no part.
  EXPECT_EQ(cell->sizeThatFits({300.0, std::nullopt}).height, 136);
  height->setConstant(0);
  EXPECT_EQ(cell->sizeThatFits({300.0, std::nullopt}).height, 16);
}

TEST(UIKitLabel, WrapsToItsWidthWithinItsLineLimit) {
  auto label = make<Label>();
  label->setFont(Font::system(17));
  label->setText("A message long enough to wrap over several lines in a narrow label");
  // Zero lifts the line limit, so the text wraps as far as it needs. The height of one line is
  // taken from the label itself, which keeps the checks free of font metrics.
  label->setNumberOfLines(0);
  double oneLine = label->intrinsicContentSize()->height;
  double free = label->sizeThatFits({120.0, std::nullopt}).height;
  EXPECT_GT(free, oneLine * 2.5);
  label->setNumberOfLines(2);
  // Half a line of tolerance leaves room for spacing but still tells two lines from one or three.
  EXPECT_NEAR(label->sizeThatFits({120.0, std::nullopt}).height, oneLine * 2, oneLine * 0.5);
  label->setText("");
  EXPECT_EQ(label->sizeThatFits({120.0, std::nullopt}), (Size{0, 0}));
}

// A label places its text across its width by its alignment; a button's title is centred in the button.
TEST(UIKitLabel, PlacesItsTextByItsAlignment) {
  // Returns the x of the first text command, less the layout's draw offset, or -1 if no text was
  // drawn. Passing the frame's origin to draw keeps the result in the same coordinates as the
  // frame.
  auto drawnTextX = [](View& view) {
    DisplayList list;
    view.layoutIfNeeded();
    view.draw(list, view.frame().origin);
    for (auto& c : list.commands)
      if (auto* t = std::get_if<draw::Text>(&c)) return t->origin.x - t->layout->drawOffset().x;
    return -1.0;
  };
  struct Case {
    TextAlignment alignment;
    double expectedX;  // for a text `width` wide in a label 200 wide at x 10
  };
  auto label = make<Label>(Rect{{10, 0}, {200, 20}});
  label->setFont(Font::system(15));
  label->setText("£ 16.25");
  const double width = label->intrinsicContentSize()->width;
  // For a text 60 wide these would be 10, 10 + 70 = 80 and 10 + 140 = 150.
  for (const Case& c : {Case{TextAlignment::Leading, 10}, Case{TextAlignment::Center, 10 + (200 - width) / 2},
                        Case{TextAlignment::Trailing, 10 + 200 - width}}) {
    label->setTextAlignment(c.alignment);
    EXPECT_NEAR(drawnTextX(*label), c.expectedX, 0.01) << int(c.alignment);
  }
  auto button = make<Button>(Rect{{0, 0}, {36, 32}});
  button->setTitle("-", ControlState::Normal);
  const double dash = button->titleLabel().intrinsicContentSize()->width;
  EXPECT_NEAR(drawnTextX(*button), (36 - dash) / 2, 0.01);
}

TEST(UIKitButton, SendsItsActionsWithItselfAsSenderWhileEnabled) {
  auto button = make<Button>(Rect{{0, 0}, {44, 44}});
  button->setTag(3);
  std::vector<int> tags;
  // Only its address is used, as the identity of the target, so addTarget and removeTarget must be
  // given the same pointer.
  int owner = 0;
  button->addTarget(
      &owner, "btnItemPlusAction:", [&](Control& sender) { tags.push_back(sender.tag()); },
      ControlEvent::TouchUpInside);
  button->tap();
  button->setEnabled(false);
  button->tap();
  button->setEnabled(true);
  button->setHidden(true);
  button->tap();
  // Of the three taps only the first counts: the second met a disabled button, the third a hidden
  // one.
  EXPECT_EQ(tags, (std::vector<int>{3}));
  EXPECT_EQ(button->actions(ControlEvent::TouchUpInside), (std::vector<std::string>{"btnItemPlusAction:"}));
  button->removeTarget(&owner, "", ControlEvent::TouchUpInside);
  // Shown and enabled again, so that the removed target is the only thing that can keep the tap
  // from being counted.
  button->setHidden(false);
  button->tap();
  EXPECT_EQ(tags.size(), 1u);
}

TEST(UIKitButton, StateTitlesAndImagesFallBackToTheNormalState) {
  auto button = make<Button>();
  button->setTitle("Add", ControlState::Normal);
  button->setImage(Image::named("ic_minus"), ControlState::Normal);
  button->setImage(Image::named("ic_delete"), ControlState::Selected);
  EXPECT_EQ(button->currentImage()->source.name, "ic_minus");
  ASSERT_NE(button->imageView(), nullptr);
  button->setSelected(true);
  EXPECT_EQ(button->currentImage()->source.name, "ic_delete");
  EXPECT_EQ(button->currentTitle(), "Add");
  button->setImage(std::nullopt, ControlState::Selected);
  button->setImage(std::nullopt, ControlState::Normal);
  // With both images taken away there is nothing to fall back to, and the button no longer offers
  // an image view.
  EXPECT_EQ(button->imageView(), nullptr);
}

// Judges a replacement by its characters alone, not by the text it would lead to, so "1.52.." can
// be typed.
struct DigitsOnly : TextFieldDelegate {
  bool shouldChangeCharacters(TextField&, TextRange, const std::string& replacement) override {
    return replacement.find_first_not_of("0123456789.") == std::string::npos;
  }
};

TEST(UIKitTextField, TypingAsksTheDelegateAndSendsEditingChanged) {
  auto field = make<TextField>();
  DigitsOnly filter;
  field->setDelegate(&filter);
  int changes = 0;
  field->addTarget(
      nullptr, "tipChanged:", [&](Control&) { ++changes; }, ControlEvent::EditingChanged);
  struct Case {
    std::string typed;
    std::string expected;
  } cases[] = {{"1.5", "1.5"}, {"-", "1.5"}, {",2", "1.52"}, {"..", "1.52.."}};
  for (auto& c : cases) {
    field->type(c.typed);
    EXPECT_EQ(field->text(), c.expected) << c.typed;
  }
  // The filter is asked for each character: "1.5" gives 3 changes, "-" none, ",2" only the 2, and
  // ".." gives 2, so 3 + 1 + 2 = 6.
  EXPECT_EQ(changes, 6);
  // Deleting replaces with the empty text, which the filter lets through.
  EXPECT_TRUE(field->deleteBackward());
  EXPECT_EQ(field->text(), "1.52.");
  field->setText("9");
  // The deletion was the seventh change; setting the text from code sends none.
  EXPECT_EQ(changes, 7);
  field->setUserInteractionEnabled(false);
  field->resignFirstResponder();
  EXPECT_FALSE(field->type("1"));
}

TEST(UIKitTextView, GrowsWithItsTextBetweenItsMinimumAndMaximum) {
  auto view = make<TextView>(Rect{{0, 0}, {200, 10}});
  auto height = LayoutConstraint::fixed(*view, LayoutAttribute::Height, 10);
  view->addConstraint(height);
  view->setFont(Font::system(14));
  view->setGrowingRange(36, 100);
  EXPECT_EQ(view->frame().height(), 36);
  struct Counter : TextViewDelegate {
    int changes = 0;
    void textViewDidChange(TextView&) override { ++changes; }
  } counter;
  view->setDelegate(&counter);
  view->type("one\ntwo\nthree");
  double three = view->frame().height();
  EXPECT_GT(three, 36);
  // The new height is written to the view's own height constraint as well as its frame, so a later
  // layout pass has no old height to go back to.
  EXPECT_EQ(height->constant(), three);
  view->type("\nfour\nfive\nsix\nseven\neight");
  // Eight lines need more than 100, so the frame stops there while the content size goes on
  // growing.
  EXPECT_EQ(view->frame().height(), 100);
  EXPECT_GT(view->contentSize().height, 100);
  // One change for each call of type, whatever its length, unlike the text field, which reports by
  // the character.
  EXPECT_EQ(counter.changes, 2);
}

TEST(UIKitScrollView, EveryOffsetChangeReachesTheDelegateAndDragsStayInTheContent) {
  auto scroll = make<ScrollView>(Rect{{0, 0}, {100, 200}});
  scroll->setContentSize({100, 500});
  struct Recorder : ScrollViewDelegate {
    std::vector<double> offsets;
    void scrollViewDidScroll(ScrollView& s) override { offsets.push_back(s.contentOffset().y); }
  } recorder;
  scroll->setDelegate(&recorder);
  scroll->setContentOffset({0, 120});
  scroll->setContentOffset({0, 120});
  scroll->scrollBy({0, 1000});
  scroll->scrollBy({0, -1000});
  // The repeated 120 is not reported. 120 + 1000 is cut to 500 - 200 = 300, where the content
  // ends, and 300 - 1000 to 0.
  EXPECT_EQ(recorder.offsets, (std::vector<double>{120, 300, 0}));
  auto child = make<View>(Rect{{0, 250}, {100, 20}});
  scroll->addSubview(child);
  scroll->setContentOffset({0, 200});
  // The child's 250 in the content less the offset of 200 puts it at 50; hit testing uses the same
  // shift, so 55 falls within its 20 high frame.
  EXPECT_EQ(child->convertToRoot({0, 0}).y, 50);
  EXPECT_EQ(scroll->hitTest({10, 55}), child.get());
}

TEST(UIKitSlider, KeepsItsValueInRangeAndOnlyASlideSendsValueChanged) {
  auto slider = make<Slider>(Rect{{0, 0}, {200, 30}});
  slider->setMaximumValue(100);
  slider->setThumbImage(Image::named("ic_thumb"), ControlState::Normal);
  int sent = 0;
  slider->addTarget(
      nullptr, "sliderChanged:", [&](Control&) { ++sent; }, ControlEvent::ValueChanged);
  // A value set by code is cut to the maximum and sends nothing; the slide below, cut to 0, is
  // what makes sent 1.
  slider->setValue(150);
  EXPECT_EQ(slider->value(), 100);
  slider->slide(-4);
  EXPECT_EQ(slider->value(), 0);
  EXPECT_EQ(sent, 1);
  EXPECT_EQ(slider->thumbImage(ControlState::Normal)->source.name, "ic_thumb");
}

TEST(UIKitDrawing, LayerPropertiesReachTheDisplayList) {
  auto box = make<View>(Rect{{10, 20}, {120, 120}});
  box->setBackgroundColor(colors::white);
  box->layer().cornerRadius = 15;
  box->layer().shadowOpacity = 0.7f;
  box->layer().borderWidth = 2;
  box->setClipsToBounds(true);
  auto label = make<Label>(Rect{{10, 95}, {100, 20}});
  label->setText("Loading");
  box->addSubview(label);
  DisplayList list;
  box->draw(list, box->frame().origin);
  bool shadow = false, rounded = false, text = false, stroke = false, clip = false;
  for (auto& c : list.commands) {
    if (std::holds_alternative<draw::PushShadow>(c)) shadow = true;
    // Each fill overwrites this flag, so the last one in the list decides, whereas the flags for
    // shadow, stroke and clip stay set once seen.
    if (auto* f = std::get_if<draw::Fill>(&c))
      rounded = f->shape.kind == Shape::Kind::RoundedRect && f->shape.cornerRadius == 15;
    // The label's 95 inside a box at 20 gives 115; one point of slack is allowed.
    if (auto* t = std::get_if<draw::Text>(&c)) text = t->origin.y >= 115 - 1;
    if (std::holds_alternative<draw::Stroke>(c)) stroke = true;
    if (std::holds_alternative<draw::PushClip>(c)) clip = true;
  }
  EXPECT_TRUE(shadow && rounded && text && stroke && clip);
}

}  // namespace uikit_view_test
}  // namespace platform::ui::uikit
