/*
 * Exercises a shared hub that delivers named notifications to handlers registered under a target
 * pointer and a name. The fixture rebuilds the singleton around each test, and handlers append
 * labels to one call log, so the checks compare delivery order as well as delivery itself. The
 * first tests register, filter by sender and remove between posts. The later ones change the
 * observer list, or post again, from inside a running handler, where the list being walked is also
 * the one being edited.
 */
#include "engine/core/NotificationCenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using engine::NotificationCenter;

namespace {

class NotificationCenterTest : public ::testing::Test {
protected:
    // Destroying before fetching discards observers left over from earlier use of the singleton,
    // so each test starts with an empty list.
    void SetUp() override {
        NotificationCenter::destroyInstance();
        center_ = NotificationCenter::getInstance();
    }
    void TearDown() override { NotificationCenter::destroyInstance(); }

    // A handler that appends `label` to the call log.
    NotificationCenter::Handler logging(const std::string& label) {
        // The label is captured by value because the parameter is gone by the time the handler
        // runs. The captured fixture pointer stays valid because TearDown destroys the centre
        // before calls_ goes.
        return [this, label](void*) { calls_.push_back(label); };
    }

    NotificationCenter* center_ = nullptr;
    std::vector<std::string> calls_;
    // Only the addresses matter, as identities for the target; the values are not read.
    int hud_ = 0, overlay_ = 0, dialog_ = 0;  // stand-ins for observing objects
};

TEST_F(NotificationCenterTest, CallsObserversOfTheNameInRegistrationOrder) {
    void* received = nullptr;
    center_->addObserver(&hud_, logging("hud"), "pause_menu_msg");
    center_->addObserver(
        &overlay_,
        [&](void* object) {
            received = object;
            calls_.push_back("overlay");
        },
        "pause_menu_msg");
    center_->addObserver(&dialog_, logging("dialog"), "shop_close_msg");
    // If this were accepted, the count below would be 3 and "hud again" would show up in the log.
    center_->addObserver(&hud_, logging("hud again"), "pause_menu_msg");  // same target and name: ignored

    EXPECT_EQ(center_->observerCount("pause_menu_msg"), 2);
    int payload = 7;
    center_->postNotification("pause_menu_msg", &payload);
    EXPECT_EQ(calls_, (std::vector<std::string>{"hud", "overlay"}));
    EXPECT_EQ(received, &payload);

    calls_.clear();
    center_->postNotification("nobody_listens");
    EXPECT_TRUE(calls_.empty());
}

TEST_F(NotificationCenterTest, SenderFilterLimitsWhichPostsReachTheObserver) {
    int sender = 0, other = 0;
    // The last argument ties the observer to one sender. The post from other reaches only "any",
    // the post from sender reaches both in registration order, and the post without a sender
    // reaches only "any", which gives the four log entries.
    center_->addObserver(&hud_, logging("filtered"), "buy_xn_nnn_msg", &sender);
    center_->addObserver(&overlay_, logging("any"), "buy_xn_nnn_msg");

    center_->postNotification("buy_xn_nnn_msg", &other);
    center_->postNotification("buy_xn_nnn_msg", &sender);
    center_->postNotification("buy_xn_nnn_msg");
    EXPECT_EQ(calls_, (std::vector<std::string>{"any", "filtered", "any", "any"}));
}

TEST_F(NotificationCenterTest, RemovesByTargetAndName) {
    center_->addObserver(&hud_, logging("hud menu"), "result_menu_msg");
    center_->addObserver(&hud_, logging("hud next"), "result_next_msg");
    center_->addObserver(&dialog_, logging("dialog menu"), "result_menu_msg");

    // Both target and name must match, so hud_ keeps its result_next_msg registration and dialog_
    // keeps its own for this name.
    center_->removeObserver(&hud_, "result_menu_msg");
    center_->removeObserver(&overlay_, "result_menu_msg");  // never registered: no effect
    center_->postNotification("result_menu_msg");
    center_->postNotification("result_next_msg");
    EXPECT_EQ(calls_, (std::vector<std::string>{"dialog menu", "hud next"}));

    // The return value is the number of registrations removed: one here, since the menu
    // registration has already gone, then zero on the repeat.
    EXPECT_EQ(center_->removeAllObservers(&hud_), 1);
    EXPECT_EQ(center_->removeAllObservers(&hud_), 0);
    EXPECT_EQ(center_->observerCount("result_next_msg"), 0);
    EXPECT_EQ(center_->observerCount("result_menu_msg"), 1);

    center_->addObserver(&hud_, logging("hud back"), "result_menu_msg");  // may register again
    EXPECT_EQ(center_->observerCount("result_menu_msg"), 2);
}

TEST_F(NotificationCenterTest, ObserverRemovedDuringAPostIsNotCalledLaterInThatPost) {
    // This handler is registered first so that it runs before the two it removes, one through each
    // removal method. The count of 1 at the end is its own registration.
    center_->addObserver(
        &hud_,
        [this](void*) {
            calls_.push_back("hud");
            center_->removeObserver(&dialog_, "free_coins_close_msg");
            center_->removeAllObservers(&overlay_);
        },
        "free_coins_close_msg");
    center_->addObserver(&overlay_, logging("overlay"), "free_coins_close_msg");
    center_->addObserver(&dialog_, logging("dialog"), "free_coins_close_msg");

    center_->postNotification("free_coins_close_msg");
    EXPECT_EQ(calls_, (std::vector<std::string>{"hud"}));
    EXPECT_EQ(center_->observerCount("free_coins_close_msg"), 1);
}

// The dialog closes itself from its own handler: the closure being run is destroyed by the removal
// and must stay alive until it returns (the sanitizer build catches a use after free here).
TEST_F(NotificationCenterTest, HandlerMayRemoveItself) {
    auto state = std::make_shared<std::string>("dialog");
    center_->addObserver(
        &dialog_,
        [this, state](void*) {
            center_->removeAllObservers(&dialog_);
            calls_.push_back(*state);  // uses the capture after the removal
        },
        "free_coins_close_msg");
    center_->addObserver(&hud_, logging("hud"), "free_coins_close_msg");
    std::weak_ptr<std::string> watch = state;
    // Leaves the handler's capture as the sole owner of the string, so watch expires exactly when
    // the closure is destroyed.
    state.reset();

    center_->postNotification("free_coins_close_msg");
    center_->postNotification("free_coins_close_msg");
    EXPECT_EQ(calls_, (std::vector<std::string>{"dialog", "hud", "hud"}));
    EXPECT_TRUE(watch.expired());  // the removed handler was released after the post
}

TEST_F(NotificationCenterTest, ObserverAddedDuringAPostWaitsForTheNextPost) {
    center_->addObserver(
        &hud_,
        [this](void*) {
            calls_.push_back("hud");
            // During the second post this add is a duplicate and is ignored, so "overlay" appears
            // once in the final log.
            center_->addObserver(&overlay_, logging("overlay"), "shoot_the_first_bubble");
        },
        "shoot_the_first_bubble");

    center_->postNotification("shoot_the_first_bubble");
    EXPECT_EQ(calls_, (std::vector<std::string>{"hud"}));
    center_->postNotification("shoot_the_first_bubble");
    EXPECT_EQ(calls_, (std::vector<std::string>{"hud", "hud", "overlay"}));
}

// The old registration is gone and the new one counts as added during the post, so neither
// "overlay old" nor "overlay new" is logged.
TEST_F(NotificationCenterTest, RemovedAndReaddedDuringAPostIsNotCalledTwice) {
    center_->addObserver(
        &hud_,
        [this](void*) {
            calls_.push_back("hud");
            center_->removeObserver(&overlay_, "create_shop_layer");
            center_->addObserver(&overlay_, logging("overlay new"), "create_shop_layer");
        },
        "create_shop_layer");
    center_->addObserver(&overlay_, logging("overlay old"), "create_shop_layer");

    center_->postNotification("create_shop_layer");
    EXPECT_EQ(calls_, (std::vector<std::string>{"hud"}));
}

TEST_F(NotificationCenterTest, HandlersMayPostOtherNotifications) {
    center_->addObserver(
        &hud_,
        [this](void*) {
            calls_.push_back("pause");
            // The nested post has been delivered by the time the outer one returns, so a single
            // outer post logs both entries.
            center_->postNotification("shop_close_msg");
        },
        "pause_continue_msg");
    center_->addObserver(&dialog_, logging("shop"), "shop_close_msg");
    center_->postNotification("pause_continue_msg");
    EXPECT_EQ(calls_, (std::vector<std::string>{"pause", "shop"}));
}

}  // namespace
