#pragma once

// The controls' stored drawings in tests/ui/reference/: a sample view in a window of its own size, drawn by the
// test host and compared with "<name>.png". YUMBORA_UPDATE_REFERENCES=1 writes the current drawings instead.
#include <algorithm>
#include <ostream>
#include <string>

#include "platform/ui/UI.h"
#include "platform/ui/host/TestHost.h"
#include "tests/support/ReferenceImage.h"

namespace yumbora::testing {

struct ControlSample {
  const char* name;
  platform::ui::Size window;
  platform::ui::AnyView (*view)();
};

inline void PrintTo(const ControlSample& sample, std::ostream* out) { *out << sample.name; }

// "custom-alert-view" → "custom_alert_view", a name a parameterised test may carry.
inline std::string controlSampleName(const ::testing::TestParamInfo<ControlSample>& info) {
  std::string name = info.param.name;
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

inline void expectControlDrawingMatches(platform::ui::TestHost& host, const std::string& name, double scale = 2) {
  expectMatchesReference(host, scale, referenceFolder("ui/reference") / (name + ".png"), "yumbora-ui-actual-");
}

inline void expectControlDrawingMatches(const ControlSample& sample) {
  platform::ui::TestHost host(sample.window, platform::ui::EdgeInsets{});
  host.show(sample.view());
  expectControlDrawingMatches(host, sample.name);
}

}  // namespace yumbora::testing
