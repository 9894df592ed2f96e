#include "platform/ui/remote/RemoteImage.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/core/Node.h"
#include "platform/ui/core/Primitive.h"
#include "platform/ui/views/Image.h"

namespace platform::ui::remote {

namespace {

std::atomic<double>& pictureScaleSlot() {
  static std::atomic<double> scale{3};
  return scale;
}

struct LoadState {
  std::optional<std::string> url;
  std::shared_ptr<const DecodedImage> image;
  // The box (pixels) of the latest load asked for, while the URL has one.
  std::optional<Size> requested;
  // Whether the URL is one a picture can be loaded from, decided once when it is set.
  bool loadable = false;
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
    state->requested.reset();
    state->failed = false;
    state->frame = 0;
    state->loadable = state->url && isLoadableImageURL(*state->url);
    if (!state->loadable) {
      state->failed = true;
      return;
    }
    // A picture at its own size decides its layout, so it is asked for at once. A resizable one is asked for
    // when it is first drawn, in the box it fills: one in a scroll view waits until it comes near the visible
    // area, as a row of a lazy list is made only then.
    if (!value_.isResizable()) requestFor(node, {});
  }

  void draw(Node& node, DisplayList& list) const override {
    if (value_.isResizable()) requestFor(node, node.frame().size);
    Primitive::draw(node, list);
  }

  // Asks for the picture to fill a frame of `size` points at the picture scale, unless what is shown or on
  // its way fills it already without keeping far more pixels than the frame takes.
  void requestFor(Node& node, Size size) const {
    auto state = stateOf(node);
    if (!state || !state->loadable) return;
    const double scale = pictureScale();
    // A picture at its own size, or in a frame not yet given, is asked for whole.
    Size box = value_.isResizable() && size.width > 0 && size.height > 0
                   ? Size{std::ceil(size.width * scale - 1e-9), std::ceil(size.height * scale - 1e-9)}
                   : Size{};
    const bool shownFarLarger = state->image && state->image->keepsFarMoreThan(box);
    if (state->image && state->image->covers(box) && !shownFarLarger) return;
    if (state->requested) {
      const Size asked = *state->requested;
      const bool whole = asked.width <= 0 || asked.height <= 0;
      const bool fills = asked.width >= box.width && asked.height >= box.height && box.width > 0;
      // What was asked for fills the box and is on its way, unless it came and keeps far more than the box needs.
      if (whole || asked == box || (fills && !shownFarLarger)) return;
    }
    state->requested = box;
    RemoteImageLoader& loader = value_.customLoader() ? *value_.customLoader() : RemoteImageLoader::shared();
    std::weak_ptr<LoadState> weak = state;
    std::string url = *state->url;
    RemoteImageOptions options = value_.loadOptions();
    options.box = box;
    loader.load(url, options, [weak, url](const RemoteImageResult& result) {
      auto s = weak.lock();
      if (!s || s->url != url) return;
      if (!result.image) {
        // A sharper copy that failed leaves the one shown.
        if (!s->image) s->failed = true;
        return;
      }
      // An answer for an earlier box, arriving late, does not replace a picture that fills the latest box
      // with one that does not.
      const Size latest = s->requested.value_or(Size{});
      if (s->image && s->image->covers(latest) && !result.image->covers(latest)) return;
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

double pictureScale() { return pictureScaleSlot().load(); }
void setPictureScale(double scale) { pictureScaleSlot().store(std::clamp(scale, 1.0, 3.0)); }

void sharpenForPictureScale(Node& node) {
  auto* view = node.view().as<RemoteImageView>();
  auto state = view ? stateOf(node) : nullptr;
  // One not drawn yet asks when it is, at the scale then.
  if (state && state->requested) view->requestFor(node, node.frame().size);
}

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
