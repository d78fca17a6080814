// The animation scheduler: timelines of Play, Stop and Update calls against weights and
// timings worked out by hand from the scheduling rules, and the calls it refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "src/scene/animation/XAnimScheduler.h"
#include "tests/scene/SceneTest.h"
#include "tests/scene/animation/AnimTestSupport.h"

// Plays short clips through XAnimScheduler and compares the weights and timings it gives the
// XAnimInstance with numbers worked out by hand. Time moves only when a test calls SetTime; Update
// then starts and removes entries, sets the weights and has the instance write the probe's floats.
// Play schedules from the current time, so the order of SetTime, Play and Update decides where a
// fade begins.
QIM_DEFINE_GUID(CLSID_SchedulerProbe, 0x51A0C3D2, 0x7B44, 0x4E19, 0x9C, 0x0E, 0x3F, 0x62, 0xAB, 0x11, 0x00, 0x01);

// Three animated floats.
class SchedulerProbe : public XContainer {
    QIM_DECLARE_CONTAINER(SchedulerProbe)
public:
    float GetA() const { return a; }
    void SetA(float v) { a = v; }
    float GetB() const { return b; }
    void SetB(float v) { b = v; }
    float GetC() const { return c; }
    void SetC(float v) { c = v; }
    float a = 0, b = 0, c = 0;
};

// SetUp uses 0, 1 and 2 directly as field indices, so the tests depend on the order A, B, C.
QIM_BEGIN_FIELDS(SchedulerProbe)
QIM_FIELD(Float32, A, a)
QIM_FIELD(Float32, B, b)
QIM_FIELD(Float32, C, c)
QIM_END_FIELDS()
QIM_IMPLEMENT_CONTAINER_CLASS(SchedulerProbe, XContainer, &CLSID_SchedulerProbe)

namespace {

// The clips: which of the targets A, B, C each animates, and its duration.
enum Clip : uint32_t { kA, kAB, kB, kC, kStill, kAC, kBC, kClipCount };
// A clip's index is its row here and its position in the Clip enum, so both must keep the same
// order; kClipCount doubles as the first index out of range.
const struct {
    const char* name;
    float duration;
    bool targets[3];
} kClips[] = {
    {"A", 2, {true, false, false}},  {"AB", 1, {true, true, false}}, {"B", 1, {false, true, false}},
    {"C", 1, {false, false, true}},  {"Still", 0, {false, false, true}}, {"AC", 1, {true, false, true}},
    {"BC", 1, {false, true, true}},
};

class AnimScheduler : public SceneTest {
protected:
    void QueueSceneTestClasses() override { QimClass::QueueRegistration(SchedulerProbe::GetClassObject()); }

    void SetUp() override
    {
        SceneTest::SetUp();
        library = NewLibrary();
        library->SetEntryCount(3);
        for (uint8_t e = 0; e < 3; ++e) SetEntry(library, e, "", e, 0);
        for (const auto& c : kClips) {
            XAnimCurveArray* curves = nullptr;
            ASSERT_EQ(library->AddClipWithCurves({c.name, c.duration}, &curves, 0), S_OK);
            // Entry e holds 1 + e in whichever clip animates it, so at full weight A is 1, B is 2
            // and C is 3.
            for (uint16_t e = 0; e < 3; ++e)
                if (c.targets[e]) curves->push_back({CurveFlags(kAnimCurveContributes, 0, 0), e, {Key(0, 1.0f + e)}});
        }
        probe = QimNewContainer<SchedulerProbe>();
        instance = QimNewObject<XAnimInstance>();
        instance->SetClipLibrary(library);
        ASSERT_EQ(instance->BindObject(probe), S_OK);
        scheduler = QimNewObject<XAnimScheduler>();
        ASSERT_EQ(scheduler->SetInstance(instance), S_OK);
    }
    void TearDown() override
    {
        scheduler = nullptr;
        instance = nullptr;
        probe = nullptr;
        library = nullptr;
        SceneTest::TearDown();
    }

