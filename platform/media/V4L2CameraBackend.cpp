/*
 * Finds Video4Linux capture nodes, opens them and streams their frames. `open` agrees a pixel
 * format with the driver and passes the descriptor to a V4L2Stream, which maps the driver's
 * buffers and runs a capture thread. That thread takes a filled buffer, turns it into a cairo
 * surface, gives the buffer back and posts the frame to the main run loop. Destroying the stream
 * stops the thread and releases the buffers and descriptor. Listing, permission and torch calls
 * each open nodes on their own and keep no state between calls.
 */
#include "platform/media/V4L2CameraBackend.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <zbar.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/render/RasterDecoder.h"

namespace platform::media {

namespace {

// The size asked for; the driver may choose another, and `open` goes by what it reports back.
constexpr int kCaptureWidth = 640;
constexpr int kCaptureHeight = 480;

// A signal can interrupt an ioctl with EINTR, which is no failure of the device, so the call is
// repeated. Other errors return -1 with errno left for the caller.
int ioctlRetrying(int fd, unsigned long request, void* argument) {
  int result;
  do result = ioctl(fd, request, argument);
  while (result == -1 && errno == EINTR);
  return result;
}

bool capturesVideo(int fd, std::string* name) {
  v4l2_capability capability{};
  if (ioctlRetrying(fd, VIDIOC_QUERYCAP, &capability) == -1) return false;
  // `capabilities` describes the whole physical device and `device_caps` this node alone.
  // Preferring the latter keeps out a camera's other nodes, such as one for metadata, that capture
  // no video themselves.
  const auto caps = (capability.capabilities & V4L2_CAP_DEVICE_CAPS) ? capability.device_caps : capability.capabilities;
  if (!(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & V4L2_CAP_STREAMING)) return false;
  if (name) *name = reinterpret_cast<const char*>(capability.card);
  return true;
}

// Asks about the control without changing it; one the driver marks disabled counts as absent.
bool hasFlashControl(int fd) {
  v4l2_queryctrl query{};
  query.id = V4L2_CID_FLASH_LED_MODE;
  return ioctlRetrying(fd, VIDIOC_QUERYCTRL, &query) == 0 && !(query.flags & V4L2_CTRL_FLAG_DISABLED);
}

// A YUYV frame as ARGB32, converted by zbar.
std::shared_ptr<cairo_surface_t> yuyvSurface(const void* data, std::size_t length, int width, int height) {
  zbar::zbar_image_t* source = zbar::zbar_image_create();
  zbar::zbar_image_set_format(source, zbar_fourcc('Y', 'U', 'Y', 'V'));
  zbar::zbar_image_set_size(source, unsigned(width), unsigned(height));
  zbar::zbar_image_set_data(source, data, length, nullptr);
  // BGR4 is 32 bits a pixel with blue in the lowest byte, which matches cairo's RGB24 on a
  // little-endian machine, so rows can be copied unchanged.
  zbar::zbar_image_t* converted = zbar::zbar_image_convert(source, zbar_fourcc('B', 'G', 'R', '4'));
  zbar::zbar_image_destroy(source);
  if (!converted) return nullptr;
  auto surface = ui::adoptSurface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  cairo_surface_flush(surface.get());
  const auto* pixels = static_cast<const std::uint8_t*>(zbar::zbar_image_get_data(converted));
  const int stride = cairo_image_surface_get_stride(surface.get());
  auto* target = cairo_image_surface_get_data(surface.get());
  // A conversion shorter than the picture is not copied: 640 by 480 needs 1,228,800 bytes. Rows go
  // one at a time because the surface's stride may be wider than width * 4.
  if (zbar::zbar_image_get_data_length(converted) >= std::size_t(width) * height * 4)
    for (int row = 0; row < height; ++row) std::memcpy(target + row * stride, pixels + row * width * 4, width * 4);
  cairo_surface_mark_dirty(surface.get());
  zbar::zbar_image_destroy(converted);
  return surface;
}

// Owns the descriptor from construction on, along with the mapped buffers and the capture thread.
// Call start() once; if it returns a message, destroying the stream releases whatever had been set
// up by then.
class V4L2Stream final : public CameraStream {
public:
  V4L2Stream(int fd, std::uint32_t format, int width, int height, CameraFrameSink sink)
      : fd_(fd), format_(format), width_(width), height_(height), sink_(std::make_shared<CameraFrameSink>(sink)) {}

