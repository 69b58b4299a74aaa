/*
 * Shows a column of rows by building cells just for the part of the container that the view
 * covers. reloadData turns the data source's row heights into running sums in starts_, and slot
 * positions, the visible range and hit tests are read from those sums. Drags, glides, settling and
 * setContentOffset all go through moveContent, which shifts the container, refreshes the cells and
 * then tells the delegate. A lifted finger leaves a velocity behind, which update spends frame by
 * frame before it hands over to settling. No row appears until reloadData has run once.
 */
#include "engine/ui/TableView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Touch.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

namespace engine {

namespace {
// Recycled cells kept for reuse; more would only hold memory for screens that never reuse.
constexpr size_t kMaxFreeCells = 8;
// Gliding speed kept per 1/60 s, and the speed under which gliding stops.
constexpr float kDecelerationPerFrame = 0.95f;
constexpr float kMinGlideSpeed = 30;
constexpr float kFramesPerSecond = 60;
// Seconds the eased return into the offset range takes.
constexpr float kSettleDuration = 0.2f;
}  // namespace

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize) {
    auto* table = new TableView();
    if (!table->initWithViewSize(viewSize)) {
        delete table;
        return nullptr;
    }
    table->autorelease();
    // Setting the source asks it for nothing: the table stays empty until the caller runs
    // reloadData, so a delegate or fill order can still be set first.
    table->setDataSource(dataSource);
    return table;
}

bool TableView::initWithViewSize(const Size& viewSize) {
    if (!Layer::init())
        return false;
    // The container must exist before setViewSize, which sizes it and reads its position.
    container_ = Node::create();
    addChild(container_);
    setViewSize(viewSize);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    scheduleUpdate();
    return true;
}

TableView::~TableView() = default;

void TableView::setViewSize(const Size& size) {
    viewSize_ = size;
    setContentSize(size);
    // Rows end at the edges of the view, also while they scroll past them.
    setClipRect(Rect(0, 0, size.width, size.height));
    container_->setContentSize(Size(size.width, contentHeight()));
    // A larger view may uncover rows and a smaller one may release some. During init starts_ is
    // just {0}, so this builds nothing.
    refreshVisibleCells();
}

void TableView::setVerticalFillOrder(TableViewFillOrder order) {
    if (fillOrder_ == order)
        return;
    fillOrder_ = order;
    // Before the first reload there are no slots to move, and that reload reads the new order
    // anyway.
    if (reloaded_)
        reloadData();
}

// Fills starts_ with count + 1 running sums. Heights 40, 60 and 50 give 0, 40, 100, 150: row 1
// spans 40 to 100 and the last entry is the content height. The leading 0 is there even without a
// data source, since contentHeight and getNumberOfCells need at least one entry.
void TableView::measureRows() {
    starts_.assign(1, 0);
    if (!dataSource_)
        return;
    unsigned count = dataSource_->numberOfCellsInTableView(this);
    starts_.reserve(count + 1);
    for (unsigned i = 0; i < count; ++i) {
        float height = dataSource_->tableCellSizeForIndex(this, i).height;
        // Written as a negated test so that NaN is caught along with negative heights; either
        // would break the ascending order that the binary searches in refreshVisibleCells rely on.
        if (!(height >= 0)) {
            log("TableView: row %u has height %g; taken as 0", i, static_cast<double>(height));
            height = 0;
        }
        starts_.push_back(starts_.back() + height);
    }
}

void TableView::reloadData() {
    velocity_ = 0;
    settling_ = false;
    std::vector<TableViewCell*> built;
    for (auto& entry : cells_)
        built.push_back(entry.second);
    // The cells go to the free list before the rows are asked for again, so the data source can
    // reuse them through dequeueCell.
    for (TableViewCell* cell : built)
        recycle(cell);
    cells_.clear();
    measureRows();
    container_->setContentSize(Size(viewSize_.width, contentHeight()));
    if (!reloaded_) {
        reloaded_ = true;
        // The first reload alone chooses a position. With content 500 high in a view of 250,
        // TopDown starts at y = -250, which puts the top of row 0 at the top of the view; BottomUp
        // starts at 0.
        container_->setPosition(fillOrder_ == TableViewFillOrder::TopDown ? minContainerOffset() : Vec2());
    }
    refreshVisibleCells();
}

float TableView::slotBottom(unsigned idx) const {
    if (fillOrder_ == TableViewFillOrder::BottomUp)
        return starts_[idx];
    // TopDown sums run down from the top while container y runs up. With content 500 high, a row
    // spanning 0 to 100 has its bottom at 500 - 100 = 400.
    return contentHeight() - starts_[idx + 1];
}

TableViewCell* TableView::cellAtIndex(unsigned idx) const {
    auto found = cells_.find(idx);
    return found == cells_.end() ? nullptr : found->second;
}

