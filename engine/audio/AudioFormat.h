#pragma once
#include <cstdint>
#include <filesystem>
#include <istream>
#include <string>

namespace eng {

// What a clip's header tells without decoding it: enough for the silent backend to know how long
// a clip plays.
struct AudioFileInfo {
    int sampleRate = 0;
    int channels = 0;
    double seconds = 0;
    // True when the length is a guess from the file size (an Ogg stream without a final granule).
    bool estimated = false;
    // Empty when the header was understood.
    std::string error;
    bool ok() const { return error.empty(); }
};

// RIFF/WAVE: the fmt chunk's byte rate and the data chunk's size (clamped to the bytes present,
// since truncated files are common).
AudioFileInfo ReadWavInfo(std::istream& in, uint64_t fileSize);
// Ogg Vorbis or Opus: the sample rate from the first page, the length from the last granule.
AudioFileInfo ReadOggInfo(std::istream& in, uint64_t fileSize);
// By content ("RIFF" or "OggS"), whatever the extension says.
AudioFileInfo ReadAudioFileInfo(const std::filesystem::path& file);

}  // namespace eng