    uint32_t Play(uint32_t clip, float length, float delay = 0, bool loop = false, bool independent = false)
    {
        return scheduler->Play(clip, loop, false, independent, delay, 1.0f, length);
    }
    void UpdateAt(float t)
    {
        scheduler->SetTime(t);
        scheduler->Update();
    }
    float Weight(uint32_t clip) { return instance->GetClipState(clip)->Weight; }
    // Weights of every clip after an update at t.
    void ExpectWeights(float t, std::vector<std::pair<uint32_t, float>> expected)
    {
        UpdateAt(t);
        // Clips that a test does not list are expected at 0, so a weight left over from a removed
        // entry fails too.
        std::vector<float> all(kClipCount, 0.0f);
        for (auto [clip, w] : expected) all[clip] = w;
        for (uint32_t c = 0; c < kClipCount; ++c) EXPECT_NEAR(Weight(c), all[c], 1e-6f) << "clip " << kClips[c].name << " at " << t;
    }

    QimPtr<XAnimClipLibrary> library;
    QimPtr<SchedulerProbe> probe;
    QimPtr<XAnimInstance> instance;
    QimPtr<XAnimScheduler> scheduler;
};

}  // namespace

TEST_F(AnimScheduler, CrossFadeOverAHalfSecondAddsUpToOne)
{
    EXPECT_EQ(Play(kA, 0), 0u);
    ExpectWeights(0, {{kA, 1}});
    EXPECT_EQ(probe->a, 1.0f);
    // Moves the clock without an update, so the fade starts at 0.5 and, with length 0.5, ends at
    // 1.
    scheduler->SetTime(0.5f);
    EXPECT_EQ(Play(kAB, 0.5f), 1u);
    // A fades out over [0.5, 1], AB in over the same interval.
    ExpectWeights(0.75f, {{kA, 0.5f}, {kAB, 0.5f}});
    ExpectWeights(1.0f, {{kAB, 1}});
    EXPECT_FALSE(scheduler->IsActive(0));
    EXPECT_TRUE(scheduler->IsActive(1));
    // AB ends at 1.5: removed, its last pose kept.
    probe->b = 0;
    ExpectWeights(1.6f, {});
    EXPECT_EQ(probe->b, 2.0f);
    EXPECT_FALSE(scheduler->IsScheduled(1));
    float remaining = -1;
    EXPECT_TRUE(scheduler->GetTimeRemaining(&remaining));
    EXPECT_EQ(remaining, 0.0f);
}

TEST_F(AnimScheduler, LoopsMoveByWholePeriodsAndNeverEnd)
{
    const uint32_t id = Play(kB, 0, 0, true);
    // Two whole periods of 1 s have passed, so the entry moves to [2, 3]. The local time is then 1
    // x 2.5 - 2 = 0.5, inside the clip.
    UpdateAt(2.5f);
    const XAnimScheduleEntry* e = scheduler->FindEntry(id);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->fStart, 2.0f);
    EXPECT_EQ(e->fEnd, 3.0f);
    EXPECT_EQ(instance->GetClipState(kB)->Rate, 1.0f);
    EXPECT_EQ(instance->GetClipState(kB)->Offset, -2.0f);
    float remaining = 0;
    EXPECT_FALSE(scheduler->GetTimeRemaining(&remaining));
    // After a loop: never.
    EXPECT_EQ(Play(kC, 0, -1), kAnimNoEntry);
    EXPECT_EQ(scheduler->GetQueued().size(), 0u);
    // Without looping the current period is the last: 3 - 2.5 = 0.5 s remain.
    EXPECT_TRUE(scheduler->SetLooping(id, false));
    EXPECT_TRUE(scheduler->GetTimeRemaining(&remaining));
    EXPECT_EQ(remaining, 0.5f);
    EXPECT_FALSE(scheduler->SetLooping(77, true));
}

