/*
 * Draws the session's level with the game's own board between a palette and a settings panel, and
 * turns keys, wheel and touches into edits. Edits go to the session and set a dirty flag. The next
 * update then writes the working copy, builds a new board from it, lints the level and refreshes
 * marks and panel. The level, view and cursor live in the session, so this scene can be destroyed
 * for a play-test and built again.
 */
#include "app/desktop/editor/LevelEditorLayer.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/desktop/editor/EditorSession.h"
#include "app/desktop/editor/LevelPreview.h"
#include "board/ExhibitionMapLayer.h"
#include "board/GridGeometry.h"
#include "core/LevelRunReport.h"
#include "core/LevelRunResult.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/input/Touch.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "screens/BumperQiuActing.h"
#include "screens/DeveloperScreens.h"

namespace {

constexpr int kTouchPriority = -100000;  // before every handler of the board
constexpr unsigned kLeaveConfirmFrames = 180;  // a second Escape within three seconds leaves
constexpr float kPlayfieldWidth = 720;
constexpr float kMinSideWidth = 240;
// The height from one row to the next, less than a full bubble because the rows of a hexagonal
// grid interlock.
constexpr float kRowStep = static_cast<float>(2 * grid::kBubbleRadius * grid::kRowStepFactor);
constexpr float kScrollStep = kRowStep * 2;
constexpr const char* kFont = "DejaVuSans";
constexpr const char* kBoldFont = "DejaVuSans-Bold";
const engine::Color4B kBackdrop(18, 22, 40, 255);
const engine::Color4B kSideBackdrop(10, 12, 24, 255);
const engine::Color4B kMark(255, 210, 60, 90);
const engine::Color4B kCursor(255, 255, 255, 70);
const engine::Color4B kErrorMark(230, 40, 40, 130);
const engine::Color4B kWarningMark(240, 170, 20, 120);
constexpr const char* kHelp[] = {
    "click/drag: paint    wheel, PgUp/PgDn: scroll",
    "arrows: cell cursor   Space: paint   Del: erase",
    "[ ]: brush   Tab: setting   + -: change (Shift x10)",
    "Ctrl+Z undo   Ctrl+Y redo   Ctrl+S save",
    "F5: play-test (back here at the end)   Esc: leave",
    "F6: measure with the bot (Shift+F6: 20 seeds)",
    "T: take the suggested star thresholds",
};

const engine::Color3B kText(235, 235, 245);
const engine::Color3B kDimText(160, 165, 190);
const engine::Color3B kErrorText(255, 120, 110);
const engine::Color3B kWarningText(255, 200, 90);
const engine::Color3B kPieceText(255, 240, 80);

// Its address is the scheduler target for the play-test check. A static is used because the layer
// is gone while the game's own scene runs.
int g_playTestTarget = 0;
constexpr const char* kPlayTestKey = "editor_play_test";

// Empty text becomes one space. The anchor is at the middle of the left edge, so a label's y is
// the centre line that the click tests measure from.
engine::LabelTTF* makeLabel(const std::string& text, float size, bool bold = false) {
    engine::LabelTTF* label = engine::LabelTTF::create(text.empty() ? " " : text, bold ? kBoldFont : kFont, size);
    if (label)
        label->setAnchorPoint(engine::Vec2(0, 0.5f));
    return label;
}

}  // namespace

engine::Scene* LevelEditorLayer::scene(EditorSession* session) {
    engine::Scene* scene = engine::Scene::create();
    auto* layer = new LevelEditorLayer();
    // Null when the layer cannot be set up. EditorLauncher then reports failure, and a finished
    // play-test stays on the scene it has.
    if (!engine::autoreleased(layer, layer->init(session)) || !scene)
        return nullptr;
    scene->addChild(layer);
    return scene;
}

// SDL holds a raw pointer to this layer, so the watch must be gone before the layer is, even if
// onExit did not run.
LevelEditorLayer::~LevelEditorLayer() {
    if (watching_)
        SDL_DelEventWatch(&LevelEditorLayer::watchEvents, this);
}

