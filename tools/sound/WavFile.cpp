/*
 * Stores and loads mono 16-bit PCM with a fixed 44-byte header, building each number byte by byte
 * in little-endian order so the host's byte order does not matter. The reader relies on the exact
 * offsets the writer produces, so a change to the header must be made in both.
 */
#include "tools/sound/WavFile.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace sound {

namespace {

void put32(std::ofstream& out, uint32_t v) {
    unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                          static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    out.write(reinterpret_cast<char*>(b), 4);
}

void put16(std::ofstream& out, uint16_t v) {
    unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    out.write(reinterpret_cast<char*>(b), 2);
}

uint32_t get32(const unsigned char* p) {
    // The cast keeps a top byte of 0x80 or more from being shifted into the sign bit of an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t get16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

bool WavFile::write(const std::string& file, const std::vector<float>& samples, int sampleRate) {
    std::ofstream out(file, std::ios::binary);
    if (!out)
        return false;
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 1000 samples give 2000 data bytes and a size
    // of 2036.
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, static_cast<uint32_t>(sampleRate));
    put32(out, static_cast<uint32_t>(sampleRate * 2));
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    for (float s : samples)
        put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 32767.0f))));
    return static_cast<bool>(out);
}

bool WavFile::read(const std::string& file, std::vector<float>& samples, int& sampleRate) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // The size test comes first so that the fixed offsets below stay in bounds; an unopened file
    // yields no bytes and fails here.
    if (bytes.size() < 44 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVEfmt ", 8) != 0)
        return false;
    if (get16(p + 20) != 1 || get16(p + 22) != 1 || get16(p + 34) != 16 ||
        std::memcmp(p + 36, "data", 4) != 0)
        return false;
    sampleRate = static_cast<int>(get32(p + 24));
    // Trusts the smaller of claimed and present bytes: a 1044-byte file claiming 2000 data bytes
    // yields 500 samples.
    size_t count = std::min<size_t>(get32(p + 40), bytes.size() - 44) / 2;
    samples.resize(count);
    for (size_t i = 0; i < count; ++i)
        samples[i] = static_cast<int16_t>(get16(p + 44 + 2 * i)) / 32768.0f;
    return true;
}

}  // namespace sound
