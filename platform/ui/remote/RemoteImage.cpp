#include "platform/ui/remote/RemoteImage.h"

#include <chrono>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/core/Node.h"
#include "platform/ui/core/Primitive.h"
#include "platform/ui/views/Image.h"

namespace platform::ui::remote {

namespace {

struct LoadState {
  std::optional<std::string> url;
  std::shared_ptr<const DecodedImage> image;
  bool failed = false;
  std::size_t frame = 0;
  bool animating = true;
  Node* node = nullptr;
  ~LoadState() { platform::foundation::RunLoop::main().cancelDelayed(this); }
};

std::shared_ptr<LoadState> stateOf(const Node& node) {
  auto* s = node.primitiveState().find<std::shared_ptr<LoadState>>();
  return s ? *s : nullptr;
}

void scheduleNextFrame(const std::shared_ptr<LoadState>& state) {
  if (!state->image || !state->image->isAnimated() || !state->animating || !state->node) return;
  double seconds = state->image->frames[state->frame].duration;
  auto delay = std::chrono::duration_cast<platform::foundation::Duration>(std::chrono::duration<double>(seconds));
  std::weak_ptr<LoadState> weak = state;
  platform::foundation::RunLoop::main().postBeat(
      delay,
      [weak] {
        auto s = weak.lock();
        if (!s || !s->node || !s->image) return;
        s->frame = (s->frame + 1) % s->image->frames.size();
        s->node->markDirty();
        scheduleNextFrame(s);
      },
      state.get());
}

class RemoteImageView final : public Primitive {
public:
  explicit RemoteImageView(RemoteImage value) : value_(std::move(value)) {}
  std::string typeName() const override { return "RemoteImage"; }
  bool hitsContent(const Node&) const override { return true; }

  std::vector<AnyView> childrenFor(Node& node) const override {
    auto state = stateOf(node);
    if (state && state->image) {
      const auto& frame = state->image->frames[state->frame];
      return {AnyView(Image::bytes(frame.bytes, frame.picture).resizable())};
    }
    if (value_.placeholderView()) return {*value_.placeholderView()};
    return {};
  }

  void didUpdate(Node& node, const Primitive* previous) const override {
    auto state = previous ? stateOf(node) : nullptr;
    if (!state) {
      state = std::make_shared<LoadState>();
      node.primitiveState().set(state);
    }
    state->node = &node;
    bool wasAnimating = state->animating;
    state->animating = value_.animates();
    if (state->url == value_.url() && (previous != nullptr)) {
      if (!wasAnimating && state->animating) scheduleNextFrame(state);
      if (wasAnimating && !state->animating) platform::foundation::RunLoop::main().cancelDelayed(state.get());
      return;
    }
    platform::foundation::RunLoop::main().cancelDelayed(state.get());
    state->url = value_.url();
    state->image.reset();
    state->failed = false;
    state->frame = 0;
    if (!state->url || !isLoadableImageURL(*state->url)) {
      state->failed = true;
      return;
    }
    RemoteImageLoader& loader = value_.customLoader() ? *value_.customLoader() : RemoteImageLoader::shared();
    std::weak_ptr<LoadState> weak = state;
    std::string url = *state->url;
    loader.load(url, value_.loadOptions(), [weak, url](const RemoteImageResult& result) {
      auto s = weak.lock();
      if (!s || s->url != url) return;
      if (!result.image) {
        s->failed = true;
        return;
      }
      platform::foundation::RunLoop::main().cancelDelayed(s.get());
      s->image = result.image;
      s->frame = 0;
      if (s->node) {
        s->node->markDirty();
        s->node->invalidateLayout();
      }
      scheduleNextFrame(s);
    });
  }

  void willUnmount(Node& node) const override {
    if (auto state = stateOf(node)) {
      state->node = nullptr;
      platform::foundation::RunLoop::main().cancelDelayed(state.get());
    }
  }

  Size sizeThatFits(ProposedSize proposal, Node& node) const override {
    auto state = stateOf(node);
    if (state && state->image) {
      Size own{state->image->size.width / value_.scale(), state->image->size.height / value_.scale()};
      return value_.isResizable() ? proposal.replacingUnspecified(own) : own;
    }
    if (value_.isResizable() && !value_.placeholderView()) return proposal.replacingUnspecified({});
    return Primitive::sizeThatFits(proposal, node);
  }

  std::string describe(const Node& node) const override {
    auto state = stateOf(node);
    std::string out = "url=\"" + value_.url().value_or("") + "\"";
    if (state && state->image) return out + " loaded";
    return out + (state && state->failed ? " failed" : " loading");
  }

private:
  RemoteImage value_;
};

}  // namespace

RemoteImage RemoteImage::placeholder(AnyView view) const {
  RemoteImage copy = *this;
  copy.placeholder_ = std::move(view);
  return copy;
}

RemoteImage RemoteImage::resizable() const {
  RemoteImage copy = *this;
  copy.resizable_ = true;
  return copy;
}

RemoteImage RemoteImage::isAnimating(bool on) const {
  RemoteImage copy = *this;
  copy.animating_ = on;
  return copy;
}

RemoteImage RemoteImage::options(RemoteImageOptions o) const {
  RemoteImage copy = *this;
  copy.options_ = o;
  return copy;
}

RemoteImage RemoteImage::loader(RemoteImageLoader* l) const {
  RemoteImage copy = *this;
  copy.loader_ = l;
  return copy;
}

AnyView RemoteImage::makeView() const { return AnyView(std::make_shared<RemoteImageView>(*this)); }

// Any node may be asked about; only a remote image's own node keeps its load.
std::shared_ptr<const DecodedImage> shownRemoteImage(const Node& node) {
  auto s = node.view().as<RemoteImageView>() ? stateOf(node) : nullptr;
  return s ? s->image : nullptr;
}

std::size_t shownRemoteFrame(const Node& node) {
  auto s = node.view().as<RemoteImageView>() ? stateOf(node) : nullptr;
  return s ? s->frame : 0;
}

}  // namespace platform::ui::remote