// A loop a billion times faster than its clip: a period of 1e-9 s no longer moves a clock at
// 1 s or later, so the loop holds one pose at the time instead of stepping for ever.
TEST_F(AnimScheduler, ALoopTooFastForTheClockHoldsOnePose)
{
    const uint32_t id = scheduler->Play(kB, true, false, false, 0, 1e9f, 0);
    // Floats next to 1 are about 1e-7 apart, so adding 1e-9 gives the same number back. Start and
    // end both become the time asked for, and rate 0 keeps the pose still.
    for (const float t : {1.0f, 2.5f, 100.0f}) {
        UpdateAt(t);
        const XAnimScheduleEntry* e = scheduler->FindEntry(id);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->fStart, t);
        EXPECT_EQ(e->fEnd, t);
        EXPECT_EQ(instance->GetClipState(kB)->Rate, 0.0f);
    }
}

TEST_F(AnimScheduler, NegativeDelayQueuesAfterWhatPlays)
{
    Play(kB, 0);
    // Delay -1 means after the playing clip: kB ends at 1, so kC starts there, and its offset of
    // -1 makes the local time 0 at that moment.
    const uint32_t next = Play(kC, 0, -1);
    EXPECT_TRUE(scheduler->IsScheduled(next));
    EXPECT_FALSE(scheduler->IsActive(next));
    EXPECT_EQ(scheduler->FindEntry(next)->fStart, 1.0f);
    ExpectWeights(0.5f, {{kB, 1}});
    ExpectWeights(1.0f, {{kC, 1}});
    EXPECT_TRUE(scheduler->IsActive(next));
    EXPECT_EQ(instance->GetClipState(kC)->Rate, 1.0f);
    EXPECT_EQ(instance->GetClipState(kC)->Offset, -1.0f);
    // A negative length fades up to the end of what plays (2): over [1, 2].
    scheduler->SetTime(1.0f);
    const uint32_t fade = Play(kBC, -1);
    EXPECT_EQ(scheduler->FindEntry(fade)->fBlendStart, 1.0f);
    ExpectWeights(1.5f, {{kC, 0.5f}, {kBC, 0.5f}});
}

TEST_F(AnimScheduler, StopQueuedLeavesThePlayingAndStopAllClearsEveryWeight)
{
    const uint32_t playing = Play(kA, 0);
    const uint32_t queued = Play(kC, 0, 5);
    UpdateAt(0);
    EXPECT_EQ(scheduler->Stop(kAnimStopQueued), S_OK);
    EXPECT_FALSE(scheduler->IsScheduled(queued));
    EXPECT_TRUE(scheduler->IsActive(playing));
    EXPECT_EQ(Weight(kA), 1.0f);
    Play(kC, 0, 5);
    EXPECT_EQ(scheduler->Stop(kAnimStopAll), S_OK);
    EXPECT_EQ(scheduler->GetActive().size() + scheduler->GetQueued().size(), 0u);
    EXPECT_EQ(Weight(kA), 0.0f);
    const uint32_t again = Play(kB, 0);
    UpdateAt(0);
    // Ids and the kAnimStop constants go through the same signed parameter. The weight is cleared
    // by Stop itself, with no update in between.
    EXPECT_EQ(scheduler->Stop(static_cast<int32_t>(again)), S_OK);
    EXPECT_FALSE(scheduler->IsScheduled(again));
    EXPECT_EQ(Weight(kB), 0.0f);
}

TEST_F(AnimScheduler, IndependentEntriesAreNeitherCrossFadedNorWeighted)
{
    Play(kA, 0);
    UpdateAt(0);
    // Played as an ordinary entry, AB would be at 0.5 by time 0.25 and pull A down to 0.5. As an
    // independent one it keeps the 0.25 set by hand, and A stays at 1.
    Play(kAB, 0.5f, 0, false, true);
    instance->SetClipWeight(kAB, 0.25f);
    ExpectWeights(0.25f, {{kA, 1}, {kAB, 0.25f}});
    EXPECT_EQ(scheduler->GetActive().size(), 2u);
}

