#pragma once

// The one check of a sound a diner uploads (a chat voice note): FFmpeg's own probe names the container, and
// the first frame of its sound must decode. The first bytes alone prove nothing: an ID3 tag in front of
// garbage is no voice note.

#include <optional>
#include <string_view>

namespace standin {

struct CheckedSound {
  const char* extension;  // ".m4a" or ".mp3"
  const char* mimeType;   // "audio/mp4" or "audio/mpeg"
};

// AAC in MPEG-4 or MP3 that a phone could have recorded (8 to 48 kHz, one or two channels, ten minutes at
// most) and whose first frame decodes; nothing for anything else.
std::optional<CheckedSound> checkedSound(std::string_view bytes);

}  // namespace standin
