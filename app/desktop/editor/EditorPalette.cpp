/*
 * Collects the brushes from the game's three tables, in the order bubbles, covers, pieces, eraser.
 * The position in the result is the brush index used by the session and the editor's screen, so
 * the order here is the order on screen.
 */
#include "app/desktop/editor/EditorPalette.h"

#include <cstdio>

#include "app/desktop/editor/LevelSource.h"
#include "bottom/DownBumperQiuCSV.h"
#include "bottom/UpBumperQiuCSV.h"
#include "data/BumperQiuCSVData.h"
#include "engine/core/Log.h"

namespace {

std::string gemArmature(const BUBBLE_DATA& row, int colour) {
    // Only name mode "1" makes the armature name a pattern that takes the colour number: "x%d"
    // with colour 3 becomes "x3". In other modes the name is used as it stands.
    if (row.nameMode != "1")
        return row.armName;
    char name[128];
    std::snprintf(name, sizeof name, row.armName.c_str(), colour);
    return name;
}

}  // namespace

std::vector<EditorPaletteEntry> EditorPalette::fromTables() {
    std::vector<EditorPaletteEntry> palette;
    BumperQiuCSVData* bubbles = BumperQiuCSVData::SharedBubbleDate();
    bubbles->initData();
    for (const BUBBLE_DATA& row : bubbles->GetBubbleDate()) {
        // One table row becomes eight brushes, since the colour belongs to the brush and not to
        // the key.
        if (row.key == "gem") {
            for (int colour = 1; colour <= kGemColours; ++colour)
                palette.push_back({EditorBrush::gem(colour), gemArmature(row, colour)});
        } else if (LevelSource::tokenOfKind(row.key)) {
            palette.push_back({EditorBrush::bubble(row.key), row.armName});
        } else if (row.extra3.find("not placed") == std::string::npos) {
            // A kind the table places but a source cannot name (goal icons are never placed).
            engine::log("editor: the bubble kind \"%s\" cannot be written in a level source; not offered",
                        row.key.c_str());
        }
    }
    UpBumperQiuCSV* covers = UpBumperQiuCSV::SharedUpDate();
    covers->initData();
    for (const PIECE_DATA& row : covers->GetUpDate())
        if (row.key == "cloud")
            palette.push_back({EditorBrush::cover(row.key), row.armName});
    DownBumperQiuCSV* pieces = DownBumperQiuCSV::SharedDownDate();
    pieces->initData();
    for (const PIECE_DATA& row : pieces->GetDownDate())
        if (row.key == "star")
            palette.push_back({EditorBrush::piece(row.key), row.armName});
    // The eraser is added whatever the tables hold, so the palette is never empty.
    palette.push_back({EditorBrush::eraser(), ""});
    return palette;
}
