#include "platform/ui/render/CompiledIcon.h"

#include <cairo-script-interpreter.h>

#include "platform/ui/render/CompiledIconFormat.h"

namespace platform::ui {

namespace {

// The script's own page, kept as a recording surface so it can be drawn again at any size.
struct Replay {
  CompiledIconHeader header;
  cairo_surface_t* page = nullptr;
};

// The script draws on a view of the page, not the page itself: the interpreter keeps itself alive for as long
// as a surface it drew on lives, and it lets go of the view when it is done.
cairo_surface_t* createPage(void* closure, cairo_content_t content, double width, double height, long) {
  auto* replay = static_cast<Replay*>(closure);
  const cairo_rectangle_t extents{0, 0, width, height};
  cairo_surface_t* page = cairo_recording_surface_create(content, &extents);
  cairo_surface_t* view = cairo_surface_create_for_rectangle(page, 0, 0, width, height);
  if (replay->page) {
    cairo_surface_destroy(page);
  } else {
    replay->page = page;
  }
  return view;
}

}  // namespace

std::optional<CompiledIcon> replayCompiledIcon(std::string_view text) {
  const auto parsed = parseCompiledIconHeader(text);
  if (!parsed) return std::nullopt;
  const std::string_view script = text.substr(parsed->second);
  if (script.size() > std::size_t(INT32_MAX)) return std::nullopt;
  Replay replay{parsed->first};
  cairo_script_interpreter_hooks_t hooks{};
  hooks.closure = &replay;
  hooks.surface_create = createPage;
  cairo_script_interpreter_t* interpreter = cairo_script_interpreter_create();
  cairo_script_interpreter_install_hooks(interpreter, &hooks);
  cairo_status_t status = cairo_script_interpreter_feed_string(interpreter, script.data(), int(script.size()));
  const cairo_status_t finished = cairo_script_interpreter_finish(interpreter);
  const cairo_status_t destroyed = cairo_script_interpreter_destroy(interpreter);
  if (status == CAIRO_STATUS_SUCCESS) status = finished;
  if (status == CAIRO_STATUS_SUCCESS) status = destroyed;
  std::shared_ptr<cairo_surface_t> page(replay.page, [](cairo_surface_t* s) {
    if (s) cairo_surface_destroy(s);
  });
  if (status != CAIRO_STATUS_SUCCESS || !page || cairo_surface_status(page.get()) != CAIRO_STATUS_SUCCESS)
    return std::nullopt;
  return CompiledIcon{{replay.header.width, replay.header.height}, replay.header.scale, std::move(page)};
}

}  // namespace platform::ui
