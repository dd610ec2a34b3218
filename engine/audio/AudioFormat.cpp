/*
 * Works out a sound file's channels, sample rate and length from its headers, without decoding
 * samples. ReadAudioFileInfo looks at the first four bytes and passes the open stream to the WAV
 * or the Ogg reader, which fetch what they need by absolute offset through ReadAt. Content they
 * cannot use comes back from Fail as an info with its error text set, so callers must check ok()
 * before using the numbers.
 */
#include "audio/AudioFormat.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

namespace eng {
namespace {

uint32_t U16(const unsigned char* p) { return p[0] | (p[1] << 8); }
// Little-endian on any host. The top byte is widened first because shifting it by 24 as an int
// could reach the sign bit.
uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint64_t U64(const unsigned char* p) { return U32(p) | (uint64_t(U32(p + 4)) << 32); }

bool ReadAt(std::istream& in, uint64_t offset, unsigned char* out, size_t n) {
    // An earlier read past the end leaves the stream failed, and seekg does nothing on a failed
    // stream.
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
    return in && static_cast<size_t>(in.gcount()) == n;
}

AudioFileInfo Fail(std::string why) {
    AudioFileInfo info;
    info.error = std::move(why);
    return info;
}

// An Ogg page header: "OggS", version, type, granule (8), serial (4), sequence, crc, segment count.
constexpr size_t kOggPageHeader = 27;

}  // namespace

AudioFileInfo ReadWavInfo(std::istream& in, uint64_t fileSize) {
    unsigned char head[12];
    if (fileSize < 12 || !ReadAt(in, 0, head, 12)) return Fail("too short for a WAV header");
    if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) return Fail("not a RIFF/WAVE file");

    AudioFileInfo info;
    uint32_t byteRate = 0;
    bool haveFmt = false;
    uint64_t pos = 12;
    while (pos + 8 <= fileSize) {
        unsigned char chunk[8];
        if (!ReadAt(in, pos, chunk, 8)) break;
        // Held in 64 bits so that adding a size near 0xFFFFFFFF to the position cannot wrap and
        // send the walk backwards.
        uint64_t size = U32(chunk + 4);
        uint64_t body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !ReadAt(in, body, fmt, 16)) return Fail("fmt chunk too short");
            info.channels = static_cast<int>(U16(fmt + 2));
            info.sampleRate = static_cast<int>(U32(fmt + 4));
            byteRate = U32(fmt + 8);
            // A rate too big for int turns negative in the cast and is refused here too. The byte
            // rate is the divisor for the length, so it must not be 0.
            if (info.channels <= 0 || info.sampleRate <= 0 || byteRate == 0)
                return Fail("fmt chunk has no channels, rate or byte rate");
            haveFmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFmt) return Fail("data chunk before the fmt chunk");
            // A truncated file (or a streamed 0xFFFFFFFF size) plays what is there.
            uint64_t present = fileSize - body;
            // For example, 352800 bytes at 176400 bytes a second last 2 s.
            info.seconds = static_cast<double>(std::min(size, present)) / byteRate;
            return info;
        }
        // Chunks are padded to an even size.
        pos = body + size + (size & 1);
    }
    return Fail(haveFmt ? "no data chunk" : "no fmt chunk");
}

AudioFileInfo ReadOggInfo(std::istream& in, uint64_t fileSize) {
    unsigned char page[kOggPageHeader];
    if (fileSize < kOggPageHeader || !ReadAt(in, 0, page, kOggPageHeader)) return Fail("too short for an Ogg page");
    if (std::memcmp(page, "OggS", 4) != 0) return Fail("not an Ogg stream");
    uint32_t serial = U32(page + 14);
    int segments = page[26];
    // The first packet of a stream is its identification header.
    unsigned char id[19] = {};
    // The segment table, one byte per segment, lies between the page header and the packet: with
    // one segment the packet starts at offset 28.
    if (!ReadAt(in, kOggPageHeader + segments, id, sizeof id)) return Fail("no identification header");

    AudioFileInfo info;
    uint64_t granuleRate = 0;
    uint64_t preSkip = 0;
    if (id[0] == 1 && std::memcmp(id + 1, "vorbis", 6) == 0) {
        info.channels = id[11];
        info.sampleRate = static_cast<int>(U32(id + 12));
        granuleRate = static_cast<uint64_t>(info.sampleRate);
    } else if (std::memcmp(id, "OpusHead", 8) == 0) {
        info.channels = id[9];
        // Samples the decoder discards at the start; they count in the granule but are not heard,
        // so they are taken off the length below.
        preSkip = U16(id + 10);
        info.sampleRate = static_cast<int>(U32(id + 12));
        // Opus granules always count 48 kHz samples.
        granuleRate = 48000;
    } else {
        return Fail("neither Vorbis nor Opus");
    }
    if (info.channels <= 0 || granuleRate == 0) return Fail("identification header has no channels or rate");

    // The last page of the stream carries the total sample count as its granule.
    uint64_t tail = std::min<uint64_t>(fileSize, 65536);
    // An Ogg page is at most 65307 bytes, so a tail of 65536 holds the whole last page.
    std::vector<unsigned char> buf(tail);
    if (ReadAt(in, fileSize - tail, buf.data(), buf.size())) {
        // Goes backwards so that the first match is the latest page. With 100 bytes i is set to 74
        // and the body first sees 73, the last offset with room for 27 bytes.
        for (size_t i = buf.size() >= kOggPageHeader ? buf.size() - kOggPageHeader + 1 : 0; i-- > 0;) {
            const unsigned char* p = buf.data() + i;
            // The version byte and the serial weed out chance matches inside audio data and pages
            // of other streams.
            if (std::memcmp(p, "OggS", 4) != 0 || p[4] != 0 || U32(p + 14) != serial) continue;
            uint64_t granule = U64(p + 6);
            // -1 marks a page where no packet ends; 0 the header pages.
            if (granule == ~uint64_t(0) || granule == 0) continue;
            // An Opus granule of 96312 with a pre-skip of 312 leaves 96000 samples, or 2 s at
            // 48000.
            info.seconds = static_cast<double>(granule > preSkip ? granule - preSkip : 0) / granuleRate;
            return info;
        }
    }
    // About 128 kbit/s, a common encoder default.
    info.seconds = static_cast<double>(fileSize) / 16000.0;
    info.estimated = true;
    return info;
}

AudioFileInfo ReadAudioFileInfo(const std::filesystem::path& file) {
    std::error_code ec;
    // The error_code overload reports a missing file through ec instead of throwing.
    uint64_t size = std::filesystem::file_size(file, ec);
    if (ec) return Fail("cannot read: " + ec.message());
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail("cannot open");
    char magic[4] = {};
    in.read(magic, 4);
    if (in.gcount() == 4 && std::memcmp(magic, "RIFF", 4) == 0) return ReadWavInfo(in, size);
    if (in.gcount() == 4 && std::memcmp(magic, "OggS", 4) == 0) return ReadOggInfo(in, size);
    return Fail("neither a WAV nor an Ogg file");
}

}  // namespace eng
