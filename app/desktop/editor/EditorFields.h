#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/desktop/editor/LevelSource.h"

// The level's settings as the editor's side panel shows them: one line each, chosen with Tab and
// changed a step at a time (+/- or a click on the line's arrows).
struct EditorField {
    std::string name;
    std::function<std::string(const LevelSource&)> text;
    // Changes the value one step up (+1) or down (-1); `big` takes ten steps.
    std::function<void(LevelSource&, int direction, bool big)> step;
};

class EditorFields {
public:
    // `colours`: the bubble kinds ready bubbles may be drawn from, each with its own chance line;
    // `goalKeys`: what a goal may count, by goal type (pieces, pop, gems).
    static std::vector<EditorField> make(const std::vector<std::string>& colours,
                                         const std::vector<std::vector<std::string>>& goalKeys);
};