TableViewCell* TableView::dequeueCell() {
    if (freeCells_.empty())
        return nullptr;
    TableViewCell* cell = freeCells_.back().get();
    // Taken before pop_back, which drops the free list's own reference and could otherwise destroy
    // the cell.
    cell->retain();
    cell->autorelease();  // the caller owns it for this frame, as with a new cell
    freeCells_.pop_back();
    return cell;
}

void TableView::recycle(TableViewCell* cell) {
    // Holds the cell while it leaves the container, whose reference may be the last. When the free
    // list is full, the cell can go as this reference ends.
    RefPtr<TableViewCell> keep(cell);
    cell->removeFromParentAndCleanup(true);
    cell->reset();
    if (freeCells_.size() < kMaxFreeCells)
        freeCells_.push_back(keep);
}

// Brings cells_ in line with the current offset: works out the range of rows to keep, recycles
// built rows outside it, then asks the data source for the missing ones. A nested call just
// requests another pass, so two passes never change cells_ at once.
void TableView::refreshVisibleCells() {
    if (refreshing_) {
        refreshAgain_ = true;  // the data source moved the list while we asked it for a row
        return;
    }
    refreshing_ = true;
    do {
        refreshAgain_ = false;
        unsigned count = getNumberOfCells();
        // The view's vertical span, measured from the end the rows are filled from.
        float viewBottom = -container_->getPositionY();
        float viewTop = viewBottom + viewSize_.height;
        float lo = viewBottom, hi = viewTop;
        if (fillOrder_ == TableViewFillOrder::TopDown) {
            lo = contentHeight() - viewTop;
            hi = contentHeight() - viewBottom;
        }
        // Rows that overlap (lo, hi) by more than an edge.
        unsigned first = static_cast<unsigned>(std::upper_bound(starts_.begin() + 1, starts_.end(), lo) -
                                               (starts_.begin() + 1));
        unsigned end =
            static_cast<unsigned>(std::lower_bound(starts_.begin(), starts_.end() - 1, hi) - starts_.begin());
        // One more row on each side: a row's pictures may reach past its slot (the level map's
        // buttons hang below theirs), and the view clips whatever lies outside it, so a row must
        // not vanish while part of it still shows.
        if (first > 0)
            --first;
        if (end < count)
            ++end;
        // Collected first, because erasing from cells_ inside the loop would invalidate its
        // iterator.
        std::vector<TableViewCell*> leaving;
        for (auto& entry : cells_) {
            if (entry.first < first || entry.first >= end)
                leaving.push_back(entry.second);
        }
        for (TableViewCell* cell : leaving) {
            // Must come before recycle, whose reset() clears the index used as the key here.
            cells_.erase(cell->getIdx());
            recycle(cell);
        }
        // A pending refreshAgain_ ends the pass early, since the range was worked out for an
        // offset that may no longer hold.
        for (unsigned idx = first; idx < end && idx < count && dataSource_ && !refreshAgain_; ++idx) {
            // Rows already built keep their cell, and rows of zero height are never asked for.
            if (cells_.count(idx) || starts_[idx + 1] <= starts_[idx])
                continue;
            TableViewCell* cell = dataSource_->tableCellAtIndex(this, idx);
            if (!cell) {
                log("TableView: the data source gave no cell for row %u", idx);
                continue;
            }
            if (cell->getParent() && cell->getParent() != container_) {
                log("TableView: the cell for row %u already has a parent; not shown", idx);
                continue;
            }
            cell->setIdx(idx);
            cell->setAnchorPoint(Vec2(0, 0));
            cell->setPosition(0, slotBottom(idx));
            if (!cell->getParent())
                container_->addChild(cell);
            cells_[idx] = cell;
        }
    } while (refreshAgain_);
    refreshing_ = false;
}

Vec2 TableView::getContentOffset() const {
    return container_->getPosition();
}

Vec2 TableView::minContainerOffset() const {
    return Vec2(viewSize_.width - container_->getContentSize().width, viewSize_.height - contentHeight());
}

Vec2 TableView::maxContainerOffset() const {
    return Vec2(0, 0);
}

// The x range is just 0, because the container is as wide as the view. For content 100 high in a
// view of 250, low.y is 150 and high.y is 0; the outer max lets low win, so the result is 150.
Vec2 TableView::clamped(const Vec2& offset) const {
    Vec2 low = minContainerOffset(), high = maxContainerOffset();
    // Content shorter than the view rests at its start (low is then above high).
    return Vec2(std::max(low.x, std::min(high.x, offset.x)), std::max(low.y, std::min(high.y, offset.y)));
}

void TableView::setContentOffset(const Vec2& offset) {
    velocity_ = 0;
    settling_ = false;
    moveContent(bounceable_ ? offset : clamped(offset));
}

void TableView::moveContent(const Vec2& offset) {
    container_->setPosition(offset);
    refreshVisibleCells();
    if (delegate_)
        delegate_->scrollViewDidScroll(this);
}

