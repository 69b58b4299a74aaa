/*
 * Covers the path of a call to the Java side: first the signature parser on its own, then calls
 * through JniHelper into methods registered with JniRegistry. The fixture's recordHostMethod
 * stores each call that gets through in hostCalls_, so a test can tell a call refused beforehand
 * from one that was delivered but answered with the wrong type.
 */
#include "engine/platform/JniSignature.h"
#include "tests/host/HostTestSupport.h"

namespace {

using engine::JniArgs;
using engine::JniHelper;
using engine::JniValue;

class JniHelperTest : public hosttest::HostTest {};

// For rejected signatures parameters and returnType are fillers: they are compared only when valid
// is true.
struct SignatureCase {
    const char* signature;
    bool valid;
    // One letter per parameter in order, with java/lang/String shortened to S.
    std::vector<char> parameters;
    char returnType;
};

TEST(JniSignatureTest, ReadsTheTypesTheHostBridgePasses) {
    const SignatureCase cases[] = {
        {"()V", true, {}, 'V'},
        {"()Z", true, {}, 'Z'},
        {"(FFFF)V", true, {'F', 'F', 'F', 'F'}, 'V'},
        {"(I)V", true, {'I'}, 'V'},
        {"(Ljava/lang/String;Ljava/lang/String;I)I", true, {'S', 'S', 'I'}, 'I'},
        {"()Ljava/lang/String;", true, {}, 'S'},
        {"", false, {}, 'V'},
        {"()", false, {}, 'V'},
        {"(V)V", false, {}, 'V'},
        {"(J)V", false, {}, 'V'},
        {"(Ljava/lang/Object;)V", false, {}, 'V'},
        {"(I", false, {}, 'V'},
        {"()VV", false, {}, 'V'},
    };
    for (const SignatureCase& c : cases) {
        engine::JniSignature parsed;
        EXPECT_EQ(engine::JniSignature::parse(c.signature, &parsed), c.valid) << c.signature;
        if (c.valid) {
            EXPECT_EQ(parsed.parameters(), c.parameters) << c.signature;
            EXPECT_EQ(parsed.returnType(), c.returnType) << c.signature;
        }
    }
}

TEST_F(JniHelperTest, CallsTheMethodRegisteredUnderClassNameAndSignature) {
    recordHostMethod("a/Host", "sum", "(Ljava/lang/String;I)I", 42);
    int answer = 0;

    EXPECT_TRUE(JniHelper::callStaticIntMethod("a/Host", "sum", "(Ljava/lang/String;I)I", &answer,
                                               {std::string("x"), 3}));

    EXPECT_EQ(answer, 42);
    // Stops the test here when nothing was recorded, because the next line indexes the first call.
    ASSERT_EQ(hostCalls_.size(), 1u);
    EXPECT_EQ(hostCalls_[0].args, (JniArgs{std::string("x"), 3}));
}

TEST_F(JniHelperTest, MissingOrMismatchedCallsAnswerFalseAndCallNothing) {
    recordHostMethod("a/Host", "ready", "()Z", true);
    recordHostMethod("a/Host", "wrong", "()Z", 7);  // answers an int for a boolean method
    bool answer = false;

    EXPECT_FALSE(JniHelper::callStaticBooleanMethod("a/Other", "ready", "()Z", &answer));
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod("a/Host", "ready", "(I)Z", &answer, {1}));
    // The signature matches this time, but one argument is passed for no parameters, so the call
    // is refused before the host runs.
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod("a/Host", "ready", "()Z", &answer, {1}));
    EXPECT_FALSE(JniHelper::callStaticIntMethod("a/Host", "ready", "()Z", nullptr));
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod("a/Host", "wrong", "()Z", &answer));
    // The output variable keeps its old value through the five failures.
    EXPECT_FALSE(answer);
    EXPECT_TRUE(logged("answered the wrong type"));

    // A failure leaves nothing behind: the next call works.
    EXPECT_TRUE(JniHelper::callStaticBooleanMethod("a/Host", "ready", "()Z", &answer));
    EXPECT_TRUE(answer);
    EXPECT_EQ(hostCalls_.size(), 2u);  // "wrong", then "ready"
}

}  // namespace
