#pragma once

// Compares what a test host draws with a stored PNG, within a per-channel
// tolerance. With YUMBORA_UPDATE_REFERENCES=1 the drawing becomes the new
// reference instead.
#include <gtest/gtest.h>

#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/ui/assets/ResourceCatalog.h"
#include "platform/ui/host/PngWriter.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/render/AssetCatalog.h"
#include "platform/ui/render/ImageProvider.h"
#include "tests/support/TestData.h"

namespace yumbora::testing {

constexpr int kReferenceChannelTolerance = 16;

// The folder of stored drawings under tests/, e.g. "platform/ui/reference".
inline std::filesystem::path referenceFolder(const std::string& relative) { return testDataFolder() / relative; }

inline bool updatingReferences() {
  const char* flag = std::getenv("YUMBORA_UPDATE_REFERENCES");
  return flag && std::string(flag) == "1";
}

inline void expectMatchesReference(platform::ui::TestHost& host, double scale,
                                   const std::filesystem::path& referencePath, const std::string& actualPrefix) {
  namespace fs = std::filesystem;
  using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
  // Named by the process too: two test runs at once (two clones' CI runs) must not draw into one file.
  const fs::path actualPath =
      fs::temp_directory_path() / (actualPrefix + std::to_string(getpid()) + "-" + referencePath.filename().string());
  ASSERT_TRUE(host.writePng(actualPath.string(), scale));
  if (updatingReferences()) {
    fs::create_directories(referencePath.parent_path());
    fs::copy_file(actualPath, referencePath, fs::copy_options::overwrite_existing);
    GTEST_SKIP() << "wrote " << referencePath;
  }
  ASSERT_TRUE(fs::exists(referencePath)) << referencePath << " is missing; run with YUMBORA_UPDATE_REFERENCES=1";

  Surface actual(cairo_image_surface_create_from_png(actualPath.c_str()), cairo_surface_destroy);
  Surface expected(cairo_image_surface_create_from_png(referencePath.c_str()), cairo_surface_destroy);
  ASSERT_EQ(cairo_surface_status(expected.get()), CAIRO_STATUS_SUCCESS) << referencePath;
  const int width = cairo_image_surface_get_width(actual.get()), height = cairo_image_surface_get_height(actual.get());
  ASSERT_EQ(width, cairo_image_surface_get_width(expected.get()));
  ASSERT_EQ(height, cairo_image_surface_get_height(expected.get()));
  int differing = 0, worst = 0;
  for (int y = 0; y < height; ++y) {
    auto rowOf = [y](cairo_surface_t* s) {
      return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                    y * cairo_image_surface_get_stride(s));
    };
    const std::uint32_t *a = rowOf(actual.get()), *e = rowOf(expected.get());
    for (int x = 0; x < width; ++x) {
      int pixelWorst = 0;
      for (int shift = 0; shift < 32; shift += 8)
        pixelWorst = std::max(pixelWorst, std::abs(int((a[x] >> shift) & 0xff) - int((e[x] >> shift) & 0xff)));
      worst = std::max(worst, pixelWorst);
      differing += pixelWorst > kReferenceChannelTolerance ? 1 : 0;
    }
  }
  EXPECT_EQ(differing, 0) << differing << " pixels differ by up to " << worst << "; the drawing is in " << actualPath;
  if (differing == 0) fs::remove(actualPath);
}

// A parameterised suite of stored drawings: the app's resources and PNG writing are installed for the suite.
template <class Param>
class ReferenceDrawingTest : public ::testing::TestWithParam<Param> {
protected:
  static void SetUpTestSuite() {
    platform::ui::ResourceCatalog::install();
    platform::ui::installPngWriting();
  }
  static void TearDownTestSuite() {
    platform::ui::AssetCatalog::install(nullptr);
    platform::ui::ImageProvider::install(nullptr);
  }
};

}  // namespace yumbora::testing
