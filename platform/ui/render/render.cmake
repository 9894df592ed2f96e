# Drawing, images and the window host: Cairo (through pangocairo), librsvg, gdk-pixbuf and SDL2.
pkg_check_modules(GDKPIXBUF REQUIRED IMPORTED_TARGET gdk-pixbuf-2.0)
target_link_libraries(platform_ui PUBLIC PkgConfig::RSVG PkgConfig::GDKPIXBUF PkgConfig::SDL2)
target_compile_definitions(platform_ui PRIVATE YUMBORA_RESOURCE_DIR="${PROJECT_SOURCE_DIR}/resources")