bool LevelEditorLayer::init(EditorSession* session) {
    if (!Layer::init() || !session)
        return false;
    session_ = session;
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    // Each side gets half of what the playfield leaves, but at least 240: a width of 1400 gives
    // (1400 - 720) / 2 = 340, while 1000 would give 140 and is raised to 240.
    sideWidth_ = std::max((visible.width - kPlayfieldWidth) / 2, kMinSideWidth);
    addChild(engine::LayerColor::create(kBackdrop, visible.width, visible.height), -10);
    boardHolder_ = engine::Node::create();
    addChild(boardHolder_, 0);
    // The marks have a node of their own, so replacing the board does not take the cursor with it.
    boardOverlay_ = engine::Node::create();
    addChild(boardOverlay_, 5);
    cursor_ = engine::LayerColor::create(kCursor, 2 * grid::kBubbleRadius, 2 * grid::kBubbleRadius);
    boardOverlay_->addChild(cursor_, 10);
    buildPalette();
    buildPanel();
    // First in line and swallowing touches, the editor keeps clicks from reaching the board's own
    // handlers underneath.
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    scheduleUpdate();
    return true;
}

void LevelEditorLayer::onEnter() {
    Layer::onEnter();
    if (!watching_) {
        SDL_AddEventWatch(&LevelEditorLayer::watchEvents, this);
        watching_ = true;
    }
}

void LevelEditorLayer::onExit() {
    if (watching_) {
        SDL_DelEventWatch(&LevelEditorLayer::watchEvents, this);
        watching_ = false;
    }
    // Input still waiting is dropped, so that it does not act on the level when the layer is
    // entered again.
    pending_.clear();
    Layer::onExit();
}

// SDL calls this as events arrive; they are handled in the next frame's update, on the game's
// own schedule, never from inside the event pump.
int LevelEditorLayer::watchEvents(void* self, SDL_Event* event) {
    // The event is copied, since SDL's pointer holds only during this call.
    if (event->type == SDL_KEYDOWN || event->type == SDL_MOUSEWHEEL)
        static_cast<LevelEditorLayer*>(self)->pending_.push_back(*event);
    return 0;
}

void LevelEditorLayer::update(float dt) {
    (void)dt;
    std::vector<SDL_Event> events;
    // Swapping gives the loop a list of its own: events that arrive meanwhile wait for the next
    // frame, and an onExit that clears pending_ cannot disturb it.
    events.swap(pending_);
    for (const SDL_Event& event : events)
        handleEvent(event);
    // The flag gathers all edits since the last frame into one rebuild, which is costly because it
    // writes a file and creates a board.
    if (dirty_)
        rebuildBoard();
    session_->measurement().poll();
    // The panel's text changes only when the number of finished runs does, not every frame.
    if (session_->measurement().done() != measuredShown_)
        refreshMeasurement();
}

void LevelEditorLayer::handleEvent(const SDL_Event& event) {
    // A turn away from the user has a positive wheel.y in SDL. It is negated because moving
    // towards the top rows means a smaller shift.
    if (event.type == SDL_MOUSEWHEEL)
        scrollBy(static_cast<float>(-event.wheel.y) * kScrollStep);
    else if (event.type == SDL_KEYDOWN)
        handleKey(event.key.keysym.sym, event.key.keysym.mod);
}

