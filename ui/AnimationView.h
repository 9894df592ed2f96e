#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/animation/VectorAnimation.h"
#include "platform/ui/animation/VectorAnimationPlayer.h"
#include "platform/ui/render/ImageData.h"
#include "platform/ui/uikit/View.h"

namespace yumbora {

// An imperative view that plays a named vector animation of the app's resources, drawn to fill its bounds
// by its content mode. A missing animation leaves it empty.
class AnimationView : public platform::ui::uikit::View {
public:
  explicit AnimationView(const std::string& name);
  ~AnimationView() override;
  std::string className() const override { return "LottieAnimationView"; }

  void play();
  void setLoopsForever(bool loops) { loops_ = loops; }
  bool isPlaying() const { return player_ && player_->isPlaying(); }
  bool loopsForever() const { return loops_; }
  std::size_t currentFrame() const { return frame_; }
  const std::string& name() const { return name_; }

  std::string describe() const override;

protected:
  void drawContent(platform::ui::DisplayList& list, platform::ui::Rect frame) const override;

private:
  std::shared_ptr<const platform::ui::ImageData> pictureOf(std::size_t frame) const;

  std::string name_;
  std::shared_ptr<platform::ui::VectorAnimation> animation_;
  std::unique_ptr<platform::ui::VectorAnimationPlayer> player_;
  bool loops_ = false;
  std::size_t frame_ = 0;
  // The frame drawn last, at the view's size then: drawn again only when the frame or the size changes.
  mutable std::shared_ptr<const platform::ui::ImageData> picture_;
  mutable std::size_t pictureFrame_ = 0;
  mutable platform::ui::Size pictureSize_{};
};

}  // namespace yumbora
