#include "app/desktop/bot/BotSkill.h"

bool BotSkill::byName(const std::string& name, BotSkill& out) {
    // A beginner tries a handful of aims and shakes; a strong player weighs many and is steady.
    static const BotSkill kSkills[] = {
        {"beginner", 9, 4.0f, false, false},
        {"average", 31, 1.2f, true, true},
        {"strong", 151, 0.2f, true, true},
    };
    for (const BotSkill& skill : kSkills) {
        if (skill.name == name) {
            out = skill;
            return true;
        }
    }
    return false;
}
