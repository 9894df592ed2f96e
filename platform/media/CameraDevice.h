#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <cairo.h>

#include "platform/ui/uikit/Image.h"

namespace platform::media {

// Whether the app may use the camera, as the person answered (or has still to answer) the platform's question.
enum class CameraAuthorizationStatus { notDetermined, restricted, denied, authorized };

enum class CameraPosition { unspecified, back, front };

// A camera the machine offers.
struct CameraDevice {
  std::string uniqueID;
  std::string localizedName;
  CameraPosition position = CameraPosition::back;
  bool hasTorch = false;
  friend bool operator==(const CameraDevice&, const CameraDevice&) = default;
};

// One picture from a camera: opaque ARGB32 pixels (cairo's layout), shared and never changed once made.
class CameraFrame {
public:
  CameraFrame() = default;
  // Takes a reference to `surface`, which must be an ARGB32 or RGB24 image surface.
  explicit CameraFrame(std::shared_ptr<cairo_surface_t> surface);

  bool isEmpty() const { return !surface_; }
  int width() const;
  int height() const;
  cairo_surface_t* surface() const { return surface_.get(); }
  // The frame as a picture views can draw (a still picture taken from the camera is one of these).
  const ui::uikit::Image& image() const { return image_; }

private:
  std::shared_ptr<cairo_surface_t> surface_;
  ui::uikit::Image image_;
};

}  // namespace platform::media
