// Knocking a figure down and getting it up again: the states, the alignment under the lying
// ragdoll, the blend back into the animation and the level's get-up delays.
#include "RagdollFixture.h"

#include <cmath>

namespace {

using State = RagdollHelper::RagdollState;

TEST_F(RagdollFixture, OnlyAnAnimatedFigureFallsAndOnlyALyingOneGetsUp) {
    addFigure();
    ASSERT_EQ(helper->currentState(), State::animated);
    EXPECT_FALSE(helper->ragdolled());
    EXPECT_TRUE(allKinematic(true));

    helper->setRagdolled(false);  // animated: nothing
    EXPECT_EQ(helper->currentState(), State::animated);
    EXPECT_TRUE(animator().enabled());

    helper->setRagdolled(true);
    EXPECT_EQ(helper->currentState(), State::ragdolled);
    EXPECT_TRUE(helper->ragdolled());
    EXPECT_TRUE(allKinematic(false));
    EXPECT_FALSE(animator().enabled());

    seconds(1);
    helper->setRagdolled(false);
    EXPECT_EQ(helper->currentState(), State::blendToAnim);
    EXPECT_TRUE(helper->ragdolled());
    EXPECT_TRUE(allKinematic(true));
    EXPECT_TRUE(animator().enabled());

    eng.frames(3);
    helper->setRagdolled(true);  // getting up: it carries on getting up
    EXPECT_EQ(helper->currentState(), State::blendToAnim);
    EXPECT_TRUE(allKinematic(true));
    helper->setRagdolled(false);  // blending: nothing
    EXPECT_EQ(helper->currentState(), State::blendToAnim);

    seconds(0.6f);
    EXPECT_EQ(helper->currentState(), State::animated);
    EXPECT_FALSE(helper->ragdolled());
}

}  // namespace
