/*
 * Condenses the end of a level run into one JSON line whose hash makes two runs comparable.
 * takeOutcome() reads the verdict, score and stars from the game and hashes the board with that
 * score; the other fields are the caller's to fill before toJson() puts everything together.
 */
#include "app/desktop/RunReport.h"

#include <cinttypes>
#include <cstdio>

#include "board/ExhibitionMapLayer.h"
#include "board/GridGeometry.h"
#include "board/Shoot.h"
#include "data/GlobalData.h"
#include "hud/PlayerAbilityLayer.h"

namespace {

constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

void mix(uint64_t& hash, const void* data, size_t size) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        // Xor first, then multiply, as FNV-1a has it; the unsigned product wraps at 64 bits by
        // design.
        hash = (hash ^ bytes[i]) * kFnvPrime;
    }
}

void mixInt(uint64_t& hash, int32_t value) {
    // Byte by byte from the lowest, so the hash does not depend on the machine's byte order.
    for (int i = 0; i < 4; ++i) {
        // 300 is 0x12c and goes in as 2c, 01, 00, 00. The cast to unsigned comes before the shift,
        // so negative values have a fixed pattern too.
        const unsigned char byte =
            static_cast<unsigned char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xff);
        mix(hash, &byte, 1);
    }
}

// A JSON string of a skill name (letters only in practice; anything else is escaped).
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace

uint64_t RunReport::hashOf(const ExhibitionMapLayer& board, int score) {
    uint64_t hash = kFnvOffset;
    for (int row = 0; row < grid::kRows; ++row) {
        for (int col = 0; col < grid::colsInRow(row); ++col) {
            const Shoot* bubble = board.getBubble(row, col);
            if (!bubble) {
                continue;
            }
            // Empty cells add nothing themselves, so the position has to go in with each bubble;
            // otherwise moving one within the same order would not show.
            mixInt(hash, row);
            mixInt(hash, col);
            const std::string& kind = bubble->getBubbleData().key;
            mix(hash, kind.data(), kind.size());
            // One more byte marks where the kind ends, as kinds may differ in length.
            mix(hash, "", 1);
        }
    }
    mixInt(hash, score);
    return hash;
}

void RunReport::takeOutcome(const ExhibitionMapLayer& board, const PlayerAbilityLayer& hud) {
    // The game's own verdict, as the result dialog shows it.
    won = GlobalData::sharedGlobalData()->getGameWin();
    score = hud.getScore();
    // A lost level earns no stars, whatever its score.
    stars = won ? hud.getStarNum() : 0;
    hash = hashOf(board, score);
}

std::string RunReport::toJson() const {
    // Sixteen hex digits and the closing zero. The hash is printed as a string because many JSON
    // readers keep numbers as doubles, which are exact only up to 2^53.
    char hashText[17];
    std::snprintf(hashText, sizeof hashText, "%016" PRIx64, hash);
    char numbers[256];
    std::snprintf(numbers, sizeof numbers,
                  "\"won\":%s,\"ended\":%s,\"score\":%d,\"stars\":%d,\"shots_used\":%d,\"shots_left\":%d,"
                  "\"frames\":%u,",
                  won ? "true" : "false", ended ? "true" : "false", score, stars, shotsUsed, shotsLeft,
                  frames);
    return "{\"level\":" + std::to_string(level) + ",\"seed\":" + std::to_string(seed) +
           ",\"skill\":" + quoted(skill) + "," + numbers + "\"hash\":\"" + hashText + "\"}";
}
