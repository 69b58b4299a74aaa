#include "engine/ui/ActionManagerEx.h"

#include <algorithm>

#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "engine/core/EngineLifetimes.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "engine/ui/Widget.h"

namespace engine {

namespace {
// Returns the pointer by reference so that it can be set and cleared, and tested without creating
// the manager.
ActionManagerEx*& instance() {
    static ActionManagerEx* manager = nullptr;
    return manager;
}

// Keyframes at time 0 hold from the moment the action is played, not from its first frame.
void applyStartValues(Widget* widget, const LayoutTimeline& timeline) {
    for (const LayoutKeyframe& frame : timeline.frames) {
        // Stopping at the first later frame relies on the frames being in time order.
        if (frame.time > 0)
            break;
        if (frame.position)
            widget->setPosition(*frame.position);
        if (frame.scale) {
            widget->setScaleX(frame.scale->x);
            widget->setScaleY(frame.scale->y);
        }
        if (frame.rotation)
            widget->setRotation(*frame.rotation);
        // Clamped before the cast, which would otherwise wrap: 300 would become 44 instead of 255.
        if (frame.opacity)
            widget->setOpacity(static_cast<uint8_t>(std::clamp(*frame.opacity, 0, 255)));
        if (frame.visible)
            widget->setVisible(*frame.visible);
    }
}
}  // namespace

ActionManagerEx* ActionManagerEx::getInstance() {
    if (!instance()) {
        instance() = new ActionManagerEx();
        EngineLifetimes::created(EngineLifetimes::Singleton::ActionManagerEx, &ActionManagerEx::destroyInstance);
    }
    return instance();
}

void ActionManagerEx::destroyInstance() {
    delete instance();
    instance() = nullptr;
}

// Does not go through getInstance, which would create a manager just to find nothing to forget.
void ActionManagerEx::forgetRootIfAny(Widget* root) {
    if (instance())
        instance()->forgetRoot(root);
}

ActionManagerEx::~ActionManagerEx() {
    releaseActions();
}

// Keeps only the file name, so "ui/menu.json" and "menu.json" share a key, as do equal names in
// different folders. Applying it to a key changes nothing, so a key can be passed where a path is
// expected.
std::string ActionManagerEx::fileKey(const std::string& file) {
    size_t slash = file.find_last_of("/\\");
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

void ActionManagerEx::addLayout(const std::string& file, Widget* root,
                                std::shared_ptr<const std::vector<LayoutAction>> actions) {
    if (!root)
        return;
    root->setLayoutFile(file);
    layouts_[fileKey(file)].push_back(Layout{root, std::move(actions)});
}

// Running actions are stopped before the layouts go. Their callbacks are dropped with the entries.
void ActionManagerEx::forgetRoot(Widget* root) {
    for (auto it = playing_.begin(); it != playing_.end();) {
        if (it->root == root) {
            stopPlaying(*it);
            it = playing_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = layouts_.begin(); it != layouts_.end();) {
        auto& list = it->second;
        list.erase(
            std::remove_if(list.begin(), list.end(), [root](const Layout& l) { return l.root == root; }),
            list.end());
        it = list.empty() ? layouts_.erase(it) : std::next(it);
    }
}

const ActionManagerEx::Layout* ActionManagerEx::findLayout(const std::string& key) const {
    auto found = layouts_.find(key);
    // The tree added last wins when a file was loaded more than once; an older one takes over
    // again once that is forgotten. The pointer holds only until the list changes.
    return found == layouts_.end() || found->second.empty() ? nullptr : &found->second.back();
}

bool ActionManagerEx::playActionByName(const std::string& file, const std::string& actionName,
                                       std::function<void()> onComplete) {
    const std::string key = fileKey(file);
    // Restarts rather than stacks: an earlier run of the same action is stopped first, and its
    // onComplete is never called. This happens even if the lookup below fails.
    stopActionByName(key, actionName);
    const Layout* layout = findLayout(key);
    const LayoutAction* action = nullptr;
    if (layout) {
        for (const LayoutAction& candidate : *layout->actions) {
            if (candidate.getName() == actionName) {
                action = &candidate;
                break;
            }
        }
    }
    if (!action) {
        log("ActionManagerEx: no layout action \"%s\" in \"%s\"%s", actionName.c_str(), file.c_str(),
            layout ? "" : " (no tree loaded from that file)");
        // The callback still comes when there is nothing to play, so code waiting for it is not
        // stuck.
        completeLater(std::move(onComplete));
        return false;
    }
    Widget* root = layout->root;
    Playing playing{nextId_++, key, actionName, root, {}, {}, std::move(onComplete)};
    for (const LayoutTimeline& timeline : action->getTimelines()) {
        Widget* widget = root->findWidgetByName(timeline.widgetName);
        if (!widget) {
            log("ActionManagerEx: action \"%s\" of \"%s\" animates \"%s\", which the layout lacks",
                actionName.c_str(), key.c_str(), timeline.widgetName.c_str());
            // A missing widget only loses its own timeline; the others play and completion keeps
            // its full delay.
            continue;
        }
        applyStartValues(widget, timeline);
        for (FiniteTimeAction* part : LayoutAction::buildPropertyActions(timeline)) {
            // The reference kept here lets stopPlaying remove the part later, even if it has
            // finished by then.
            playing.parts.emplace_back(part);
            widget->runAction(part);
        }
    }
    // The callback captures the id, not the entry, because entries of playing_ move when the
    // vector grows or shrinks.
    unsigned id = playing.id;
    FiniteTimeAction* completion = Sequence::create(
        {DelayTime::create(action->getDuration()), CallFunc::create([this, id] { finish(id); })});
    playing.completion = completion;
    // Stored before the completion starts, so finish can find the entry.
    playing_.push_back(std::move(playing));
    root->runAction(completion);
    return true;
}

void ActionManagerEx::finish(unsigned id) {
    auto found =
        std::find_if(playing_.begin(), playing_.end(), [id](const Playing& p) { return p.id == id; });
    if (found == playing_.end())
        return;
    // The callback is moved out and the entry erased before the call, since the callback may play
    // or stop actions and so change playing_, which would invalidate `found`.
    std::function<void()> onComplete = std::move(found->onComplete);
    playing_.erase(found);
    if (onComplete)
        onComplete();
}

void ActionManagerEx::completeLater(std::function<void()> onComplete) {
    if (!onComplete)
        return;
    static unsigned pending = 0;
    // The counter gives each waiting callback its own key, so that several of them do not share
    // one schedule entry.
    std::string key = "layout_action_missing_" + std::to_string(++pending);
    Director::getInstance()->getScheduler()->schedule([onComplete](float) { onComplete(); }, this, key, 0, 0,
                                                      0, false);
}

// Only removes the actions; the caller erases the entry.
void ActionManagerEx::stopPlaying(Playing& playing) {
    // Runs when a layout's root is destroyed, which may come after the director's teardown.
    Director* director = Director::getExistingInstance();
    if (!director)
        return;
    ActionManager* actions = director->getActionManager();
    for (RefPtr<Action>& part : playing.parts)
        actions->removeAction(part.get());
    // Removing the completion as well keeps finish from being called for a stopped run.
    if (playing.completion)
        actions->removeAction(playing.completion.get());
}

void ActionManagerEx::stopActionByName(const std::string& file, const std::string& actionName) {
    const std::string key = fileKey(file);
    for (auto it = playing_.begin(); it != playing_.end();) {
        if (it->file == key && it->action == actionName) {
            stopPlaying(*it);
            it = playing_.erase(it);
        } else {
            ++it;
        }
    }
}

bool ActionManagerEx::isActionPlaying(const std::string& file, const std::string& actionName) const {
    const std::string key = fileKey(file);
    return std::any_of(playing_.begin(), playing_.end(), [&](const Playing& p) {
        // A tree removed with clean-up has lost the action without telling.
        return p.file == key && p.action == actionName && p.completion->getTarget();
    });
}

void ActionManagerEx::releaseActions() {
    // The list is taken out first, so playing_ is already empty while the runs are stopped.
    // Layouts are dropped too, so nothing can be played until addLayout is called again.
    std::vector<Playing> playing = std::move(playing_);
    playing_.clear();
    for (Playing& p : playing)
        stopPlaying(p);
    layouts_.clear();
}

}  // namespace engine
