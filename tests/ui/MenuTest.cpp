/*
 * Feeds touches to menus and checks which items activate: on press, drag, release and cancel, with
 * parts disabled or hidden, with competing priorities, and inside a scrolling table. Touches go to
 * the dispatcher by hand, each with a finger id and a point on the screen. Item callbacks append a
 * text to a shared list, and comparing that list shows which items fired, how often and in what
 * order.
 */
#include <cmath>
#include <string>
#include <vector>

#include "UiTest.h"
#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"

using namespace engine;

namespace {

// The level buttons' menu: activates only when the finger travelled less than 20 points.
class ShortTravelMenu : public Menu {
public:
    ENGINE_CREATE_FUNC(ShortTravelMenu)

protected:
    // Compares the start with the current point, not the length of the path, so a finger that
    // wanders off and returns counts as short travel. Each axis is tested by itself: (19, 19)
    // passes although its diagonal is about 27, while exactly 20 on one axis fails.
    bool shouldActivate(const Touch* touch, MenuItem*) override {
        Vec2 travel = touch->getLocation() - touch->getStartLocation();
        return std::fabs(travel.x) < 20 && std::fabs(travel.y) < 20;
    }
};

}  // namespace

class MenuTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        writePicture("pics/item.png", 100, 60);
        writePicture("pics/item_on.png", 100, 60);
        scene = runScene();
    }

    // A 100 x 60 item centred at (200, 300) in a menu at the origin.
    MenuItemImage* addItem(Menu* menu, const std::string& name) {
        // The callback outlives this call, so it holds its own copy of name. It reads the tag from
        // the sender when it fires, which is why the tag can be set after creation.
        MenuItemImage* item =
            MenuItemImage::create("pics/item.png", "pics/item_on.png", [this, name](Node* sender) {
                activations.push_back(name + ":" + std::to_string(sender->getTag()));
            });
        item->setPosition(200, 300);
        item->setTag(6001);
        menu->addChild(item);
        return item;
    }

    Scene* scene = nullptr;
    std::vector<std::string> activations;
};

TEST_F(MenuTest, AnItemActivatesWhenTheFingerIsLiftedOnItAndHighlightsMeanwhile) {
    Menu* menu = Menu::create();
    MenuItemImage* item = addItem(menu, "play");
    scene->addChild(menu);
    EXPECT_EQ(menu->getPosition(), Vec2());
    EXPECT_EQ(item->getContentSize(), Size(100, 60));

    // The item covers x 150 to 250 and y 270 to 330, so (400, 300) and (200, 500) lie off it and
    // (240, 320) lies on it.
    touches()->touchBegan(0, Vec2(200, 300));
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    touches()->touchMoved(0, Vec2(400, 300));  // off the item
    EXPECT_FALSE(item->isSelected());
    touches()->touchEnded(0, Vec2(400, 300));
    EXPECT_TRUE(activations.empty());

    touches()->touchBegan(1, Vec2(200, 300));
    touches()->touchMoved(1, Vec2(400, 300));
    touches()->touchMoved(1, Vec2(240, 320));  // back on it
    touches()->touchEnded(1, Vec2(240, 320));
    touches()->touchBegan(2, Vec2(200, 300));
    touches()->touchEnded(2, Vec2(200, 500));  // lifted elsewhere without a last move
    touches()->touchBegan(3, Vec2(200, 300));
    touches()->touchCancelled(3, Vec2(200, 300));
    // Only finger 1 activates the item, having left it and come back. For finger 2 the release
    // point counts although no move reported it, and a cancel over the item activates nothing.
    EXPECT_EQ(activations, (std::vector<std::string>{"play:6001"}));
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(menu->getState(), Menu::State::Waiting);
}

TEST_F(MenuTest, DisabledItemsHiddenMenusAndDisabledMenusTakeNoTouch) {
    Menu* menu = Menu::create();
    MenuItemImage* item = addItem(menu, "play");
    scene->addChild(menu);
    item->setEnabled(false);
    touches()->tap(0, Vec2(200, 300));
    item->setEnabled(true);
    menu->setEnabled(false);
    touches()->tap(0, Vec2(200, 300));
    menu->setEnabled(true);
    // Hiding the scene is enough: the menu itself stays visible but takes no touch below a hidden
    // ancestor.
    scene->setVisible(false);
    touches()->tap(0, Vec2(200, 300));
    scene->setVisible(true);
    // With everything switched back on this tap works, so the single entry in the list comes from
    // here.
    touches()->tap(0, Vec2(200, 300));
    EXPECT_EQ(activations, (std::vector<std::string>{"play:6001"}));
    EXPECT_FALSE(touches()->isTouchActive(0));
}

TEST_F(MenuTest, TheLowerTouchPriorityMenuWinsAndSwallows) {
    Menu* low = Menu::create();
    addItem(low, "box");
    // The names low and high refer to the priority number. Both items lie on the same spot, so one
    // tap could reach either; the menu with -1260 gets it before the one with 20 and keeps it.
    low->setTouchPriority(-1260);
    Menu* high = Menu::create();
    addItem(high, "level");
    high->setTouchPriority(20);
    scene->addChild(high);
    scene->addChild(low);
    touches()->tap(0, Vec2(200, 300));
    EXPECT_EQ(activations, (std::vector<std::string>{"box:6001"}));
}