// A and C share no target, so both play at full weight, and AC covers the targets of both. By its
// fade alone AC would be at 0.1 / 0.5 = 0.2 at the check; instead it is at full weight and the two
// others are gone.
TEST_F(AnimScheduler, FadingInOverTwoDisjointClipsRemovesBoth)
{
    Play(kA, 0);
    Play(kC, 0);
    UpdateAt(0);
    scheduler->SetTime(0.1f);
    Play(kAC, 0.5f);
    ExpectWeights(0.2f, {{kAC, 1}});
    ASSERT_EQ(scheduler->GetActive().size(), 1u);
    EXPECT_EQ(scheduler->GetActive()[0].GetState(), kAnimBlendFull);
}

TEST_F(AnimScheduler, FadingInOverTwoClipsThatShareATargetKeepsFading)
{
    Play(kAB, 0);
    UpdateAt(0);
    Play(kBC, 0.5f);  // AB fades out over [0, 0.5], BC in
    scheduler->SetTime(0.1f);
    Play(kB, 0.5f);
    // BC, at weight 0.2, is carried on from there down to 0 at 0.6: fade [-1.9, 0.6]. At 0.2:
    // AB 0.6, BC 0.16, B 0.2; the others share 0.8 in proportion, 0.8 / 0.76 each.
    ExpectWeights(0.2f, {{kAB, 0.8f / 0.76f * 0.6f}, {kBC, 0.8f / 0.76f * 0.16f}, {kB, 0.2f}});
    ASSERT_EQ(scheduler->GetActive().size(), 3u);
    EXPECT_EQ(scheduler->GetActive()[2].GetState(), kAnimBlendFadingIn);
    // The start is worked out backwards so that BC's weight does not jump: at 0.1 it is 0.2 with
    // 0.5 s left until 0.6, so the fade spans 0.5 / 0.2 = 2.5 s and begins at 0.6 - 2.5 = -1.9.
    EXPECT_NEAR(scheduler->GetActive()[1].fBlendStart, -1.9f, 1e-5f);
}

// Play answers kAnimNoEntry for a clip index past the end, for speed 0, for a negative speed and
// for a scheduler without an instance.
TEST_F(AnimScheduler, RefusedPlaysScheduleNothing)
{
    EXPECT_EQ(Play(kClipCount, 0), kAnimNoEntry);
    EXPECT_EQ(scheduler->Play(kA, false, false, false, 0, 0.0f, 0), kAnimNoEntry);
    EXPECT_EQ(scheduler->Play(kA, false, false, false, 0, -1.0f, 0), kAnimNoEntry);
    EXPECT_EQ(scheduler->GetActive().size() + scheduler->GetQueued().size(), 0u);
    QimPtr<XAnimScheduler> unbound(QimNewObject<XAnimScheduler>());
    EXPECT_EQ(unbound->Play(0, false, false, false, 0, 1, 0), kAnimNoEntry);
    EXPECT_EQ(unbound->Update(), E_FAIL);
}

TEST_F(AnimScheduler, ClipWithoutDurationIsOnePose)
{
    // Rate and offset are read right after Play, so they hold before the first update. The entry
    // ends where it starts: one update both writes the pose, 1 + 2 = 3, and drops the entry.
    Play(kStill, 0);
    EXPECT_EQ(instance->GetClipState(kStill)->Rate, 0.0f);
    EXPECT_EQ(instance->GetClipState(kStill)->Offset, 0.0f);
    probe->c = 0;
    UpdateAt(0);
    EXPECT_EQ(probe->c, 3.0f);
    EXPECT_EQ(scheduler->GetActive().size(), 0u);
    // Looping, it stays one pose without ever advancing.
    const uint32_t id = Play(kStill, 0, 0, true);
    UpdateAt(7);
    EXPECT_TRUE(scheduler->IsActive(id));
    EXPECT_EQ(instance->GetClipState(kStill)->Rate, 0.0f);
}
