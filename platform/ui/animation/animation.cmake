# Named vector animations are played with rlottie.
pkg_check_modules(RLOTTIE REQUIRED IMPORTED_TARGET rlottie)
target_link_libraries(platform_ui PUBLIC PkgConfig::RLOTTIE)