void LevelEditorLayer::handleKey(SDL_Keycode key, Uint16 modifiers) {
    const bool ctrl = (modifiers & KMOD_CTRL) != 0;
    const bool shift = (modifiers & KMOD_SHIFT) != 0;
    LevelEditor& editor = session_->editor();
    std::string message;
    if (ctrl && (key == SDLK_z || key == SDLK_y)) {
        // Ctrl+Y redoes, and so does Ctrl+Shift+Z.
        const bool redo = key == SDLK_y || shift;
        say((redo ? editor.redo() : editor.undo()) ? (redo ? "redone" : "undone")
                                                    : (redo ? "nothing to redo" : "nothing to undo"));
        dirty_ = true;
        return;
    }
    if (ctrl && key == SDLK_s) {
        session_->save(message);
        say(message);
        // The level is the same, but the rebuild also refreshes the title, which loses its
        // "(changed)" mark.
        dirty_ = true;
        return;
    }
    switch (key) {
    case SDLK_ESCAPE:
        leave();
        return;
    case SDLK_F5:
        playTest();
        return;
    case SDLK_F6:
        session_->measure(shift ? 20 : 5, message);
        say(message);
        // A count that never occurs, so the next update redraws the lines even when no run has
        // finished yet.
        measuredShown_ = -1;
        return;
    case SDLK_t:
        if (session_->takeSuggestedStars()) {
            say("took the suggested star thresholds");
            dirty_ = true;
        } else {
            say("no suggested thresholds yet: measure first (F6)");
        }
        break;
    case SDLK_LEFT:
    case SDLK_RIGHT:
        session_->cursorCol = std::clamp(session_->cursorCol + (key == SDLK_LEFT ? -1 : 1), 0,
                                         grid::colsInRow(session_->cursorRow) - 1);
        break;
    case SDLK_UP:
    case SDLK_DOWN:
        session_->cursorRow = std::clamp(session_->cursorRow + (key == SDLK_UP ? -1 : 1), 0, grid::kRows - 1);
        // Rows can differ in length, so the column is pulled back to the new row's last cell: from
        // column 10 into a row of ten cells it becomes 9.
        session_->cursorCol = std::min(session_->cursorCol, grid::colsInRow(session_->cursorRow) - 1);
        break;
    case SDLK_SPACE:
    case SDLK_RETURN:
        paintAt(session_->cursorRow, session_->cursorCol);
        break;
    case SDLK_DELETE:
        // Erases without changing the chosen brush.
        if (editor.paint(EditorBrush::eraser(), session_->cursorRow, session_->cursorCol))
            dirty_ = true;
        break;
    case SDLK_LEFTBRACKET:
    case SDLK_RIGHTBRACKET:
        session_->chooseBrush(session_->brushIndex() + (key == SDLK_LEFTBRACKET ? -1 : 1));
        break;
    case SDLK_TAB:
        session_->chooseField(session_->fieldIndex() + (shift ? -1 : 1));
        break;
    case SDLK_PLUS:
    // On many keyboards plus is the shifted equals key, and SDL reports the key without Shift.
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
        if (session_->stepField(key == SDLK_MINUS || key == SDLK_KP_MINUS ? -1 : 1, shift))
            dirty_ = true;
        break;
    case SDLK_PAGEUP:
    case SDLK_PAGEDOWN:
        scrollBy((key == SDLK_PAGEUP ? -1 : 1) * kRowStep * 8);
        // Returns instead of breaking: the cursor check below would scroll straight back to the
        // cursor's row.
        return;
    default:
        return;
    }
    // Keep the cursor in view.
    const float visibleHeight = engine::Director::getInstance()->getVisibleSize().height;
    // The cursor's row is kept 200 units away from the top and bottom. With a height of 1280, a
    // depth of 1200 and no shift, 1200 is more than 1080, so the view moves by 120.
    const float cursorDepth = (session_->cursorRow + 1) * kRowStep + grid::kBubbleRadius;
    if (cursorDepth - session_->viewShift > visibleHeight - 200)
        scrollBy(cursorDepth - session_->viewShift - (visibleHeight - 200));
    else if (cursorDepth - session_->viewShift < 200)
        scrollBy(cursorDepth - session_->viewShift - 200);
    refreshPanel();
}

float LevelEditorLayer::maxViewShift() const {
    const float visibleHeight = engine::Director::getInstance()->getVisibleSize().height;
    // The range reaches past the last used row, so that new rows can be added, and past the
    // cursor: a last row of 10 and a cursor on row 20 give max(14, 22) = 22.
    const int rows = std::max(session_->editor().level().lastRow() + 4, session_->cursorRow + 2);
    // Taking off only 0.6 of the height lets the lowest rows be lifted well clear of the bottom
    // edge. A short level gives 0 and cannot be scrolled.
    return std::max(0.0f, rows * kRowStep + static_cast<float>(2 * grid::kBubbleRadius) - visibleHeight * 0.6f);
}

