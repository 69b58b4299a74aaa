/*
 * Runs a PlistParser over text from memory or from a file and turns any failure into a logged None
 * value.
 */
#include "engine/storage/PlistReader.h"

#include "engine/core/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/PlistParser.h"

namespace engine {

namespace {
PlistValue parseFrom(const std::string& xml, const std::string& source) {
    PlistParser parser(xml);
    PlistValue value;
    if (!parser.parseDocument(value)) {
        log("PlistReader: malformed property list %s (line %d: %s)", source.c_str(), parser.errorLine(),
            parser.error().c_str());
        // A fresh value is returned because the parser may have filled `value` in part; callers
        // never receive half a tree.
        return PlistValue();
    }
    return value;
}
}  // namespace

PlistValue PlistReader::parse(const std::string& xml) {
    return parseFrom(xml, "(in memory)");
}

PlistValue PlistReader::readFile(const std::string& filename) {
    std::string xml;
    if (!FileUtils::getInstance()->getFileData(filename, "r", xml)) {
        log("PlistReader: cannot read %s", filename.c_str());
        // Callers cannot tell this from malformed content, except by the log line.
        return PlistValue();
    }
    return parseFrom(xml, filename);
}

}  // namespace engine
