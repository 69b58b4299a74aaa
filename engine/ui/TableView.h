#pragma once

#include <map>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/scene/Layer.h"

namespace engine {

class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;

// Where index 0 sits: at the top of the content (a list read downwards) or at the bottom.
enum class TableViewFillOrder { TopDown, BottomUp };

// A vertical list of rows in a view of fixed size, dragged with the finger.
//
// The rows lie in a container node whose position relative to the view is the content offset
// (y up). With content of height H in a view of height V, offsets from minContainerOffset()
// (V - H: the top of the content at the top of the view) to maxContainerOffset() (0: the bottom
// of the content at the bottom of the view) keep the view filled. setContentOffset places the
// content exactly, also outside that range (a screen may rest it half a row past an end); a drag
// follows the finger, and once the finger is lifted the list glides on (a little inertia, the same
// for the same frame times) and settles back into the range when it has left it.
//
// Rows are built only when they come into view (tableCellAtIndex) and recycled when they leave
// (dequeueCell hands them back). A cell is placed with its bottom-left corner at its slot.
//
// The view clips its rows: they are drawn only inside it, and what they hold takes no touch
// outside it (menus and widgets ask Node::isPointInsideClips).
//
// The table takes touches inside its view without swallowing them, so buttons in its rows (menus
// of a higher priority number) still see the touch and can tell a tap from a drag.
class TableView : public Layer {
public:
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);
    bool initWithViewSize(const Size& viewSize);
    ~TableView() override;

    void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }
    TableViewDataSource* getDataSource() const { return dataSource_; }
    void setDelegate(TableViewDelegate* delegate) { delegate_ = delegate; }
    TableViewDelegate* getDelegate() const { return delegate_; }
    void setVerticalFillOrder(TableViewFillOrder order);
    TableViewFillOrder getVerticalFillOrder() const { return fillOrder_; }
    void setViewSize(const Size& size);
    const Size& getViewSize() const { return viewSize_; }
    Node* getContainer() const { return container_; }

    // Asks the data source again for the count, the sizes and the visible cells. The first
    // reload shows the start of the content (the top for TopDown); later reloads keep the offset.
    void reloadData();
    TableViewCell* dequeueCell();
    // The cell showing the index, or null when that row is not built.
    TableViewCell* cellAtIndex(unsigned idx) const;
    unsigned getNumberOfCells() const { return static_cast<unsigned>(starts_.size() - 1); }

    // Without animation. Stops any gliding or settling.
    void setContentOffset(const Vec2& offset);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    // Without bouncing, offsets are kept inside [min, max] at all times.
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }
    bool isDragging() const { return dragging_; }
    // Gliding or settling after a drag.
    bool isMoving() const { return velocity_ != 0 || settling_; }

    // Whether a world point lies inside the view.
    bool isPointInView(const Vec2& worldPoint) const;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void onExit() override;
    void update(float dt) override;

    // Finger travel after which a touch drags the list instead of tapping a row.
    static constexpr float kDragThreshold = 8;

protected:
    TableView() = default;

private:
    void measureRows();
    void refreshVisibleCells();
    void recycle(TableViewCell* cell);
    // Bottom of the row's slot in container space.
    float slotBottom(unsigned idx) const;
    float contentHeight() const { return starts_.back(); }
    Vec2 clamped(const Vec2& offset) const;
    // Moves the content and tells the delegate; keeps gliding state.
    void moveContent(const Vec2& offset);
    void startSettling();
    void endTouch(Touch* touch, bool tapAllowed);
    TableViewCell* cellAtWorldPoint(const Vec2& worldPoint) const;

    TableViewDataSource* dataSource_ = nullptr;  // not owned
    TableViewDelegate* delegate_ = nullptr;      // not owned
    TableViewFillOrder fillOrder_ = TableViewFillOrder::TopDown;
    Size viewSize_;
    Node* container_ = nullptr;                 // child
    std::vector<float> starts_ = {0};           // row i spans [starts_[i], starts_[i+1]) from the filled end
    std::map<unsigned, TableViewCell*> cells_;  // built rows, children of the container
    std::vector<RefPtr<TableViewCell>> freeCells_;
    bool reloaded_ = false;
    bool refreshing_ = false;
    bool refreshAgain_ = false;
    bool bounceable_ = true;

    int touchId_ = -1;
    bool dragging_ = false;
    bool movedThisFrame_ = false;
    float lastMove_ = 0;  // vertical finger travel of the last move
    float velocity_ = 0;  // units per second while gliding
    bool settling_ = false;
    float settleFrom_ = 0;
    float settleTo_ = 0;
    float settleTime_ = 0;
};

}  // namespace engine
