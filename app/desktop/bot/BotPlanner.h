#pragma once

#include <random>
#include <vector>

#include "app/desktop/bot/BotBoard.h"
#include "app/desktop/bot/BotSkill.h"
#include "app/desktop/bot/BotView.h"
#include "board/RowCol.h"

// Chooses the bot's next shot from what it sees: it follows the aim line of each candidate aim
// as the guide draws it (straight, mirrored at the lines 18 and 702 where a shot touches the
// side walls), finds the cell the shot would stop in and scores the board that would follow:
// the group of its kind it completes, the bubbles that would lose their hold, the goal objects
// among them. The hand's stray comes from the bot's own generator, never from the game's.
class BotPlanner {
public:
    struct Shot {
        float angleDegrees = 90;  // from the launch point; 90 is straight up
        bool swapFirst = false;   // tap the launcher before aiming
        int propSlot = 0;         // tap this prop slot (1 bomb, 3 rainbow) before aiming; 0: none
        RowCol cell;              // where the bot expects the shot to stop
        double score = 0;
    };

    BotPlanner(const BotSkill& skill, unsigned seed) : skill_(skill), random_(seed) {}

    // The shot to play now (`swapAllowed`: the launcher may be tapped first).
    Shot choose(const BotView& view, bool swapAllowed);

    // The path of a shot fired at `angleDegrees` until it stops; the cell it would take
    // ((-1, -1) when the path meets nothing).
    // `stop`, when given, receives the point where the shot meets the board.
    static RowCol landingCell(const BotView& view, const BotBoard& board, float angleDegrees,
                              engine::Vec2* stop = nullptr);
    // How good it is to put a bubble of `kind` into `cell` of the board seen.
    // `colour` is the colour the bubble shows (gems break on their own colour).
    static double scoreLanding(const BotView& view, const BotBoard& board, const std::string& kind,
                               int colour, RowCol cell);

    // The steepest aims the game accepts lie about 14 degrees above the horizon.
    static constexpr float kLowestAngle = 16;
    static constexpr float kHighestAngle = 164;

private:
    // What a bomb or a rainbow landing in `cell` would take off, scored as a group.
    static double scoreProp(const BotView& view, const BotBoard& board, BotView::Prop prop, RowCol cell,
                            const engine::Vec2& stop);
    Shot bestFor(const BotView& view, const BotBoard& board, const std::string& kind, int colour,
                 BotView::Prop prop) const;
    float stray();

    BotSkill skill_;
    std::mt19937 random_;  // the bot's own: the game's seeded source is left alone
};
