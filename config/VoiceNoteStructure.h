#pragma once

// The structure of a sound file checked against the voice note caps before FFmpeg reads any of it, by the app
// before it decodes a note and by the stand-in before it keeps one. FFmpeg allocates what a file's tables claim
// (an index entry for every sample, every edit replayed over the index) before it reads a single frame, so a
// file of a few kilobytes could claim gigabytes; each count here is held to what the file's size and the longest
// note allow.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "config/InputCaps.h"

namespace yumbora::config {

enum class SoundContainer { mpeg4, mp3, wav };

// The container the bytes are, told by their first bytes (an MPEG-4 file type box; an ID3 tag or an MPEG audio
// frame; a RIFF WAVE header), with its structure within the caps: every box or chunk inside its parent, the
// sample tables, chunk offsets and edit lists no larger than the file holds or the longest note needs, no
// fragments or compressed movie boxes. Nothing (and `why`) otherwise.
std::optional<SoundContainer> checkVoiceNoteStructure(std::span<const std::uint8_t> bytes, std::string* why = nullptr,
                                                      const VoiceNoteCaps& caps = kVoiceNoteCaps);

// FFmpeg's name of the demuxer for a container ("mov", "mp3", "wav"), so a file is opened by that one alone.
const char* demuxerName(SoundContainer container);

}  // namespace yumbora::config