TEST_F(MenuTest, ASubclassCanRequireAShortTravel) {
    struct Case {
        Vec2 release;
        bool activates;
    };
    // All four release points are still on the item, so the travel alone decides: 19 passes, 20
    // and 25 do not, and -19 on both axes passes.
    const Case cases[] = {
        {Vec2(219, 300), true}, {Vec2(220, 300), false}, {Vec2(200, 325), false}, {Vec2(181, 281), true}};
    ShortTravelMenu* menu = ShortTravelMenu::create();
    addItem(menu, "level");
    scene->addChild(menu);
    for (const Case& c : cases) {
        activations.clear();
        touches()->touchBegan(0, Vec2(200, 300));
        touches()->touchMoved(0, c.release);
        touches()->touchEnded(0, c.release);
        EXPECT_EQ(activations.size(), c.activates ? 1u : 0u) << c.release.x << "," << c.release.y;
    }
}

TEST_F(MenuTest, AMissingPictureLeavesAnEmptyItem) {
    MenuItemImage* item = MenuItemImage::create("pics/gone.png", "pics/gone.png", [](Node*) {});
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), Size());
    // Both states name the same picture, yet its absence is logged once.
    EXPECT_EQ(logCount("pics/gone.png"), 1);
}

namespace {
// Level rows, each with one button in a short-travel menu of priority 20.
struct LevelRows : TableViewDataSource {
    // Borrowed from the test. The row callbacks reach it through this source, so both must exist
    // for as long as a button can be tapped.
    std::vector<std::string>* activations = nullptr;
    unsigned numberOfCellsInTableView(TableView*) override { return 20; }
    Size tableCellSizeForIndex(TableView*, unsigned) override { return Size(720, 155); }
    TableViewCell* tableCellAtIndex(TableView*, unsigned idx) override {
        TableViewCell* cell = TableViewCell::create();
        cell->setContentSize(Size(720, 155));
        auto* normal = Sprite::create("pics/item.png");
        auto* item = MenuItemSprite::create(normal, Sprite::create("pics/item_on.png"), [this](Node* sender) {
            activations->push_back("level " + std::to_string(sender->getTag() - 6000));
        });
        // Tags start at 6001 for row 0 and the callback subtracts 6000, so row 0 reports "level
        // 1".
        item->setTag(static_cast<int>(idx) + 6001);
        item->setPosition(360, 77);
        ShortTravelMenu* menu = ShortTravelMenu::create();
        menu->setTouchPriority(20);
        menu->addChild(item);
        cell->addChild(menu);
        return cell;
    }
};
}  // namespace

TEST_F(MenuTest, DraggingTheListAcrossALevelButtonDoesNotStartTheLevel) {
    LevelRows rows;
    rows.activations = &activations;
    TableView* table = TableView::create(&rows, Size(720, 930));
    table->setPosition(0, 175);
    scene->addChild(table);
    table->reloadData();
    // Row 0 fills the view's top 155 points; its button is at the row's middle.
    Vec2 button(360, 175 + 930 - 155 + 77);
    // The finger starts at y 1027, the middle of row 0's button, and rises 60 points in six moves.
    // The list scrolls along with it, so the button can still be under the finger at the release;
    // the menu's limit of 20 points rules out an activation even then.
    touches()->touchBegan(0, button);
    for (int i = 1; i <= 6; ++i) {
        touches()->touchMoved(0, button + Vec2(0, 10.0f * i));
        step(1);
    }
    touches()->touchEnded(0, button + Vec2(0, 60));
    step(60);
    EXPECT_TRUE(activations.empty());
    // The list has left its starting offset, so the drag did scroll it and was not merely ignored.
    EXPECT_NE(table->getContentOffset(), table->minContainerOffset());

    // Puts row 0 back under the point used above, which the scrolling had moved away.
    table->setContentOffset(table->minContainerOffset());
    touches()->tap(1, button);
    EXPECT_EQ(activations, (std::vector<std::string>{"level 1"}));

    // Half a row further, row 0's button straddles the view's top edge (y 1105): only its part
    // inside the view takes taps, the part that sticks out over the screen above does not.
    activations.clear();
    table->setContentOffset(table->minContainerOffset() + Vec2(0, 77.5f));
    // The shift of 77.5 moves the button's middle from y 1027 to 1104.5, so it reaches from 1074.5
    // to 1134.5. Both taps, at 1115 and at 1095, hit that range, and only the view's edge tells
    // them apart.
    touches()->tap(2, Vec2(360, 1105 + 10));
    EXPECT_TRUE(activations.empty());
    touches()->tap(3, Vec2(360, 1105 - 10));
    EXPECT_EQ(activations, (std::vector<std::string>{"level 1"}));
}