void LevelEditorLayer::scrollBy(float designUnits) {
    // The limit depends on the level and the cursor and can shrink between calls, so the sum is
    // clamped anew each time.
    session_->viewShift = std::clamp(session_->viewShift + designUnits, 0.0f, maxViewShift());
    if (board_)
        board_->setPositionY(session_->viewShift);
    // The overlay copies the board's position, so marks placed with the board's own cell
    // coordinates lie exactly over their cells.
    boardOverlay_->setPosition(board_ ? board_->getPosition() : engine::Vec2(0, session_->viewShift));
}

// Replaces the board instead of patching it. After a failure board_ stays null, and cellAt,
// placeCursor and refreshMarkers all check for that.
void LevelEditorLayer::rebuildBoard() {
    dirty_ = false;
    std::string message;
    if (board_) {
        board_->removeFromParent();
        board_ = nullptr;
    }
    // Comes before the board is created, because the board loads the level by its number and has
    // to find this copy.
    if (!session_->writeWorkingFile(message)) {
        say(message);
    } else {
        auto world = std::make_unique<b2World>(b2Vec2(0.0f, -15.0f));
        board_ = ExhibitionMapLayer::create(session_->levelNumber(), boardHolder_, std::move(world));
        if (board_) {
            // Shown, never played: the board's step, which the HUD would run, never runs here.
            LevelPreview::holdStill(board_);
            boardHolder_->addChild(board_);
        } else {
            say("the board cannot be built");
        }
    }
    // The markers below show the findings, so linting comes first. It also runs without a board,
    // which is when its findings explain most.
    session_->lint();
    // A shift of zero still puts the new board and the overlay at the view kept in the session.
    scrollBy(0);
    refreshMarkers();
    refreshPanel();
}

bool LevelEditorLayer::cellAt(const engine::Vec2& world, int& row, int& col) const {
    if (!board_)
        return false;
    const engine::Vec2 at = board_->convertToNodeSpace(world);
    // A point farther than 1.2 radii from every centre belongs to no cell. Among three touching
    // bubbles the middle of the gap is about 1.155 radii from each centre, so clicks in the gaps
    // still find a cell.
    float best = static_cast<float>(grid::kBubbleRadius * 1.2);
    bool found = false;
    for (int r = 0; r < grid::kRows; ++r) {
        const engine::Vec2 first = board_->getPosByRowAndCol(r, 0);
        // A row whose height alone is farther away than the best distance so far cannot hold a
        // nearer cell.
        if (std::fabs(first.y - at.y) > best)
            continue;
        for (int c = 0; c < grid::colsInRow(r); ++c) {
            const engine::Vec2 centre = board_->getPosByRowAndCol(r, c);
            const float distance = std::hypot(centre.x - at.x, centre.y - at.y);
            if (distance < best) {
                best = distance;
                row = r;
                col = c;
                found = true;
            }
        }
    }
    return found;
}

void LevelEditorLayer::paintAt(int row, int col) {
    // The keyboard cursor follows the mouse, so arrows and Space carry on from the last painted
    // cell.
    session_->cursorRow = row;
    session_->cursorCol = col;
    if (session_->editor().paint(session_->brush(), row, col))
        dirty_ = true;
    refreshPanel();
}

bool LevelEditorLayer::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    (void)event;
    const engine::Vec2 at = touch->getLocation();
    // The side panels are tested before the board, because cells may lie under them. Every path
    // returns true, so that no click falls through to the board's handlers.
    const int entry = paletteEntryAt(at);
    if (entry >= 0) {
        session_->chooseBrush(entry);
        refreshPanel();
        return true;
    }
    const int line = fieldLineAt(at);
    if (line >= 0) {
        // The left half of a setting's line steps it down, the right half up.
        const bool up = at.x > fieldLines_[line]->getPositionX() + 200;
        // Chosen first, because stepField acts on the chosen field.
        session_->chooseField(line);
        if (session_->stepField(up ? 1 : -1, false))
            dirty_ = true;
        refreshPanel();
        return true;
    }
    if (!measureLines_.empty() && std::fabs(measureLines_[4]->getPositionY() - at.y) <= 15 &&
        at.x > measureLines_[4]->getPositionX() - 20) {
        handleKey(SDLK_t, 0);
        return true;
    }
    int row = 0, col = 0;
    if (cellAt(at, row, col)) {
        painting_ = true;
        // Opened before the first cell is painted; otherwise that cell would become an undo step
        // of its own.
        session_->editor().beginStroke();
        lastRow_ = row;
        lastCol_ = col;
        paintAt(row, col);
    } else {
        say("outside the grid");
    }
    return true;
}

