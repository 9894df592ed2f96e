#include "platform/ui/uikit/Representable.h"

#include "platform/ui/core/CoveredPage.h"
#include "platform/ui/core/Node.h"
#include "platform/ui/core/Primitive.h"
#include "platform/ui/core/ViewTree.h"
#include "platform/ui/uikit/HostingController.h"

namespace platform::ui::uikit {

namespace {

struct Represented {
  RepresentableContext context;
  std::shared_ptr<ViewController> controller;
  std::shared_ptr<View> view;
  // Whether the controller was told it appeared (and not since that it disappeared).
  bool onScreen = false;
};

// Tells the controller it appears or disappears, once the reconciliation under way has finished.
void transitionLater(Node& node, Represented& state, bool appearing) {
  state.onScreen = appearing;
  std::weak_ptr<ViewController> weak = state.controller;
  node.tree().enqueue([weak, appearing] {
    if (auto c = weak.lock()) {
      c->beginAppearanceTransition(appearing, false);
      c->endAppearanceTransition();
    }
  });
}

std::shared_ptr<Represented> stateOf(const Node& node) {
  auto* s = node.primitiveState().find<std::shared_ptr<Represented>>();
  return s ? *s : nullptr;
}

class RepresentableView final : public Primitive {
public:
  explicit RepresentableView(RepresentableSpec recipe) : spec_(std::move(recipe)) {}
  std::type_index type() const override { return spec_.type; }
  std::string typeName() const override {
    return spec_.makeController ? "ViewControllerRepresentable" : "ViewRepresentable";
  }
  bool hitsContent(const Node&) const override { return true; }
  // Placing runs the hosted views' own pending layout, which the tree cannot see change.
  bool reusesPlacement() const override { return false; }

  void didUpdate(Node& node, const Primitive* previous) const override {
    auto state = stateOf(node);
    if (!previous || !state) {
      state = std::make_shared<Represented>();
      node.primitiveState().set(state);
      if (spec_.makeCoordinator) state->context.coordinator = spec_.makeCoordinator();
      state->context.environment = node.environment();
      if (spec_.makeController) {
        state->controller = spec_.makeController(state->context);
        if (!state->controller) return;
        if (auto container = containerController(node.environment())) container->addChild(state->controller);
        state->view = state->controller->viewPointer();
        // Appearing waits until the reconciliation that made the controller has finished.
        if (!isOnCoveredPage(node.environment())) transitionLater(node, *state, true);
      } else if (spec_.makeView) {
        state->view = spec_.makeView(state->context);
      }
      if (state->view) {
        state->view->setShownInWindow(true);
        // Changes inside the imperative views (a label's new text, an animation's next frame) redraw the tree.
        ViewTree* tree = &node.tree();
        state->view->setDisplayHandler([tree] { tree->setNeedsLayout(); });
      }
      return;
    }
    state->context.environment = node.environment();
    // A page pushed over the controller's page takes it off screen; popping that page brings it back.
    if (state->controller && isOnCoveredPage(node.environment()) == state->onScreen)
      transitionLater(node, *state, !state->onScreen);
    if (state->controller && spec_.updateController) spec_.updateController(*state->controller, state->context);
    if (!state->controller && state->view && spec_.updateView) spec_.updateView(*state->view, state->context);
  }

  void willUnmount(Node& node) const override {
    auto state = stateOf(node);
    if (!state) return;
    if (state->view) {
      state->view->setDisplayHandler({});
      state->view->setShownInWindow(false);
    }
    if (auto c = state->controller) {
      if (state->onScreen) {
        c->beginAppearanceTransition(false, false);
        c->endAppearanceTransition();
      }
      if (spec_.dismantleController) spec_.dismantleController(*c, state->context.coordinator);
      c->removeFromParent();
    } else if (state->view && spec_.dismantleView) {
      spec_.dismantleView(*state->view, state->context.coordinator);
    }
    node.primitiveState().reset();
  }

  Size sizeThatFits(ProposedSize proposal, Node& node) const override {
    auto state = stateOf(node);
    Size own = state && state->view ? state->view->intrinsicContentSize().value_or(Size{}) : Size{};
    return proposal.replacingUnspecified(own);
  }

  void place(Rect bounds, Node& node) const override {
    if (auto state = stateOf(node); state && state->view) {
      state->view->setFrame(bounds);
      state->view->layoutIfNeeded();
    }
  }

  void draw(Node& node, DisplayList& list) const override {
    if (auto state = stateOf(node); state && state->view) state->view->draw(list, node.frame().origin);
  }

  std::string describe(const Node& node) const override {
    auto state = stateOf(node);
    if (!state) return {};
    if (state->controller) return state->controller->className();
    return state->view ? state->view->className() : std::string();
  }

private:
  RepresentableSpec spec_;
};

}  // namespace

AnyView makeRepresentable(RepresentableSpec recipe) {
  return AnyView(std::make_shared<RepresentableView>(std::move(recipe)));
}

// Any node may be asked about; only a representable's own node keeps what it made.
std::shared_ptr<View> representedView(const Node& node) {
  auto s = node.view().as<RepresentableView>() ? stateOf(node) : nullptr;
  return s ? s->view : nullptr;
}

std::shared_ptr<ViewController> representedController(const Node& node) {
  auto s = node.view().as<RepresentableView>() ? stateOf(node) : nullptr;
  return s ? s->controller : nullptr;
}

}  // namespace platform::ui::uikit
