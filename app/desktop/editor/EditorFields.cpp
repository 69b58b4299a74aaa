/*
 * Turns a level's settings into a list of lines, each a pair of closures: one gives the current
 * value as text, the other moves it a step. No closure holds a level. Each keeps only a member
 * pointer, an index, a colour or a copied key list, so the same list works on whatever level the
 * caller passes, also after an undo. Numbers stop at zero, while the goal settings wrap round.
 */
#include "app/desktop/editor/EditorFields.h"

#include <algorithm>

namespace {

// Indexed by the level's goal type, so the order must stay the same as that of the goal type
// values and of the key lists given to make.
constexpr const char* kGoalNames[] = {"uncover pieces", "pop bubbles", "break gems"};

int clampAtZero(int value) {
    return value < 0 ? 0 : value;
}

// The member pointer lets one function serve any int setting. With unit 1, a big step down from 4
// gives 4 - 10 = -6, which is stored as 0.
EditorField numberField(const std::string& name, int LevelSource::*member, int unit) {
    return {name, [member](const LevelSource& level) { return std::to_string(level.*member); },
            [member, unit](LevelSource& level, int direction, bool big) {
                level.*member = clampAtZero(level.*member + direction * unit * (big ? 10 : 1));
            }};
}

EditorField starField(int index) {
    return {"star " + std::to_string(index + 1),
            [index](const LevelSource& level) { return std::to_string(level.stars[index]); },
            [index](LevelSource& level, int direction, bool big) {
                // A big step down from 450 gives -550 and is stored as 0.
                level.stars[index] = clampAtZero(level.stars[index] + direction * (big ? 1000 : 100));
            }};
}

int chanceOf(const LevelSource& level, const std::string& colour) {
    for (const auto& [key, weight] : level.chance)
        if (key == colour)
            return weight;
    // A colour missing from the list reads as weight zero, the counterpart of setChance, which
    // takes zero weights out.
    return 0;
}

// A weight of zero takes the kind out of the list; a new kind goes to its end, so that the order
// of an unchanged list stays as written.
void setChance(LevelSource& level, const std::string& colour, int weight) {
    auto found = std::find_if(level.chance.begin(), level.chance.end(),
                              [&](const auto& entry) { return entry.first == colour; });
    if (weight <= 0) {
        // Zero for a colour that is not listed changes nothing, so the level stays equal to what
        // it was.
        if (found != level.chance.end())
            level.chance.erase(found);
    } else if (found != level.chance.end()) {
        found->second = weight;
    } else {
        level.chance.emplace_back(colour, weight);
    }
}

}  // namespace

std::vector<EditorField> EditorFields::make(const std::vector<std::string>& colours,
                                            const std::vector<std::vector<std::string>>& goalKeys) {
    std::vector<EditorField> fields;
    fields.push_back(numberField("shots", &LevelSource::shots, 1));
    fields.push_back({"goal",
                      [](const LevelSource& level) {
                          // A goal type outside 0 to 2 is shown as entry 1 instead of reading past
                          // the array.
                          return std::string(kGoalNames[level.goalType >= 0 && level.goalType < 3 ? level.goalType : 1]);
                      },
                      [goalKeys](LevelSource& level, int direction, bool) {
                          // The remainder of a negative number is negative in C++, hence the
                          // second one: from type 0 down, -1 % 3 is -1, plus 3 is 2, so the goal
                          // wraps to the last type.
                          level.goalType = ((level.goalType + direction) % 3 + 3) % 3;
                          const auto& keys = goalKeys[level.goalType];
                          // A key that the new type also accepts is kept. Otherwise the first one
                          // is taken, so that the goal never counts an object of another type;
                          // with no keys the old one stays.
                          if (!keys.empty() && std::find(keys.begin(), keys.end(), level.goalKey) == keys.end())
                              level.goalKey = keys.front();
                      }});
    fields.push_back({"goal object", [](const LevelSource& level) { return level.goalKey; },
                      [goalKeys](LevelSource& level, int direction, bool) {
                          const auto& keys = goalKeys[level.goalType >= 0 && level.goalType < 3 ? level.goalType : 1];
                          if (keys.empty())
                              return;
                          auto at = std::find(keys.begin(), keys.end(), level.goalKey);
                          // A key that is not in the list counts as index 0, so a step up goes to
                          // the second key and a step down to the last.
                          const int index = at == keys.end() ? 0 : static_cast<int>(at - keys.begin());
                          const int count = static_cast<int>(keys.size());
                          level.goalKey = keys[((index + direction) % count + count) % count];
                      }});
    fields.push_back(numberField("goal count", &LevelSource::goalCount, 1));
    for (int star = 0; star < 3; ++star)
        fields.push_back(starField(star));
    // The colour is captured by value because the closures outlive this loop and the caller's
    // list.
    for (const std::string& colour : colours)
        fields.push_back({"chance " + colour,
                          [colour](const LevelSource& level) { return std::to_string(chanceOf(level, colour)); },
                          [colour](LevelSource& level, int direction, bool big) {
                              setChance(level, colour, clampAtZero(chanceOf(level, colour) + direction * (big ? 10 : 1)));
                          }});
    return fields;
}
