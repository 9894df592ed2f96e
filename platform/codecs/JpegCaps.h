#pragma once

#include "config/InputCaps.h"

namespace platform::codecs {

// What reading one JPEG may cost, whatever its header claims: libjpeg's working memory (a progressive
// picture keeps all its coefficients, two bytes a sample) and the scans it may hold, so a small file cannot
// make the decoder hold or loop over more than a picture the app shows needs.
struct JpegCaps {
  long workingMemory = yumbora::config::kStillPictureCaps.jpegWorkingMemory;
  int maximumScans = yumbora::config::kStillPictureCaps.jpegMaximumScans;
};

}  // namespace platform::codecs
