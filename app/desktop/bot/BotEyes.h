#pragma once

#include "app/desktop/bot/BotView.h"

class ExhibitionMapLayer;
class PlayerAbilityLayer;

// Looks at a running level as a player does and writes down what is drawn: the bubbles of the
// board at their sprites' places with the kind their pictures show, the lower pieces still to
// uncover, the ready bubbles that show at the launcher and the HUD's shot counter. The next
// ready bubble's kind is taken only once it shows; nothing comes from the random source.
class BotEyes {
public:
    static BotView look(const ExhibitionMapLayer& board, const PlayerAbilityLayer& hud);
};