void LevelEditorLayer::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    (void)event;
    int row = 0, col = 0;
    // A touch that began on a panel or outside the grid never paints, even when it is dragged onto
    // the board. Moves within one cell are ignored.
    if (!painting_ || !cellAt(touch->getLocation(), row, col) || (row == lastRow_ && col == lastCol_))
        return;
    lastRow_ = row;
    lastCol_ = col;
    paintAt(row, col);
}

void LevelEditorLayer::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    (void)touch;
    (void)event;
    // Closes only a stroke that was opened; this is where the whole drag becomes one undo step.
    if (painting_)
        session_->editor().endStroke();
    painting_ = false;
}

// --- palette and panel ---

void LevelEditorLayer::buildPalette() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    auto* backdrop = engine::LayerColor::create(kSideBackdrop, sideWidth_, visible.height);
    backdrop->setPosition(origin);
    addChild(backdrop, 8);
    const auto& palette = session_->palette();
    // Rows shrink so that all brushes fit: at height 1080 with 20 brushes, (1080 - 140) / 20 = 47.
    // The eraser is always there, so the size is never zero.
    const float rowHeight = std::min(50.0f, (visible.height - 140) / static_cast<float>(palette.size()));
    paletteMark_ = engine::LayerColor::create(kMark, sideWidth_, rowHeight);
    addChild(paletteMark_, 9);
    auto* heading = makeLabel("Brushes", 30, true);
    heading->setPosition(origin.x + 20, origin.y + visible.height - 40);
    addChild(heading, 10);
    for (size_t i = 0; i < palette.size(); ++i) {
        engine::Node* row = engine::Node::create();
        row->setPosition(origin.x, origin.y + visible.height - 100 - rowHeight * static_cast<float>(i));
        if (!palette[i].armature.empty()) {
            engine::Armature* picture = engine::Armature::create(palette[i].armature);
            picture->getAnimation()->play(palette[i].armature + "_Static");
            // Gems span several cells: shown smaller, so that each row keeps to its own line.
            const float fit = palette[i].brush.kind == EditorBrush::kGem ? 0.2f : 0.6f;
            // Low rows shrink the pictures too: at a row height of 28 the limit is 28 / 70 = 0.4,
            // so bubbles drop from 0.6 to 0.4 while gems stay at 0.2.
            picture->setScale(std::min(fit, rowHeight / 70));
            picture->setPosition(40, 0);
            row->addChild(picture);
        }
        engine::LabelTTF* name = makeLabel(palette[i].brush.label(), 24);
        name->setPosition(80, 0);
        row->addChild(name);
        addChild(row, 10);
        // Kept in palette order, so that an index here is also the session's brush index.
        paletteRows_.push_back(row);
    }
}

// `count` empty lines of text, the first at `y`, each `step` below the last; `y` ends below them.
std::vector<engine::LabelTTF*> LevelEditorLayer::addLines(size_t count, float size, float x, float& y, float step) {
    std::vector<engine::LabelTTF*> lines;
    for (size_t i = 0; i < count; ++i) {
        engine::LabelTTF* line = makeLabel("", size);
        line->setPosition(x, y);
        addChild(line, 10);
        lines.push_back(line);
        y -= step;
    }
    return lines;
}

