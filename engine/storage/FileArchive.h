#pragma once

#include <string>

namespace engine {

// Game files packed in one archive (the APK's assets, a zip on the desktop), read whole by name.
// Names are relative, with '/' between folders, as FileUtils is asked for them.
class FileArchive {
public:
    virtual ~FileArchive() = default;

    // True when the archive holds a file (not a folder) of that name.
    virtual bool contains(const std::string& name) const = 0;
    // The whole file; false with `out` empty when it is missing or cannot be read.
    virtual bool read(const std::string& name, std::string& out) const = 0;
    // What the archive is, for the search path's listing and log lines.
    virtual std::string describe() const = 0;
};

}  // namespace engine