  std::string start() {
    v4l2_requestbuffers request{};
    request.count = 4;
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    // The driver may grant a different number than four, so the loop below goes by the count it
    // writes back.
    if (ioctlRetrying(fd_, VIDIOC_REQBUFS, &request) == -1 || request.count == 0)
      return "The camera gives no capture buffers.";
    for (unsigned index = 0; index < request.count; ++index) {
      v4l2_buffer buffer{};
      buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      buffer.memory = V4L2_MEMORY_MMAP;
      buffer.index = index;
      if (ioctlRetrying(fd_, VIDIOC_QUERYBUF, &buffer) == -1) return "The camera's buffers cannot be read.";
      void* start = mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, buffer.m.offset);
      if (start == MAP_FAILED) return "The camera's buffers cannot be read.";
      // Recorded before queueing, so the destructor unmaps this buffer even if the next call
      // fails.
      buffers_.push_back({start, buffer.length});
      // Buffers are queued before streaming starts, so the driver has somewhere to put the first
      // frames.
      if (ioctlRetrying(fd_, VIDIOC_QBUF, &buffer) == -1) return "The camera's buffers cannot be queued.";
    }
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (ioctlRetrying(fd_, VIDIOC_STREAMON, &type) == -1) return std::strerror(errno);
    // Started last, because the thread reads buffers_ without a lock and the list must be complete
    // by then.
    thread_ = std::thread([this] { capture(); });
    return {};
  }

  // The order matters: the thread must be joined before the buffers it reads are unmapped and the
  // descriptor it polls is closed. The join waits for the current poll, up to 100 ms, and for a
  // frame in progress. After a failed start there is no thread to join.
  ~V4L2Stream() override {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    ioctlRetrying(fd_, VIDIOC_STREAMOFF, &type);
    for (const auto& mapped : buffers_) munmap(mapped.start, mapped.length);
    ::close(fd_);
    // Frames already posted find the sink gone once sink_ is.
  }

private:
  void capture() {
    // Posted tasks capture this weak reference and not the stream itself, so they may run after
    // the stream is destroyed.
    std::weak_ptr<CameraFrameSink> sink = sink_;
    while (!stop_) {
      pollfd waiting{fd_, POLLIN, 0};
      // The timeout lets the loop look at stop_ about every 100 ms even when the camera sends
      // nothing.
      if (poll(&waiting, 1, 100) <= 0) continue;
      v4l2_buffer buffer{};
      buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      buffer.memory = V4L2_MEMORY_MMAP;
      // The descriptor is non-blocking, so this returns an error instead of waiting when no buffer
      // is ready.
      if (ioctlRetrying(fd_, VIDIOC_DQBUF, &buffer) == -1) continue;
      const auto& mapped = buffers_[buffer.index];
      std::shared_ptr<cairo_surface_t> surface;
      if (format_ == V4L2_PIX_FMT_MJPEG) {
        // Only bytesused bytes belong to this frame; the mapping is usually longer than a
        // compressed picture.
        auto raster = ui::decodeRaster({static_cast<const std::uint8_t*>(mapped.start), buffer.bytesused});
        if (raster && !raster->frames.empty()) surface = raster->frames.front().surface;
      } else {
        surface = yuyvSurface(mapped.start, buffer.bytesused, width_, height_);
      }
      // The surface has its own pixels by now, so the buffer can go back. This happens for
      // undecodable frames too, or the driver would run out of buffers to fill.
      ioctlRetrying(fd_, VIDIOC_QBUF, &buffer);
      if (!surface) continue;
      foundation::RunLoop::main().post([sink, frame = CameraFrame(std::move(surface))] {
        // Holding the lock's result keeps the sink alive for the length of the call.
        if (auto live = sink.lock(); live && *live) (*live)(frame);
      });
    }
  }

