#pragma once

// Node tags by which one screen finds another's node, stated once for every class that sets or
// looks for them.
namespace GameTags {
constexpr int kFreeCoinsDialog = 35;  // the free-coins dialog, in the main scene or a dialog
constexpr int kHudLayer = 39;         // the in-level HUD, inside the game layer
constexpr int kLevelMap = 40;         // the level map, inside the main scene
constexpr int kGameLayer = 41;        // the game scene's layer, in the running scene
constexpr int kMainScene = 42;        // the main scene's layer, in the running scene
constexpr int kGiftDialog = 5001;     // the gift box before a level above 5, in the running scene
constexpr int kResultDialog = 7777;
constexpr int kReviveOrRateDialog = 81111;
constexpr int kTutorialOverlay = 888999;
}  // namespace GameTags

// The codes the screens report to the main scene through UiDelegate. A button that reports one
// carries it as its tag.
namespace DelegateCodes {
constexpr int kPlay = 19991;            // main menu: play
constexpr int kBackToMenu = 1981;       // level map: back to the main menu
constexpr int kOpenFreeCoins = 199982;  // level map: the coin and free-coins buttons
constexpr int kFreeCoinsClosed = 3003;  // free-coins dialog: closed
constexpr int kPlayVideo = 19996;       // forwarded by the main menu: play a rewarded video
constexpr int kIconClick = 1983;        // the host's promotion icon was clicked
constexpr int kRemoveSender = 2041;     // take the reporting node away
}  // namespace DelegateCodes
