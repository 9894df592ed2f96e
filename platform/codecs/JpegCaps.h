#pragma once

namespace platform::codecs {

// What reading one JPEG may cost, whatever its header claims: libjpeg's working memory (a progressive
// picture keeps all its coefficients, two bytes a sample) and the scans it may hold, so a small file cannot
// make the decoder hold or loop over more than a picture the app shows needs.
struct JpegCaps {
  long workingMemory = 64L * 1024 * 1024;
  int maximumScans = 300;
};

}  // namespace platform::codecs