  struct Mapped {
    void* start;
    std::size_t length;
  };
  int fd_;
  std::uint32_t format_;
  int width_, height_;
  std::shared_ptr<CameraFrameSink> sink_;
  std::vector<Mapped> buffers_;
  // Set by the destroying thread and read by the capture thread, hence atomic.
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace

std::vector<std::string> V4L2CameraBackend::captureNodes() {
  std::vector<std::string> nodes;
  // Looks at /dev/video0 to /dev/video15; numbers may have gaps, so a missing node does not end
  // the search.
  for (int index = 0; index < 16; ++index) {
    std::string path = "/dev/video" + std::to_string(index);
    std::error_code error;
    if (!std::filesystem::exists(path, error)) continue;
    int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd == -1) {
      // A node closed to the app is still listed, unchecked, so that authorizationStatus can tell
      // a refusal from a machine with no camera.
      if (errno == EACCES || errno == EPERM) nodes.push_back(path);
      continue;
    }
    if (capturesVideo(fd, nullptr)) nodes.push_back(path);
    ::close(fd);
  }
  return nodes;
}

// One node that can be read and written is enough. With no nodes at all the status is authorized,
// so a missing camera shows as an empty device list and not as a refusal.
CameraAuthorizationStatus V4L2CameraBackend::authorizationStatus() const {
  for (const auto& node : captureNodes())
    if (access(node.c_str(), R_OK | W_OK) == 0) return CameraAuthorizationStatus::authorized;
  return captureNodes().empty() ? CameraAuthorizationStatus::authorized : CameraAuthorizationStatus::denied;
}

void V4L2CameraBackend::requestAccess(std::function<void(bool granted)> answer) {
  // There is no prompt to show: the answer is the permission that stands now.
  const bool granted = authorizationStatus() == CameraAuthorizationStatus::authorized;
  foundation::RunLoop::main().post([answer = std::move(answer), granted] { answer(granted); });
}

// Nodes that can't be opened are left out here, though captureNodes lists them. The node path
// becomes the uniqueID, which `open` and setTorch use as the path to open.
std::vector<CameraDevice> V4L2CameraBackend::devices() const {
  std::vector<CameraDevice> devices;
  for (const auto& node : captureNodes()) {
    int fd = ::open(node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd == -1) continue;
    std::string name;
    if (capturesVideo(fd, &name))
      devices.push_back(
          {.uniqueID = node, .localizedName = name, .position = CameraPosition::back, .hasTorch = hasFlashControl(fd)});
    ::close(fd);
  }
  return devices;
}

std::variant<std::unique_ptr<CameraStream>, std::string> V4L2CameraBackend::open(const CameraDevice& device,
                                                                                 CameraFrameSink sink) {
  int fd = ::open(device.uniqueID.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd == -1) return std::string(std::strerror(errno));
  if (!capturesVideo(fd, nullptr)) {
    ::close(fd);
    return std::string("The device does not capture video.");
  }
  v4l2_format format{};
  format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  format.fmt.pix.width = kCaptureWidth;
  format.fmt.pix.height = kCaptureHeight;
  format.fmt.pix.field = V4L2_FIELD_ANY;
  bool set = false;
  for (std::uint32_t wanted : {std::uint32_t(V4L2_PIX_FMT_MJPEG), std::uint32_t(V4L2_PIX_FMT_YUYV)}) {
    format.fmt.pix.pixelformat = wanted;
    // A driver may accept the call yet substitute another format, so success also needs the
    // reported format to be the wanted one. Motion-JPEG is tried first, then YUYV.
    if (ioctlRetrying(fd, VIDIOC_S_FMT, &format) == 0 && format.fmt.pix.pixelformat == wanted) {
      set = true;
      break;
    }
  }
  if (!set) {
    ::close(fd);
    return std::string("The camera offers no picture format the app reads.");
  }
  // The stream owns the descriptor from here, so a failed start needs no close of its own.
  auto stream = std::make_unique<V4L2Stream>(fd, format.fmt.pix.pixelformat, int(format.fmt.pix.width),
                                             int(format.fmt.pix.height), std::move(sink));
  if (auto failure = stream->start(); !failure.empty()) return failure;
  return std::unique_ptr<CameraStream>(std::move(stream));
}

bool V4L2CameraBackend::setTorch(const CameraDevice& device, bool on) {
  if (!device.hasTorch) return false;
  // Uses its own descriptor, so the torch can be set with or without a running stream.
  int fd = ::open(device.uniqueID.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd == -1) return false;
  v4l2_control control{};
  control.id = V4L2_CID_FLASH_LED_MODE;
  control.value = on ? V4L2_FLASH_LED_MODE_TORCH : V4L2_FLASH_LED_MODE_NONE;
  const bool changed = ioctlRetrying(fd, VIDIOC_S_CTRL, &control) == 0;
  ::close(fd);
  return changed;
}

}  // namespace platform::media
