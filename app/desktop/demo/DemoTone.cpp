/*
 * Synthesises a short sine tone as a complete WAV file in memory and saves it in the writable
 * folder. writeToWritableFolder takes the bytes from wavBytes and returns the path for playback,
 * or an empty string on failure.
 */
#include "app/desktop/demo/DemoTone.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/storage/FileUtils.h"

namespace demo {

namespace {

// Writes the low byte first whatever the machine's own order, as WAV requires: 22050 in 4 bytes
// becomes 22 56 00 00 in hex.
void putLE(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::string DemoTone::wavBytes(float frequency, float seconds, int sampleRate) {
    const uint32_t samples = static_cast<uint32_t>(seconds * sampleRate);
    const uint32_t dataBytes = samples * 2;
    std::string wav;
    wav.reserve(44 + dataBytes);
    wav += "RIFF";
    // The RIFF size leaves out its own first 8 bytes, hence 36 of the 44 header bytes.
    putLE(wav, 36 + dataBytes, 4);
    wav += "WAVEfmt ";
    putLE(wav, 16, 4);              // format chunk size
    putLE(wav, 1, 2);               // PCM
    putLE(wav, 1, 2);               // mono
    putLE(wav, sampleRate, 4);      // samples per second
    putLE(wav, sampleRate * 2, 4);  // bytes per second
    putLE(wav, 2, 2);               // bytes per frame
    putLE(wav, 16, 2);              // bits per sample
    wav += "data";
    putLE(wav, dataBytes, 4);
    const float fade = 0.02f * sampleRate;  // no clicks at the ends
    for (uint32_t i = 0; i < samples; ++i) {
        // At 22050 Hz the fade lasts 441 samples, rising from 0 at the start and falling again
        // towards the end.
        float envelope = std::fmin(1.0f, std::fmin(i / fade, (samples - i) / fade));
        float value = 0.4f * envelope * std::sin(2 * 3.14159265f * frequency * i / sampleRate);
        putLE(wav, static_cast<uint16_t>(static_cast<int16_t>(value * 32767)), 2);
    }
    return wav;
}

std::string DemoTone::writeToWritableFolder() {
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + "demo_tone.wav";
    const std::string bytes = wavBytes(660, 0.25f, 22050);
    FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing flushes buffered data, so a full disk may show up only here.
    if (file && std::fclose(file) != 0)
        written = false;
    if (!written) {
        engine::log("Demo: the tone cannot be written to \"%s\"", path.c_str());
        return "";
    }
    return path;
}

}  // namespace demo
