// The build step that turns the app's SVG icons into compiled icons: `yumbora-compile-icons OUTPUT_FOLDER
// SVG...` writes OUTPUT_FOLDER/NAME.icon for each images/NAME.svg, and fails on any it cannot compile.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/iconcompiler/IconCompiler.h"
#include "platform/ui/render/CompiledIconFormat.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER SVG...\n", argv[0]);
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path output = argv[1];
  std::error_code error;
  fs::create_directories(output, error);
  int failures = 0;
  for (int i = 2; i < argc; ++i) {
    const fs::path source = argv[i];
    std::ifstream in(source, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto compiled = in ? platform::iconcompiler::compileIcon(bytes) : std::nullopt;
    const fs::path target = output / (source.stem().string() + platform::ui::kCompiledIconSuffix);
    // Written beside and renamed, so a build stopped halfway leaves no half-written icon.
    const fs::path partial = target.string() + ".partial";
    bool written = false;
    if (compiled) {
      std::ofstream out(partial, std::ios::binary | std::ios::trunc);
      out.write(compiled->data(), std::streamsize(compiled->size()));
      out.close();
      written = out.good();
      if (written) fs::rename(partial, target, error), written = !error;
    }
    if (!written) {
      std::fprintf(stderr, "%s: cannot compile %s\n", argv[0], source.c_str());
      fs::remove(partial, error);
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
