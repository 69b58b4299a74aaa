#pragma once

// Starts the level editor on level `level` (`bubble --edit N`) in the running application: the
// session, its working folder first on the game's search paths, and the editor's scene. The
// sources and level files it edits are the source tree's. False (with a log line) when the
// editor's scene cannot be built.
class EditorLauncher {
public:
    static bool open(int level);
    // Ends the session and removes its working folder (at program exit).
    static void close();
};
