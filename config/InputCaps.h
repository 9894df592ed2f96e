#pragma once

// What one input from outside may cost, one block per kind, read by the app, the push picture plug-in and the
// stand-in alike, so none of them takes what another refuses. Each cap is checked before a library works on
// the input; the budgets after it bound what the library then spends.

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace yumbora::config {

// ---- Still pictures (PNG, JPEG, a GIF's single frame) ----------------------------------------------------
// A phone screen is 1170 × 2532 pixels: past these no picture is one the app needs, whatever its header says.
struct StillPictureCaps {
  int maximumSide = 8192;
  std::int64_t maximumPixels = 4096 * 4096;
  // A picture file read from the disk (a photo picked from the library, a camera's still).
  std::size_t maximumFileBytes = 32u << 20;
  // A push's picture, as the plug-in downloads it and the app's banner reads it.
  std::size_t maximumAttachmentBytes = 10u << 20;
  // libjpeg's working memory (a progressive picture keeps all its coefficients, two bytes a sample) and the
  // scans one picture may hold.
  long jpegWorkingMemory = 64L << 20;
  int jpegMaximumScans = 300;
};
inline constexpr StillPictureCaps kStillPictureCaps{};

// ---- Animated pictures (GIF, APNG) -------------------------------------------------------------------------
// Every frame is composited on the whole canvas and kept decoded, so the frames count as canvases.
struct AnimatedPictureCaps {
  std::int64_t maximumPixels = 8 * 1024 * 1024;  // all frames together: 32 MB decoded
  std::size_t maximumFrames = 300;
};
inline constexpr AnimatedPictureCaps kAnimatedPictureCaps{};

// The one rule every reader of pictures applies to what a picture claims, before any pixel is allocated: a
// still picture is held to the still caps alone; an animated one (an animated PNG shown by its still image
// too) also to the animation's, as its frames would be kept decoded together.
struct PictureCaps {
  int maximumSide = kStillPictureCaps.maximumSide;
  std::int64_t maximumPixels = kStillPictureCaps.maximumPixels;
  std::int64_t maximumAnimationPixels = kAnimatedPictureCaps.maximumPixels;
  std::size_t maximumFrames = kAnimatedPictureCaps.maximumFrames;

  constexpr bool fits(std::int64_t width, std::int64_t height, std::size_t frames) const {
    if (width <= 0 || height <= 0 || width > maximumSide || height > maximumSide) return false;
    if (frames == 0 || frames > maximumFrames) return false;
    const std::int64_t pixels = width * height;
    return pixels <= maximumPixels &&
           (frames == 1 || pixels * static_cast<std::int64_t>(frames) <= maximumAnimationPixels);
  }
};

// ---- SVG -----------------------------------------------------------------------------------------------------
// SVG documents from outside: pictures on web pages and any downloaded SVG. The app's own icons are not outside
// input and are drawn as they are.
struct SvgCaps {
  std::size_t maximumBytes = 4 * 1024 * 1024;
  std::size_t maximumElements = 20'000;
  std::size_t maximumUses = 1'000;
  std::size_t maximumPatterns = 100;
  std::size_t maximumFilterPrimitives = 64;
  // Elements drawn once every `use`, pattern, marker, mask, clip and style reference is followed: the document's
  // own count can be small while its references draw it thousands of times over.
  double maximumExpandedElements = 50'000;
  // librsvg lays a text out in time that grows with the square of its length.
  std::size_t maximumTextCharacters = 1'000;  // in one text element
  double maximumExpandedTextCharacters = 2'000;
  // A convolution kernel past 20 x 20 takes librsvg down; each cell is a pass over every pixel.
  int maximumConvolveOrder = 9;
  // Each octave is a pass of noise over every pixel; past ten they add nothing a screen shows.
  int maximumTurbulenceOctaves = 10;
  // Filter work: each primitive a filtered element runs counts one, a convolution one per nine kernel cells,
  // turbulence one per octave. A document's rasters are made smaller so their pixels times its filter work stay
  // within `filterPixelBudget`.
  double maximumFilterWork = 256;
  std::int64_t filterPixelBudget = 512 * 1024;
  std::int64_t maximumRasterPixels = 4096 * 4096;
  // The helper process that draws them: each request ends within the deadline or the process is killed, and it
  // never has more address space than this.
  std::chrono::milliseconds deadline{2'000};
  std::size_t addressSpaceBytes = std::size_t(1) << 30;
};
inline constexpr SvgCaps kSvgCaps{};

// ---- Pages ---------------------------------------------------------------------------------------------------
// Web pages shown inside the app, laid out by litehtml on the main thread.
struct PageCaps {
  std::size_t maximumBytes = 4 * 1024 * 1024;
  // The layout engine builds and lays out its tree by recursion.
  int maximumDepth = 256;
  std::size_t maximumElements = 20'000;
  // litehtml copies a selector's text at each of its parts and matches a descendant or sibling part by trying
  // every ancestor or earlier sibling again for each way the parts after it matched: a rule with a selector
  // past these is dropped, as a browser drops one it cannot read.
  std::size_t maximumSelectorBytes = 1'024;
  std::size_t maximumSelectorParts = 32;
  int maximumSelectorNesting = 2;  // :not() inside :not()
  std::size_t maximumSelectors = 10'000;
  // Matching work for the whole page, counted before litehtml sees it (PageShape::styleWork): for each selector,
  // a step for every element it is checked against, and for each element its last part may match, the ways its
  // other parts may be tried on it and the rule's applying. A step takes litehtml about 60 ns in a release build,
  // so a page at the cap is built in about a second.
  double maximumStyleWork = 16'000'000;
  // Building the document (parsing and matching its styles) runs off the main thread; a page not built by then
  // is shown as one that could not be loaded.
  std::chrono::milliseconds buildDeadline{10'000};
};
inline constexpr PageCaps kPageCaps{};

// ---- Voice notes (AAC in MPEG-4, MP3) ------------------------------------------------------------------------
// What a phone records, not what a header may claim. The structure caps are checked against the file before
// FFmpeg reads it; the deadline and the allocation ceiling bound what FFmpeg spends after.
struct VoiceNoteCaps {
  int lowestSampleRate = 8'000;
  int highestSampleRate = 48'000;
  int mostChannels = 2;
  std::int64_t longestSeconds = 10 * 60;
  // A note as the chat downloads it to play.
  std::size_t maximumDownloadBytes = 2u << 20;
  // Compressed frames a second: AAC holds 1,024 samples a frame, MP3 at least 576, so 48 kHz is under 84.
  std::int64_t mostPacketsPerSecond = 100;
  // A recorder writes one track with one edit, or none.
  std::size_t mostTracks = 4;
  std::size_t mostEditListEntries = 16;
  // Boxes in an MPEG-4 file and how deep they nest; ID3 tags before an MP3's frames.
  std::size_t mostBoxes = 4'096;
  int deepestBoxes = 12;
  std::size_t mostId3Tags = 8;
  // What FFmpeg may spend on one note: the wall-clock time of its whole decode (or the upload check) and the
  // largest single allocation it may make (a note's own buffers are a few hundred kilobytes).
  std::int64_t decodeDeadlineMilliseconds = 10'000;
  std::int64_t uploadCheckDeadlineMilliseconds = 2'000;
  std::size_t largestAllocationBytes = 16u << 20;

  constexpr std::int64_t mostPackets() const { return longestSeconds * mostPacketsPerSecond; }
};
inline constexpr VoiceNoteCaps kVoiceNoteCaps{};

// ---- Uploads (what a diner sends the service) ----------------------------------------------------------------
// Pictures a diner uploads are held to less than the app shows, so every kept one is one the app decodes.
struct UploadCaps {
  std::size_t maximumBodyBytes = 1u << 20;              // a picture or a voice note with the fields around it
  std::size_t maximumChatAttachmentBytes = 900 * 1024;  // a chat's picture or voice note
  std::uint32_t maximumPictureSide = 4096;
  std::uint64_t maximumPicturePixels = 16'000'000;
};
inline constexpr UploadCaps kUploadCaps{};
inline constexpr PictureCaps kUploadPictureCaps{.maximumSide = int(kUploadCaps.maximumPictureSide),
                                                .maximumPixels = std::int64_t(kUploadCaps.maximumPicturePixels)};

static_assert(kUploadCaps.maximumChatAttachmentBytes < kUploadCaps.maximumBodyBytes);
static_assert(kUploadCaps.maximumChatAttachmentBytes <= kVoiceNoteCaps.maximumDownloadBytes,
              "a voice note the service keeps is one the chat downloads");
static_assert(kUploadCaps.maximumPictureSide <= std::uint32_t(kStillPictureCaps.maximumSide) &&
                  kUploadCaps.maximumPicturePixels <= std::uint64_t(kStillPictureCaps.maximumPixels),
              "a picture the service keeps is one the app shows");

}  // namespace yumbora::config