void LevelEditorLayer::buildPanel() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const float left = origin.x + visible.width - sideWidth_;
    auto* backdrop = engine::LayerColor::create(kSideBackdrop, sideWidth_, visible.height);
    backdrop->setPosition(left, origin.y);
    addChild(backdrop, 8);
    float y = origin.y + visible.height - 40;
    title_ = makeLabel("", 30, true);
    title_->setPosition(left + 20, y);
    addChild(title_, 10);
    y -= 56;
    fieldMark_ = engine::LayerColor::create(kMark, sideWidth_, 36);
    addChild(fieldMark_, 9);
    // One line for each field, in the same order: refreshPanel and fieldLineAt use the line's
    // index as the field's index. The call also moves y below the lines.
    fieldLines_ = addLines(session_->fields().size(), 24, left + 20, y, 36);
    y -= 20;
    status_ = addLines(1, 22, left + 20, y, 44).front();
    y -= 10;
    // A finding can take two lines: each wraps within the panel.
    y -= 12;
    findingLines_ = addLines(3, 19, left + 20, y, 48);
    for (engine::LabelTTF* line : findingLines_) {
        line->setDimensions(engine::Size(sideWidth_ - 40, 0));
        line->setHorizontalAlignment(engine::TextAlignment::Left);
    }
    y -= 10;
    // The lines have fixed places in refreshMeasurement: 0 is the progress, 1 to 3 are the skills
    // and 4 is the suggestion.
    measureLines_ = addLines(5, 20, left + 20, y, 28);
    // Laid out from the bottom edge upwards: with seven lines the first stands at 30 + 28 * 7 =
    // 226 and the last at 226 - 28 * 6 = 58. Another line moves the block up.
    y = origin.y + 30 + 28 * (sizeof kHelp / sizeof kHelp[0]);
    for (const char* help : kHelp) {
        engine::LabelTTF* line = makeLabel(help, 19);
        line->setColor(kDimText);
        line->setPosition(left + 20, y);
        addChild(line, 10);
        y -= 28;
    }
}

void LevelEditorLayer::refreshPanel() {
    const LevelSource& level = session_->editor().level();
    title_->setString("Level " + std::to_string(session_->levelNumber()) +
                      (session_->editor().isModified() ? "  (changed)" : ""));
    const auto& fields = session_->fields();
    for (size_t i = 0; i < fields.size(); ++i)
        fieldLines_[i]->setString(fields[i].name + ":  " + fields[i].text(level));
    const engine::LabelTTF* chosenLine = fieldLines_[session_->fieldIndex()];
    // The bar is placed by its lower left corner and the label by its middle, hence 18 down, half
    // the bar's height of 36, and 20 left to the panel's edge.
    fieldMark_->setPosition(chosenLine->getPositionX() - 20, chosenLine->getPositionY() - 18);
    const engine::Node* chosenBrush = paletteRows_[session_->brushIndex()];
    const float rowHeight = paletteMark_->getContentSize().height;
    paletteMark_->setPosition(chosenBrush->getPositionX(), chosenBrush->getPositionY() - rowHeight / 2);
    placeCursor();
}

void LevelEditorLayer::say(const std::string& message) {
    if (status_)
        status_->setString(message);
    engine::log("editor: %s", message.c_str());
}

void LevelEditorLayer::placeCursor() {
    if (!board_)
        return;
    const float half = static_cast<float>(grid::kBubbleRadius);
    // A colour layer is placed by its lower left corner, so one radius each way centres it on the
    // cell.
    cursor_->setPosition(board_->getPosByRowAndCol(session_->cursorRow, session_->cursorCol) - engine::Vec2(half, half));
}

