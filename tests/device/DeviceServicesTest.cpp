// The device services: impulse strengths become the vibrations the game asks of the device,
// the records stay bounded, and the social SDK is started once and told of resumes once, however
// often the menu is loaded.
#include "device/AnalyticsSdk.h"
#include "device/DeviceServices.h"
#include "device/Facbook_Plugin.h"
#include "device/IAndroidVibrator.h"
#include "device/SocialSdk.h"
#include "engine/Engine.h"
#include "engine/Haptics.h"
#include "engine/Settings.h"
#include "scenes/Scenes.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct DeviceFixture : ::testing::Test {
    Engine eng;
    void SetUp() override {
        Settings::openInMemory();
        registerScenes();
        VibrationService::clearRecorded();
        SocialSdk::reset();
        AnalyticsSdk::reset();
    }
    void TearDown() override {
        // The switch is global too; left on, it would break the test that expects impulses to be
        // dropped at first.
        Haptics::setEnabled(false);
        VibrationService::clearRecorded();
    }
    // Counts the plugins in the active scene and in the kept scene, whose objects survive a load.
    // Looking at one of them alone would miss a duplicate in the other. There may be no kept
    // scene, hence the null check.
    int livePlugins() {
        size_t n = eng.scene().liveComponents<Facbook_Plugin>().size();
        if (Scene* kept = eng.keptScene()) n += kept->liveComponents<Facbook_Plugin>().size();
        return static_cast<int>(n);
    }
};

TEST_F(DeviceFixture, ImpactTypesMapToTheirVibrations) {
    struct Case {
        int type;
        std::optional<Vibration> vibration;
    };
    // Types 1 to 3 vibrate; 0 and 4 are the neighbours just outside that range and -1 a negative
    // one, and these must record nothing.
    const std::vector<Case> table = {
        {1, Vibration{30, 160}}, {2, Vibration{30, 210}}, {3, Vibration{50, 255}},
        {0, std::nullopt},       {4, std::nullopt},       {-1, std::nullopt},
    };
    IAndroidVibrator vibrator;
    for (const Case& c : table) {
        VibrationService::clearRecorded();
        vibrator.Vibrate(c.type);
        const std::vector<Vibration> expected = c.vibration ? std::vector<Vibration>{*c.vibration} : std::vector<Vibration>{};
        EXPECT_EQ(expected, VibrationService::recorded()) << "type " << c.type;
    }
}

TEST_F(DeviceFixture, ImpulsesVibrateOnlyOnceTheFacilityIsSwitchedOn) {
    Haptics::impulse(HapticStrength::Heavy);
    EXPECT_TRUE(VibrationService::recorded().empty()) << "an impulse before switch-on is dropped";
    Haptics::setEnabled(true);
    ASSERT_TRUE(Haptics::vibrator());
    Haptics::impulse(HapticStrength::Light);
    Haptics::impulse(HapticStrength::Heavy);
    // Light gives the vibration of type 1 and Heavy that of type 3 in the table above, in the
    // order of the calls.
    EXPECT_EQ((std::vector<Vibration>{{30, 160}, {50, 255}}), VibrationService::recorded());
    Haptics::setEnabled(false);
    Haptics::impulse(HapticStrength::Medium);
    EXPECT_EQ(2u, VibrationService::recorded().size()) << "and after switch-off";
}

TEST_F(DeviceFixture, ALongRunKeepsOnlyTheNewestRecords) {
    Haptics::setEnabled(true);
    Haptics::clearRecorded();
    // Well past the capacity and not a multiple of it: a capacity of 100 would give 305 impulses.
    // Just the last one is Heavy, so finding it at the back shows that the oldest records are the
    // ones dropped.
    const int n = 3 * static_cast<int>(Haptics::kRecordCapacity) + 5;
    for (int i = 0; i < n; ++i) Haptics::impulse(i == n - 1 ? HapticStrength::Heavy : HapticStrength::Light);
    EXPECT_EQ(Haptics::kRecordCapacity, Haptics::recorded().size());
    EXPECT_EQ(Haptics::kRecordCapacity, VibrationService::recorded().size());
    // The counter goes on past the capacity, unlike the list.
    EXPECT_EQ(static_cast<uint64_t>(n), Haptics::impulseCount());
    EXPECT_EQ(HapticStrength::Heavy, Haptics::recorded().back());
    EXPECT_EQ((Vibration{50, 255}), VibrationService::recorded().back());
}

TEST_F(DeviceFixture, AResumeBeforeTheSocialSdkIsReadySendsNothing) {
    ASSERT_TRUE(eng.loadSceneNow("Menu"));
    eng.frame(kFrame);  // the plugin starts the SDK; it answers on a later frame
    EXPECT_EQ(1, SocialSdk::initCalls());
    ASSERT_FALSE(SocialSdk::IsInitialized());
    eng.setPaused(true);
    eng.setPaused(false);
    EXPECT_EQ(0, SocialSdk::activateAppEvents());
    eng.frames(2, kFrame);
    ASSERT_TRUE(SocialSdk::IsInitialized());
    eng.setPaused(true);
    // Still 0 although the SDK is ready by now, so the earlier resume was dropped and not held
    // back to be sent later.
    EXPECT_EQ(0, SocialSdk::activateAppEvents()) << "pausing sends nothing";
    eng.setPaused(false);
    EXPECT_EQ(1, SocialSdk::activateAppEvents());
}

TEST_F(DeviceFixture, ManyLoadsOfTheMenuKeepOnePluginThatStartsTheSdksOnce) {
    ASSERT_TRUE(eng.loadSceneNow("Menu"));
    // Starts with a reload of the scene already open, then returns to the menu from two different
    // scenes, so the menu is loaded four times in all.
    for (const char* scene : {"Menu", "2", "Menu", "Progress", "Menu"}) {
        // Only asks for the load, so frames have to run before the new scene is the active one.
        SceneManager::loadScene(scene);
        eng.frames(3, kFrame);
        ASSERT_EQ(scene, SceneManager::activeSceneName());
        EXPECT_EQ(1, livePlugins()) << "in " << scene;
    }
    EXPECT_EQ(1, SocialSdk::initCalls());
    EXPECT_EQ(1, AnalyticsSdk::initCalls());
    eng.setPaused(true);
    eng.setPaused(false);
    // A second live plugin would answer the same resume and make this 2.
    EXPECT_EQ(1, SocialSdk::activateAppEvents()) << "one activate-app per resume";
}

}  // namespace
