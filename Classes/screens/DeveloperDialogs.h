#pragma once

#include <string>

// Developer shortcuts to look at the in-level dialogs (the desktop program's --screen): a game
// scene (level 1 for the tutorial, level 2 otherwise) that opens one dialog 3 s into play,
// filled with sample values. "result-win" (3 stars),
// "result-lose", "pause", "revive", "buy" (the bomb), "rate-win", "rate-lose", "tutorial".
// Anything else does nothing and returns false.
class DeveloperDialogs {
public:
    static bool open(const std::string& screen);

private:
    static bool isDialog(const std::string& screen);
    static void showOverLevel(const std::string& screen);
};