// Prepares the eased return that update plays. Inside the range the target equals the current
// offset, so settling_ stays false and the list simply rests.
void TableView::startSettling() {
    velocity_ = 0;
    float target = clamped(getContentOffset()).y;
    settling_ = target != getContentOffset().y;
    settleFrom_ = getContentOffset().y;
    settleTo_ = target;
    settleTime_ = 0;
}

bool TableView::isPointInView(const Vec2& worldPoint) const {
    Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(0, 0, viewSize_.width, viewSize_.height).containsPoint(local);
}

bool TableView::onTouchBegan(Touch* touch, Event* event) {
    (void)event;
    // One finger at a time drives the list; -1 means none.
    if (touchId_ != -1)
        return false;
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible())
            return false;
    }
    if (!isPointInView(touch->getLocation()) || !isPointInsideClips(touch->getLocation()))
        return false;
    touchId_ = touch->getId();
    dragging_ = false;
    lastMove_ = 0;
    // Putting a finger down stops a glide at once.
    velocity_ = 0;
    settling_ = false;
    return true;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
    (void)event;
    if (touch->getId() != touchId_)
        return;
    if (!dragging_) {
        // Measured from where the touch started, and checked only until the drag begins; after
        // that even the smallest move scrolls. Travel within the threshold is not made up for, as
        // just the current delta is applied.
        if (touch->getLocation().distance(touch->getStartLocation()) <= kDragThreshold)
            return;
        dragging_ = true;
    }
    float move = touch->getDelta().y;
    lastMove_ = move;
    movedThisFrame_ = true;
    Vec2 offset = getContentOffset() + Vec2(0, move);
    moveContent(bounceable_ ? offset : clamped(offset));
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    (void)event;
    endTouch(touch, true);
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
    (void)event;
    endTouch(touch, false);
}

// Ends a drag or a tap, never both. tapAllowed matters only for a finger that did not drag: a
// cancelled drag still glides or settles.
void TableView::endTouch(Touch* touch, bool tapAllowed) {
    if (touch->getId() != touchId_)
        return;
    // The touch state is cleared before the delegate is called, so a listener finds the table free
    // of the finger.
    touchId_ = -1;
    bool wasDragging = dragging_;
    dragging_ = false;
    if (wasDragging) {
        // The last move is taken as one frame's travel: 5 units become 300 units per second.
        // Outside the range startSettling discards this speed and the list returns directly.
        velocity_ = lastMove_ * kFramesPerSecond;
        if (clamped(getContentOffset()) != getContentOffset())
            startSettling();
        return;
    }
    if (!tapAllowed || !delegate_)
        return;
    if (TableViewCell* cell = cellAtWorldPoint(touch->getLocation()))
        delegate_->tableCellTouched(this, cell);
}

TableViewCell* TableView::cellAtWorldPoint(const Vec2& worldPoint) const {
    Vec2 local = container_->convertToNodeSpace(worldPoint);
    for (const auto& entry : cells_) {
        float bottom = slotBottom(entry.first);
        float height = starts_[entry.first + 1] - starts_[entry.first];
        // Only the height decides. The lower edge is included and the upper one is not, so a point
        // on a shared edge belongs to the upper row.
        if (local.y >= bottom && local.y < bottom + height)
            return entry.second;
    }
    return nullptr;
}

void TableView::onExit() {
    // No end of the current finger will arrive off the stage.
    touchId_ = -1;
    dragging_ = false;
    Layer::onExit();
}

void TableView::update(float dt) {
    if (touchId_ != -1) {
        // A finger that rests keeps no speed for when it is lifted.
        if (!movedThisFrame_)
            lastMove_ = 0;
        movedThisFrame_ = false;
        return;
    }
    if (velocity_ != 0) {
        Vec2 offset = getContentOffset() + Vec2(0, velocity_ * dt);
        // The exponent ties the loss to elapsed time: a frame of 1/30 s keeps 0.95 squared, about
        // 0.90. From 300 units per second the speed falls under 30 after 45 frames at 60 per
        // second.
        velocity_ *= std::pow(kDecelerationPerFrame, dt * kFramesPerSecond);
        bool outside = clamped(offset) != offset;
        if (outside && !bounceable_)
            offset = clamped(offset);
        moveContent(offset);
        // A bouncing list shows one step past the end before it turns back; startSettling does
        // nothing visible when the glide stopped inside the range.
        if (outside || std::fabs(velocity_) < kMinGlideSpeed) {
            velocity_ = 0;
            startSettling();
        }
        return;
    }
    if (settling_) {
        settleTime_ += dt;
        float t = std::min(1.0f, settleTime_ / kSettleDuration);
        // Fast at first, then slowing: after 0.1 s t is 0.5 and three quarters of the way is done.
        float eased = 1 - (1 - t) * (1 - t);
        // Set before moveContent, so the delegate already sees isMoving() as false on the last
        // step.
        settling_ = t < 1;
        moveContent(Vec2(getContentOffset().x, settleFrom_ + (settleTo_ - settleFrom_) * eased));
    }
}

}  // namespace engine