// Each finding that names a cell is marked there with its number; the panel lists the first few.
void LevelEditorLayer::refreshMarkers() {
    // Runs over a copy of the children, since removing a marker changes the overlay's own list.
    // The cursor is the one child that stays.
    for (engine::Node* marker : std::vector<engine::Node*>(boardOverlay_->getChildren().begin(),
                                                           boardOverlay_->getChildren().end()))
        if (marker != cursor_)
            marker->removeFromParent();
    markedCells_.clear();
    const auto& findings = session_->findings();
    for (size_t i = 0; i < findingLines_.size(); ++i) {
        if (i < findings.size()) {
            const LevelFinding& f = findings[i];
            // Numbered from 1, as are the marks on the board, so a line can be matched to its
            // cell.
            findingLines_[i]->setString(std::to_string(i + 1) + ". " + f.field + ": " + f.message);
            findingLines_[i]->setColor(f.error ? kErrorText : kWarningText);
        } else {
            findingLines_[i]->setString(i == 0 ? "no linter findings" : " ");
            findingLines_[i]->setColor(kDimText);
        }
    }
    // The text lines are already set by now, so a level that gives no board still shows why.
    if (!board_)
        return;
    // Lower pieces lie under the bubbles, where the game hides them: a small star shows each one.
    for (const auto& [cell, key] : session_->editor().level().pieces) {
        engine::LabelTTF* piece = engine::LabelTTF::create("*", kBoldFont, 30);
        piece->setColor(kPieceText);
        piece->setPosition(board_->getPosByRowAndCol(cell.first, cell.second) + engine::Vec2(18, -18));
        boardOverlay_->addChild(piece, 4);
    }
    for (size_t i = 0; i < findings.size(); ++i) {
        int row = 0, col = 0;
        // The cell numbers come from message text, so they are checked against the grid before the
        // board is asked for a position.
        if (!EditorSession::findingCell(findings[i], row, col) || !IsValidPos(row, col))
            continue;
        const float size = static_cast<float>(2 * grid::kBubbleRadius);
        auto* mark = engine::LayerColor::create(findings[i].error ? kErrorMark : kWarningMark, size, size);
        mark->setPosition(board_->getPosByRowAndCol(row, col) - engine::Vec2(size / 2, size / 2));
        boardOverlay_->addChild(mark, 5);
        engine::LabelTTF* number = engine::LabelTTF::create(std::to_string(i + 1), kBoldFont, 26);
        number->setPosition(board_->getPosByRowAndCol(row, col));
        boardOverlay_->addChild(number, 6);
        markedCells_.emplace_back(row, col);
    }
}

int LevelEditorLayer::paletteEntryAt(const engine::Vec2& world) const {
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    if (world.x > origin.x + sideWidth_)
        return -1;
    // The bar has the rows' height, so half of it on either side of a row's centre covers the list
    // without gaps.
    const float rowHeight = paletteMark_->getContentSize().height;
    for (size_t i = 0; i < paletteRows_.size(); ++i)
        if (std::fabs(paletteRows_[i]->getPositionY() - world.y) <= rowHeight / 2)
            return static_cast<int>(i);
    return -1;
}

int LevelEditorLayer::fieldLineAt(const engine::Vec2& world) const {
    // The lines start 20 units inside the panel, so this is the panel's left edge.
    if (fieldLines_.empty() || world.x < fieldLines_[0]->getPositionX() - 20)
        return -1;
    // Lines are 36 apart, so 18 either way leaves no gap; a click exactly between two takes the
    // upper one.
    for (size_t i = 0; i < fieldLines_.size(); ++i)
        if (std::fabs(fieldLines_[i]->getPositionY() - world.y) <= 18)
            return static_cast<int>(i);
    return -1;
}

// The measurement so far: one line per skill, then the suggested thresholds.
void LevelEditorLayer::refreshMeasurement() {
    BotMeasure& measure = session_->measurement();
    // Noted before anything else, so that update does not call this again until another run has
    // finished.
    measuredShown_ = measure.done();
    if (measure.total() == 0) {
        measureLines_[0]->setString("not measured (F6)");
        measureLines_[0]->setColor(kDimText);
        return;
    }
    if (!measure.isRunning())
        status_->setString("measured: " + std::to_string(measure.done()) + " bot runs");
    measureLines_[0]->setString("bot: " + std::to_string(measure.done()) + " of " + std::to_string(measure.total()) +
                                " runs" + (measure.isRunning() ? "..." : ""));
    measureLines_[0]->setColor(kText);
    const auto summary = BotMeasure::summarise(measure.runs());
    for (int s = 0; s < 3; ++s) {
        const char* skill = BotMeasure::kSkills[s];
        auto found = summary.find(skill);
        std::string text = std::string(skill) + ": ";
        if (found == summary.end()) {
            text += "-";
        } else {
            const auto& stats = found->second;
            const auto& st = stats.starsOnWins;
            // Adding 0.5 rounds the rate to the nearest whole number: 66.7 becomes 67. The counts
            // are indexed by the number of stars, so entry 0 is not shown.
            text += std::to_string(static_cast<int>(stats.winRate() + 0.5)) + " % won, stars 1/2/3: " +
                    std::to_string(st[1]) + "/" + std::to_string(st[2]) + "/" + std::to_string(st[3]);
        }
        measureLines_[1 + s]->setString(text);
        measureLines_[1 + s]->setColor(kText);
    }
    std::array<int, 3> stars{};
    // The suggestion comes from the runs finished so far and can still move while others are
    // running.
    if (BotMeasure::suggestStars(summary, stars))
        measureLines_[4]->setString("suggested stars " + std::to_string(stars[0]) + " " + std::to_string(stars[1]) +
                                    " " + std::to_string(stars[2]) + "  (T)");
    else
        measureLines_[4]->setString(measure.isRunning() ? " " : "no win yet: no suggestion");
    measureLines_[4]->setColor(kWarningText);
}

