/*
 * Checks that the static OpJni operations reach the intended host methods, and what they answer
 * when no host method is found. Expected calls are written as HostCall records and compared with
 * the ones the fixture collects in hostCalls_. The video test also relies on OpJni::_isVideoReady,
 * static state that outlives a single call and that the fixture resets between tests.
 */
#include <functional>

#include "tests/host/HostTestSupport.h"

namespace {

using engine::JniArgs;

class OpJniTest : public hosttest::HostTest {};

// A row of the table below. expected is a list because one operation can make several host calls,
// and their order counts.
struct HostOperation {
    const char* name;
    std::function<void()> call;
    std::vector<hosttest::HostCall> expected;
};

// Builds an expected call on the main host class. The onEvent row spells out its HostCall instead,
// since it goes to kEventClass.
hosttest::HostCall host(const char* method, const char* signature, JniArgs args = {}) {
    return hosttest::HostCall{OpJni::kHostClass, method, signature, std::move(args)};
}

TEST_F(OpJniTest, EveryOperationCallsItsHostMethod) {
    const HostOperation operations[] = {
        {"callBegin", [] { OpJni::callBegin(); }, {host("showLaunchAd", "()V")}},
        {"toaWakenCoin", [] { OpJni::toaWakenCoin(); }, {host("callOnRewardAwaken", "()V")}},
        {"callStartRewardAwaken",
         [] { OpJni::callStartRewardAwaken(); },
         {host("callStartRewardAwaken", "()V")}},
        {"callOnBackPressed", [] { OpJni::callOnBackPressed(); }, {host("callOnBackPressed", "()Z")}},
        {"callToMarket", [] { OpJni::callToMarket(); }, {host("callViewInMarket", "()V")}},
        {"callShare", [] { OpJni::callShare(); }, {host("callShare", "()V")}},
        {"showBanner", [] { OpJni::showBanner(); }, {host("showBanner", "()V")}},
        {"hiddenBanner", [] { OpJni::hiddenBanner(); }, {host("hideBanner", "()V")}},
        {"setLevel", [] { OpJni::setLevel(12); }, {host("setLevel", "(I)V", {12})}},
        {"callIsVideoReady", [] { OpJni::callIsVideoReady(); }, {host("callIsVideoReady", "()Z")}},
        {"callVideoPlay", [] { OpJni::callVideoPlay(); }, {host("callVideoPlay", "()V")}},
        {"callOfferWall", [] { OpJni::callOfferWall(); }, {host("callOferrwallPlay", "()V")}},
        {"hasOffer", [] { OpJni::hasOffer(); }, {host("hasOffer", "()Z")}},
        {"isNativeAdsAvailable", [] { OpJni::isNativeAdsAvailable(); }, {host("usableNativeAds", "()Z")}},
        {"hiddenNativeAd",
         [] { OpJni::hiddenNativeAd(); },
         {host("concealNativeAd", "()V"), host("hideBanner", "()V")}},
        {"mustbeShowInterstitial",
         [] { OpJni::mustbeShowInterstitial(); },
         {host("InterstitialForNecessary", "()V")}},
        {"hasIcon", [] { OpJni::hasIcon(); }, {host("hasIcon", "()Z")}},
        {"showIcon",
         [] { OpJni::showIcon(1.5f, 2, 3, 4); },
         {host("showIcon", "(FFFF)V", {1.5f, 2.0f, 3.0f, 4.0f})}},
        {"hiddenIcon", [] { OpJni::hiddenIcon(); }, {host("hiddenIcon", "()V")}},
        {"iconClick", [] { OpJni::iconClick(); }, {host("clickIcon", "()V")}},
        {"showGiftAd", [] { OpJni::showGiftAd(); }, {host("getGiftAd", "()V")}},
        {"onEvent",
         [] { OpJni::onEvent("into_pause", "into_pause", 1); },
         {hosttest::HostCall{OpJni::kEventClass,
                             "onEvent",
                             "(Ljava/lang/String;Ljava/lang/String;I)I",
                             {std::string("into_pause"), std::string("into_pause"), 1}}}},
    };
    // Every method is registered before the first operation runs, so an operation that calls
    // another row's method is recorded and fails the comparison. hideBanner is listed by two rows
    // and so registered twice, yet one call must still be recorded once.
    for (const HostOperation& operation : operations) {
        for (const hosttest::HostCall& call : operation.expected) {
            // The last character of these signatures is the return type: V for "(I)V", Z for
            // "()Z". The answer has to be of that type, because JniHelper reports failure for a
            // mismatched one. Methods ending in V keep the empty value.
            char answer = call.signature.back();
            engine::JniValue value;
            if (answer == 'Z')
                value = true;
            if (answer == 'I')
                value = 0;
            recordHostMethod(call.className, call.method, call.signature, value);
        }
    }
    for (const HostOperation& operation : operations) {
        hostCalls_.clear();
        operation.call();
        // The sizes must agree before the loop indexes expected with positions taken from
        // hostCalls_.
        ASSERT_EQ(hostCalls_.size(), operation.expected.size()) << operation.name;
        for (size_t i = 0; i < hostCalls_.size(); ++i) {
            EXPECT_EQ(hostCalls_[i].className, operation.expected[i].className) << operation.name;
            EXPECT_EQ(hostCalls_[i].method, operation.expected[i].method) << operation.name;
            EXPECT_EQ(hostCalls_[i].signature, operation.expected[i].signature) << operation.name;
            EXPECT_EQ(hostCalls_[i].args, operation.expected[i].args) << operation.name;
        }
    }
}

TEST_F(OpJniTest, QueriesAnswerTheHostAndFalseWithoutIt) {
    // With an empty registry each lookup fails, and the queries turn that failure into false.
    EXPECT_FALSE(OpJni::hasOffer());
    EXPECT_FALSE(OpJni::hasIcon());
    EXPECT_FALSE(OpJni::isNativeAdsAvailable());
    EXPECT_FALSE(OpJni::callOnBackPressed());

    recordHostMethod(OpJni::kHostClass, "hasOffer", "()Z", true);
    // A host that answers false gives the same result as a missing one, so the caller can't tell
    // them apart.
    recordHostMethod(OpJni::kHostClass, "hasIcon", "()Z", false);
    EXPECT_TRUE(OpJni::hasOffer());
    EXPECT_FALSE(OpJni::hasIcon());
}

// Follows one remembered value through four queries: false at the start, true from the host, still
// true when the lookup fails, then false once a host answers again. A failed lookup therefore
// doesn't count as "not ready".
TEST_F(OpJniTest, VideoReadinessIsRememberedAcrossAFailedLookup) {
    EXPECT_FALSE(OpJni::callIsVideoReady());

    recordHostMethod(OpJni::kHostClass, "callIsVideoReady", "()Z", true);
    EXPECT_TRUE(OpJni::callIsVideoReady());
    EXPECT_TRUE(OpJni::_isVideoReady);

    // Takes the host method away while _isVideoReady stays true, so the next answer can only come
    // from the remembered value.
    engine::JniRegistry::getInstance()->clear();
    EXPECT_TRUE(OpJni::callIsVideoReady());

    recordHostMethod(OpJni::kHostClass, "callIsVideoReady", "()Z", false);
    EXPECT_FALSE(OpJni::callIsVideoReady());
}

TEST_F(OpJniTest, OperationsWithoutAHostMethodAnswerTheirFixedValues) {
    recordHostMethod(OpJni::kHostClass, "showLaunchAd", "()V");  // any host at all
    // These answers are constants: false for the two switches, 0 for the numbered parameter and
    // 1.0 for the named one, whatever the host offers.
    EXPECT_FALSE(OpJni::GiftAdAvailable());
    EXPECT_FALSE(OpJni::hasDevAdSwitch());
    EXPECT_EQ(OpJni::getOnlineParam(3), 0);
    EXPECT_FLOAT_EQ(OpJni::getOnlineParamByName("anything"), 1.0f);
    OpJni::showGameAdBefore();
    OpJni::showGameAdAfter();
    OpJni::giftAd();
    OpJni::showNativeByInterstitial(1);
    OpJni::showNativeByInterstitial(0.5f);
    OpJni::pauseAd(1);
    OpJni::gameResultAd(1);
    OpJni::umengStartLevel(1);
    OpJni::umengFinishLevel(1);
    OpJni::umengFialLevel(1);
    OpJni::showlog();
    // None of the calls above may have reached the one method that is registered.
    EXPECT_TRUE(hostCalls_.empty());
}

}  // namespace
