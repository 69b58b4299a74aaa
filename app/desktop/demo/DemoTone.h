#pragma once

#include <string>

namespace demo {

// A short synthesised beep, written once as a WAV file into the writable folder so the demo needs
// no sound files.
class DemoTone {
public:
    // The WAV's full path, or "" (with a log line) when it cannot be written.
    static std::string writeToWritableFolder();
    // The WAV file's bytes: 16-bit mono PCM, a sine with a soft start and end.
    static std::string wavBytes(float frequency, float seconds, int sampleRate);
};

}  // namespace demo