// Escape leaves the editor; with unsaved changes the first press only says so.
void LevelEditorLayer::leave() {
    const unsigned now = engine::Director::getInstance()->getTotalFrames();
    // Zero means that no warning was given yet. After a warning at frame 1000, Escape at frame
    // 1150 leaves, since 150 is below 180, while at frame 1200 it warns again.
    const bool warnedJustNow = leaveWarnedAt_ > 0 && now - leaveWarnedAt_ < kLeaveConfirmFrames;
    if (session_->editor().isModified() && !warnedJustNow) {
        leaveWarnedAt_ = now;
        say("unsaved changes: Ctrl+S saves them, Escape again leaves without saving");
        return;
    }
    // Changes dropped here are not lost at once: EditorLauncher::close still writes them beside
    // the source.
    engine::Director::getInstance()->end();
}

// --- play-test ---

namespace {

// The game's loading screen runs, on its way to a level or to the level map.
bool loadingShown() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running)
        return false;
    // Looks only at the scene's direct children.
    for (engine::Node* child : running->getChildren()) {
        if (dynamic_cast<BumperQiuActing*>(child))
            return true;
    }
    return false;
}

}  // namespace

// Plays the level as it stands through the game's own loading screen and level; when the level
// has ended (or was left through the pause dialog), the editor comes back as it was.
void LevelEditorLayer::playTest() {
    std::string message;
    if (!session_->writeWorkingFile(message)) {
        say("cannot play: " + message);
        return;
    }
    // The callback captures the session and not this layer, because the layer goes with its scene
    // while the session lives on.
    EditorSession* session = session_;
    DeveloperScreens::openLevel(session->levelNumber());
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    // Held through shared pointers, so that the values last from frame to frame and any copy of
    // the callback sees the same ones.
    auto seenLevel = std::make_shared<bool>(false);
    auto endedFor = std::make_shared<float>(0.0f);
    scheduler->schedule(
        [scheduler, session, seenLevel, endedFor](float dt) {
            const LevelRunResult result = LevelRunReport::ofRunningLevel();
            if (result.inLevel)
                *seenLevel = true;
            // Adds up the time the level has stood ended, so that its result stays on screen for
            // 2.5 seconds before the editor returns.
            if (result.inLevel && result.ended)
                *endedFor += dt;
            // A loading screen after the level starts it again (F5, the pause dialog's replay)
            // or leads away from it: only the screen after it tells.
            const bool left = *seenLevel && !result.inLevel && !loadingShown();
            // Two ways lead back: the level was seen and has been left, or it has stood ended long
            // enough. Before the level first appears neither holds, so the check waits through
            // loading.
            if (!left && *endedFor < 2.5f)
                return;
            // Needs the same key and target as the schedule call. If it went on running, the
            // callback would replace the scene again every frame.
            scheduler->unschedule(kPlayTestKey, &g_playTestTarget);
            if (engine::Scene* editor = LevelEditorLayer::scene(session))
                engine::Director::getInstance()->replaceScene(editor);
        },
        &g_playTestTarget, kPlayTestKey, 0, engine::Scheduler::kRepeatForever, 0, false);
}
