#pragma once

#include <cstddef>
#include <string>

#include "engine/storage/KeyValueStore.h"

namespace engine {

// Copies a store's contents to and from one readable JSON object, for a backup or a move to
// another machine. One key per line, keys in byte order, each value in a form that names its
// type:
//   {
//     "SOUND_ON": {"bool": true},
//     "UNLOCK_LEVEL": {"int": 4},
//     "SOUND_VOLUME_PERCENT": {"float": 50},
//     "USER_GOLD": {"string": "MTAw"}
//   }
// Floats and doubles carry enough digits to come back bit for bit ("double" is the fifth form);
// one that is not finite is written as the string "inf", "-inf" or "nan".
class KeyValueStoreTransfer {
public:
    enum class Result {
        Done,
        InvalidFile,  // the file to import is missing, unreadable or not made of known value forms
        Failed,       // the store cannot be read or saved, or the export cannot be written
    };

    // An import larger than this is refused before it is parsed: a save of every level's stars,
    // props and settings exports to a few kilobytes.
    static constexpr size_t kMaxImportBytes = 1024 * 1024;

    static std::string exportJson(const KeyValueStore& store);
    // Checks the whole text before anything changes; only a text made entirely of known value
    // forms replaces the store's contents, saved in one transaction. Otherwise `error` names the
    // problem and the store, in memory and on disk, is as it was.
    static Result importJson(KeyValueStore& store, const std::string& json, std::string& error);

    // The same through files. The export is written beside `file` and renamed over it, so an
    // earlier backup is never left half overwritten.
    static Result exportToFile(const KeyValueStore& store, const std::string& file, std::string& error);
    static Result importFromFile(KeyValueStore& store, const std::string& file, std::string& error);
    // Done when `file` could be imported; the check of importFromFile without a store.
    static Result checkFile(const std::string& file, std::string& error);
    // The two halves of checkFile, for a caller that must hold the text before the file may change:
    // reads `file` into `json` (refusing one over kMaxImportBytes unread), and checks a text.
    static Result readImportFile(const std::string& file, std::string& json, std::string& error);
    static Result checkJson(const std::string& json, std::string& error);
};

}  // namespace engine
