/*
 * Checks how transaction rules change the animation settings that reach a given view. A small
 * screen attaches the rule under test around a full-screen cover, both bound to one flag, and its
 * buttons raise and lower that flag. The tests pass a transaction through the environment of a
 * chosen node and inspect what comes out. The last test uses plain rules to fix the order in which
 * nested rules run.
 */
#include "ui/DisableAnimationsTransaction.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/presentation/PresentationRoot.h"
#include "platform/ui/presentation/Presenting.h"
#include "tests/ui/UiTestSupport.h"

namespace yumbora {
namespace disable_animations_transaction_test {

using namespace platform::ui;
using testing_support::Window;

// Both must be present or both absent; when both are absent the function returns before
// dereferencing them. Curve, duration and repeat setting are then compared. A failed ASSERT leaves
// this helper, and the calling test goes on.
void expectSameAnimation(const std::optional<Animation>& actual, const std::optional<Animation>& expected,
                         const std::string& name) {
  ASSERT_EQ(actual.has_value(), expected.has_value()) << name;
  if (!actual) return;
  EXPECT_EQ(actual->curve, expected->curve) << name;
  EXPECT_DOUBLE_EQ(actual->duration, expected->duration) << name;
  EXPECT_EQ(actual->repeats, expected->repeats) << name;
}

// A screen with a cover and the rule bound to the cover's flag, attached right after it.
struct CoverScreen : View<CoverScreen> {
  State<bool> shown{false};
  AnyView body() const {
    // One binding serves the buttons, the cover and the rule, so a tap changes what the rule
    // reads. The rule is applied to the result of fullScreenCover, which puts the cover's
    // presentation below it and within its reach.
    auto flag = shown.binding();
    return fullScreenCover(VStack({Button("Open", [flag] { flag.set(true); }), Text("Beside")}), flag,
                           [flag] { return AnyView(Button("Close", [flag] { flag.set(false); })); },
                           {.clearBackground = true})
        .transaction(disableAnimationsTransaction(flag));
  }
};

TEST(DisableAnimationsTransaction, FollowsTheFlagForChangesThroughTheView) {
  const Transaction plain;
  Transaction animated(Animation::easeInOut(0.4));
  Transaction alreadyOff(Animation::spring());
  // This origin already has animations off, which shows that the rule leaves the setting alone
  // when the flag is false and does not reset it.
  alreadyOff.disablesAnimations = true;
  struct Case {
    const char* name;
    Transaction origin;
    bool flag;
    // These last two fields are what must arrive at the cover. With the flag false the origin
    // passes through unchanged; with it true, easeInOut(0.4) and no animation at all both become
    // linear(0.1) with animations disabled.
    bool disables;
    std::optional<Animation> animation;
  } cases[] = {
      {"flag false, no animation", plain, false, false, std::nullopt},
      {"flag false, animated change", animated, false, false, Animation::easeInOut(0.4)},
      {"flag false, animations already off", alreadyOff, false, true, Animation::spring()},
      {"flag true, no animation", plain, true, true, Animation::linear(0.1)},
      {"flag true, animated change", animated, true, true, Animation::linear(0.1)},
  };
  for (const auto& c : cases) {
    // A new window per case starts with the flag false, so the Open tap alone decides its value.
    Window w;
    w.host.show(PresentationRoot(CoverScreen{}));
    if (c.flag) {
      ASSERT_TRUE(w.host.tapText("Open"));
    }
    // What a change reaching the cover's presentation carries.
    const Node* presenting = w.host.findType("Presenting");
    ASSERT_NE(presenting, nullptr);
    const Transaction seen = transactionThrough(presenting->environment(), c.origin);
    EXPECT_EQ(seen.disablesAnimations, c.disables) << c.name;
    expectSameAnimation(seen.animation, c.animation, c.name);
  }
}

TEST(DisableAnimationsTransaction, ReadsTheFlagAtEachTransaction) {
  Window w;
  w.host.show(PresentationRoot(CoverScreen{}));
  // The node is looked up again on every call, so each reading uses the tree as it stands after
  // the latest tap.
  auto seenAtCover = [&w] { return transactionThrough(w.host.findType("Presenting")->environment()); };
  EXPECT_FALSE(seenAtCover().disablesAnimations);
  ASSERT_TRUE(w.host.tapText("Open"));
  EXPECT_TRUE(seenAtCover().disablesAnimations);
  // Lowering the flag must undo both effects: the disabling and the replacement animation.
  ASSERT_TRUE(w.host.tapText("Close"));
  EXPECT_FALSE(seenAtCover().disablesAnimations);
  EXPECT_FALSE(seenAtCover().animation.has_value());
}

TEST(Transactions, RulesApplyOutermostFirstAndOnlyBelowTheirView) {
  Window w;
  w.host.show(
      VStack({Text("Outside"), AnyView(Text("Inside")
                                           .transaction([](Transaction& t) { t.animation = Animation::linear(1); })
                                           .transaction([](Transaction& t) {
                                             // This rule is attached last and is therefore the
                                             // outer one, so it runs first and sets easeIn(2). The
                                             // inner rule then replaces the animation with
                                             // linear(1) but does not touch disablesAnimations,
                                             // which stays true.
                                             t.animation = Animation::easeIn(2);
                                             t.disablesAnimations = true;
                                           }))}));
  // The sibling text is not below either rule, so its transaction must come out untouched.
  const Transaction outside = transactionThrough(w.host.findText("Outside")->environment());
  EXPECT_FALSE(outside.animation.has_value());
  EXPECT_FALSE(outside.disablesAnimations);
  const Transaction inside = transactionThrough(w.host.findText("Inside")->environment());
  expectSameAnimation(inside.animation, Animation::linear(1), "the inner rule runs last");
  EXPECT_TRUE(inside.disablesAnimations);
}

}  // namespace disable_animations_transaction_test
}  // namespace yumbora
