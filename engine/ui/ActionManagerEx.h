#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/ui/LayoutAction.h"

namespace engine {

class Action;
class Widget;

// Plays the named actions of layout files on the widget trees built from them. Files are known
// by their file name without folders ("UI/Victory_UI.ExportJson" and "Victory_UI.ExportJson"
// name the same file); the tree built last from a file is the one its actions play on, until it
// is destroyed, when the one built before it (if still alive) takes over.
//
// An action runs through the engine's actions on its widgets, frame by frame. Its completion
// callback fires once, on the frame its last keyframe is reached, unless the action is stopped,
// played again (which restarts it) or its tree is cleaned up first. An action that cannot be
// found (unknown file or name) is logged and its callback fires on the next frame, so that a
// screen waiting for it does not hang.
class ActionManagerEx {
public:
    static ActionManagerEx* getInstance();
    static void destroyInstance();
    // For widget destructors: forgets a tree without creating the manager.
    static void forgetRootIfAny(Widget* root);

    // Called by the layout reader for every tree it builds.
    void addLayout(const std::string& file, Widget* root,
                   std::shared_ptr<const std::vector<LayoutAction>> actions);
    void forgetRoot(Widget* root);

    // Returns false when the action cannot be found.
    bool playActionByName(const std::string& file, const std::string& actionName,
                          std::function<void()> onComplete = {});
    void stopActionByName(const std::string& file, const std::string& actionName);
    bool isActionPlaying(const std::string& file, const std::string& actionName) const;
    // Stops everything and forgets every tree.
    void releaseActions();

    // "UI/Victory_UI.ExportJson" -> "Victory_UI.ExportJson".
    static std::string fileKey(const std::string& file);

    ~ActionManagerEx();

private:
    struct Layout {
        Widget* root;  // not owned: the tree tells when it goes
        std::shared_ptr<const std::vector<LayoutAction>> actions;
    };
    struct Playing {
        unsigned id;
        std::string file;
        std::string action;
        Widget* root;
        std::vector<RefPtr<Action>> parts;
        RefPtr<Action> completion;
        std::function<void()> onComplete;
    };

    ActionManagerEx() = default;
    const Layout* findLayout(const std::string& key) const;
    void stopPlaying(Playing& playing);
    void finish(unsigned id);
    void completeLater(std::function<void()> onComplete);

    std::map<std::string, std::vector<Layout>> layouts_;  // oldest first
    std::vector<Playing> playing_;
    unsigned nextId_ = 1;
};

}  // namespace engine
