// The process that measures and draws SVG documents from outside for the app (SvgRasterProcess), so that what
// librsvg does with one (a panic, gigabytes, minutes) ends here and never in the app. It reads requests from its
// standard input, a socket, and answers on the same socket; it runs under the address-space limit it is given,
// and the app kills it when a request outlasts its deadline.
#include <librsvg/rsvg.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/ui/render/SvgDocumentSize.h"
#include "platform/ui/render/SvgRasterWire.h"

namespace {

using namespace platform::ui::svgwire;

// A document or a raster larger than these is no request the app makes.
constexpr std::uint64_t kMostDocumentBytes = 64u << 20;
// A bound on the area, not on each side: 268,435,456 pixels, which is 1 GiB at four bytes each.
constexpr std::int64_t kMostSurfacePixels = std::int64_t(16384) * 16384;

// Fills the whole buffer or fails. A socket may hand over a message in pieces, so it reads on
// until `length` bytes are in; the end of the stream, even halfway, counts as failure.
bool readAll(void* into, std::size_t length) {
  auto* at = static_cast<char*>(into);
  while (length > 0) {
    const ssize_t got = ::read(STDIN_FILENO, at, length);
    // A signal that interrupts the call has lost no data, so the read is tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    at += got;
    length -= std::size_t(got);
  }
  return true;
}

// The counterpart of readAll. Standard input is the two-way socket, hence the send on it;
// MSG_NOSIGNAL makes a closed peer an error return instead of a SIGPIPE that ends the process.
bool writeAll(const void* from, std::size_t length) {
  const auto* at = static_cast<const char*>(from);
  while (length > 0) {
    const ssize_t sent = ::send(STDIN_FILENO, at, length, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    at += sent;
    length -= std::size_t(sent);
  }
  return true;
}

// Keeps the last parsed document, so that measuring and then drawing it parses once.
struct Document {
  std::uint64_t id = 0;
  RsvgHandle* handle = nullptr;

  bool read(std::uint64_t wanted, const std::vector<std::uint8_t>& bytes) {
    // The bytes are not compared: an id must stand for the same content for as long as this
    // process runs.
    if (handle && id == wanted) return true;
    if (handle) g_object_unref(handle);
    handle = nullptr;
    GError* error = nullptr;
    // A failed parse leaves the handle null, so the same id is parsed anew next time and does not
    // pass as cached.
    handle = rsvg_handle_new_from_data(bytes.data(), bytes.size(), &error);
    g_clear_error(&error);
    id = wanted;
    return handle != nullptr;
  }
};

Answer measure(RsvgHandle* handle) {
  Answer answer;
  const auto size = platform::ui::svgDocumentSize(handle);
  if (size.empty()) {
    answer.status = Status::NoSize;
    return answer;
  }
  answer.width = size.width;
  answer.height = size.height;
  return answer;
}

// The result tells whether the answer went out, not whether the drawing worked: a failed drawing
// is reported as NotDrawn and the process goes on serving.
bool raster(RsvgHandle* handle, const Request& request) {
  Answer answer;
  // Multiplied in 64 bits, so that two large sides cannot wrap round to a small area and pass the
  // limit.
  const std::int64_t pixels = std::int64_t(request.surfaceWidth) * request.surfaceHeight;
  cairo_surface_t* surface = nullptr;
  if (request.surfaceWidth > 0 && request.surfaceHeight > 0 && pixels <= kMostSurfacePixels)
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, request.surfaceWidth, request.surfaceHeight);
  // Cairo reports a failed allocation as a surface in an error state, which still has to be
  // destroyed; null here means the size was turned down.
  if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    if (surface) cairo_surface_destroy(surface);
    answer.status = Status::NotDrawn;
    return writeAll(&answer, sizeof answer);
  }
  cairo_t* cr = cairo_create(surface);
  // Translating before scaling keeps the offset in surface pixels: with scale 2 and offset 10, the
  // document's x = 5 lands at 20.
  cairo_translate(cr, request.translateX, request.translateY);
  cairo_scale(cr, request.scaleX, request.scaleY);
  RsvgRectangle viewport{0, 0, request.viewportWidth, request.viewportHeight};
  GError* error = nullptr;
  const bool drawn =
      rsvg_handle_render_document(handle, cr, &viewport, &error) && cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  g_clear_error(&error);
  cairo_destroy(cr);
  // Cairo asks for a flush before the pixels are read directly.
  cairo_surface_flush(surface);
  bool sent;
  if (!drawn) {
    answer.status = Status::NotDrawn;
    sent = writeAll(&answer, sizeof answer);
  } else {
    // Rows go out without the surface's padding: 100 x 50 pixels make rows of 400 bytes and 20,000
    // bytes in all. The answer goes first, as it tells the reader how many bytes follow.
    const std::size_t row = std::size_t(request.surfaceWidth) * 4;
    answer.surfaceWidth = request.surfaceWidth;
    answer.surfaceHeight = request.surfaceHeight;
    answer.pixelBytes = row * std::size_t(request.surfaceHeight);
    sent = writeAll(&answer, sizeof answer);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; sent && y < request.surfaceHeight; ++y) sent = writeAll(data + std::size_t(y) * stride, row);
  }
  cairo_surface_destroy(surface);
  return sent;
}

}  // namespace

// Exits with 0 when the socket ends or fails or the magic does not match, and with 1 for a byte
// count out of range or an unknown kind.
int main(int argc, char** argv) {
  // Ends with the app, whatever way the app ends.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (argc > 1) {
    // Text that is not a number reads as 0, which sets no limit.
    const rlim_t limit = std::strtoull(argv[1], nullptr, 10);
    const rlimit addressSpace{limit, limit};
    if (limit > 0) ::setrlimit(RLIMIT_AS, &addressSpace);
  }
  const rlimit noCore{0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);

  Document document;
  std::vector<std::uint8_t> bytes;
  for (;;) {
    Request request;
    if (!readAll(&request, sizeof request) || request.magic != kRequestMagic) return 0;
    // Checked before the resize, so that the count cannot ask for more than 64 MiB.
    if (request.byteCount == 0 || request.byteCount > kMostDocumentBytes) return 1;
    bytes.resize(request.byteCount);
    // Read even when the document is already parsed: bytes left in the socket would be taken for
    // the next request.
    if (!readAll(bytes.data(), bytes.size())) return 0;
    if (!document.read(request.document, bytes)) {
      Answer answer;
      answer.status = Status::Unreadable;
      if (!writeAll(&answer, sizeof answer)) return 0;
      continue;
    }
    if (request.kind == Kind::Measure) {
      const Answer answer = measure(document.handle);
      if (!writeAll(&answer, sizeof answer)) return 0;
    } else if (request.kind == Kind::Raster) {
      if (!raster(document.handle, request)) return 0;
    } else {
      return 1;
    }
  }
}
