// Sound entities: sample names, the end of a non-looping sound, panning after the followed
// object, snapshots of both classes and what a restore starts again.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "game/framework/AppLink.h"
#include "game/framework/TrackedObjectRegistry.h"
#include "game/match/physics/CollidableEntity.h"
#include "game/world/audio/BaseSound.h"
#include "game/world/audio/RandomSound.h"
#include "tests/game/audio/AudioTest.h"

namespace {

// These tests attach sound tasks under one root task, drive them with explicit game times and
// compare both the entity's state and the sound instance behind it. Playing, end time and looping
// belong to the entity and go into its snapshot block, while the instance shows what the fake
// device really plays. A restore runs in two steps: LoadState takes the block in, then PostRestore
// decides whether the sound starts again. The tracked-object table is static, so it is reset on
// both sides of each test.
class SoundEntities : public AudioTest {
protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        m_root = Make("root");
        Man().SetRoot(m_root);
        TrackedObjectRegistry::Reset();
    }
    void TearDown() override
    {
        TrackedObjectRegistry::Reset();
        m_root = nullptr;
        AudioTest::TearDown();
    }
    QimPtr<BaseSound> Attach(int32_t sample, bool loop)
    {
        // The header gives one channel, 44,100 Hz and 66,150 frames, so each attached sound lasts
        // 1500 ms. The sample must be 0 to 126, because GetMiscSoundName answers null outside that
        // range.
        AddSound((std::string("Misc/") + GetEffectName(sample)).c_str(), {1, 44100, 66150});
        return BaseSound::CreateAttached(sample, 0, loop, m_root);
    }
    // Skips the five characters of "Misc/".
    static std::string GetEffectName(int32_t sample) { return BaseSound::GetMiscSoundName(sample) + 5; }

    QimPtr<TestGameTask> m_root;
};

TEST_F(SoundEntities, SampleNames)
{
    EXPECT_STREQ(BaseSound::GetMiscSoundName(0), "Misc/airstrike");
    EXPECT_STREQ(BaseSound::GetMiscSoundName(126), "Misc/Steal_SFX");
    EXPECT_STREQ(BaseSound::GetSampleName(0, 25), "Misc/fuse");
    EXPECT_STREQ(BaseSound::GetSampleName(2, 56), "Speech/English/youllregretthat");
    EXPECT_STREQ(BaseSound::GetSampleName(33, 0), "Speech/ZombieAttack/amazing");
    for (int32_t n : {127, -1, 1000}) {
        EXPECT_EQ(BaseSound::GetSampleName(0, n), nullptr) << n;
        EXPECT_EQ(BaseSound::GetMiscSoundName(n), nullptr) << n;
    }
    // Speech numbers past the speech samples run on into the effect names.
    EXPECT_STREQ(BaseSound::GetSampleName(2, 57), "Speech/English/airstrike");
    // The limit applies to the number passed in, before the speech samples are taken off. 57
    // becomes effect 57 - 57 = 0, but 127 is refused although 127 - 57 = 70 would be an effect.
    EXPECT_EQ(BaseSound::GetSampleName(2, 127), nullptr);
}

TEST_F(SoundEntities, ANonLoopingSoundPlaysUntilTheFirstTickAfterItsEnd)
{
    Man().SetGameTime(10000);
    QimPtr<BaseSound> fuse = Attach(25, false);
    EXPECT_EQ(m_root->GetFirstChild(), fuse.get());
    fuse->Play();
    EXPECT_EQ(fuse->GetState().endTime.v, 11500u);
    // The last step lands exactly on 11500, the end time, and the sound must still count as
    // playing there. Only a tick later than the end stops it, which also sets the end time back to
    // 0.
    for (uint32_t t = 10020; t <= 11500; t += 20) {
        fuse->Update(t);
        ASSERT_TRUE(fuse->IsPlaying()) << t;
    }
    fuse->Update(11520);
    EXPECT_FALSE(fuse->IsPlaying());
    EXPECT_EQ(fuse->GetState().endTime.v, 0u);

    QimPtr<BaseSound> loop = Attach(29, true);
    loop->Play();
    // Far past its length a looping sound goes on; only Stop ends it.
    loop->Update(1000000);
    EXPECT_TRUE(loop->IsPlaying());
    loop->Stop();
    EXPECT_FALSE(loop->GetInstance()->IsPlaying());
}

// The end time is part of the match state, so it may depend only on the game time and the file's
// header. Each pass sets up the player differently, plays the same six sounds from time 5000 and
// requires identical state blocks, even where nothing can be heard.
TEST_F(SoundEntities, TheEndTimeIsTheFilesOwnLengthWhateverTheDeviceDoes)
{
    // Samples 24 and 25 once, 29 looping; 26 has no file, 27 a header of rate 0, 28 of 0 frames.
    const std::map<std::string, FakeSoundFile> files = {
        {"/res/Audio/Misc/" + GetEffectName(24) + ".wav", {1, 22050, 11025}},  // 500 ms
        {"/res/Audio/Misc/" + GetEffectName(25) + ".wav", {2, 48000, 100000}},  // 2083.33 ms
        {"/res/Audio/Misc/" + GetEffectName(29) + ".wav", {1, 8000, 12345}},    // 1543.125 ms
        {"/res/Audio/Misc/" + GetEffectName(27) + ".wav", {1, 0, 500}},
        {"/res/Audio/Misc/" + GetEffectName(28) + ".wav", {1, 44100, 0}},
        {"/res/Audio/busy.wav", {1, 44100, 441000}},
    };
    const struct {
        int32_t sample;
        bool loop;
        uint32_t end;
        bool playable;
    } sounds[] = {{24, false, 5500, true},  {25, false, 7083, true},  {29, true, 6543, true},
                  {26, false, 5000, false}, {27, false, 5000, false}, {28, false, 5000, false}};
    enum Setting { kPlays, kEffectsOff, kChannelsBusy, kNoDeviceOpens, kHeadless };
    std::vector<uint8_t> first;
    for (Setting setting : {kPlays, kEffectsOff, kChannelsBusy, kNoDeviceOpens, kHeadless}) {
        SCOPED_TRACE(setting);
        Player().Shutdown();
        auto device = std::make_unique<FakeAudioDevice>();
        device->m_files = files;
        device->m_bCanOpen = setting != kNoDeviceOpens;
        if (setting == kHeadless) {
            // With only a file reader the player can still read headers, so the lengths stay known
            // although there is no device to play on.
            Player().SetFileReader(std::move(device));
            m_pDevice = nullptr;
        } else {
            m_pDevice = device.get();
            Player().SetDevice(std::move(device));
        }
        Player().Init();
        SetOpenALSoundPlayerSfxEnabled(setting != kEffectsOff);
        std::vector<QimPtr<SoundInstance>> busy;
        // Fills channels 1 to count - 1 with looping sounds, so that the sounds under test find
        // none left. Under the other settings the loop ends before its first step.
        for (uint32_t i = 1; setting == kChannelsBusy && i < Player().GetChannelCount(); ++i) {
            busy.push_back(Sound("busy", true));
            busy.back()->Play();
        }
        // Set again in every pass, since the end times in the blocks are counted from it.
        Man().SetGameTime(5000);
        std::vector<uint8_t> blocks;
        for (const auto& c : sounds) {
            QimPtr<BaseSound> s = BaseSound::CreateAttached(c.sample, 0, c.loop, m_root);
            s->Play();
            EXPECT_EQ(s->GetState().endTime.v, c.end) << c.sample;
            // The entity's end time is the same everywhere, but the instance sounds only under the
            // first setting and only with a usable file.
            EXPECT_EQ(s->GetInstance()->IsPlaying(), setting == kPlays && c.playable) << c.sample;
            std::vector<uint8_t> block(s->GetStateSize());
            s->SaveState(block.data());
            blocks.insert(blocks.end(), block.begin(), block.end());
            s->Stop();
            Man().RemoveTask(m_root, s.get());
        }
        // The first pass, in which everything plays, supplies the reference for the later ones.
        if (first.empty()) first = blocks;
        EXPECT_TRUE(blocks == first) << "the blocks of the match are the same on every device";
        for (QimPtr<SoundInstance>& b : busy) b->Stop();
    }
    SetOpenALSoundPlayerSfxEnabled(true);
    // The last pass leaves the player without a device and m_pDevice null, so both are set up
    // again, after the global effects switch is back on.
    StartPlayer(5);
}

TEST_F(SoundEntities, PanFollowsTheObjectAcrossTheScreen)
{
    // Camera at the origin, one world unit to half the screen width.
    AppLink::s_fCx = AppLink::s_fCy = 0.0f;
    AppLink::s_fCz = AppLink::s_fHalfWidth = AppLink::s_fHalfHeight = 1.0f;
    QimPtr<CollidableEntity> body = static_cast<CollidableEntity*>(CreateTaskObject(CLSID_CollidableEntity));
    body->Init();
    const int32_t id = TrackedObjectRegistry::Register(body);
    QimPtr<BaseSound> sheep = Attach(45, true);
    sheep->SetFollowId(id);
    sheep->Play();
    struct Case {
        float x, pan;
    };
    // With the camera at 0 and depth and half width at 1, the object's x is also its pan: -1 is
    // the left edge, 1 the right.
    for (const Case& c : {Case{-1.0f, -1.0f}, Case{0.0f, 0.0f}, Case{1.0f, 1.0f}}) {
        body->SetPositionXY(false, c.x, 0.0f);
        EXPECT_EQ(sheep->Update(20), 20u);
        EXPECT_EQ(sheep->GetInstance()->GetPan(), c.pan) << c.x;
    }
    // An id outside the registry's table follows nothing.
    sheep->GetInstance()->SetPan(0.5f);
    for (int32_t bad : {400, -7}) {
        sheep->SetFollowId(bad);
        sheep->Update(40);
        EXPECT_EQ(sheep->GetInstance()->GetPan(), 0.5f);
    }
    sheep->Stop();
    body->Shutdown();
}

// The 72-byte block: the six values with guard words around each, the playing byte's
// padding holding the task fill byte, then the suspended byte.
std::vector<uint8_t> ExpectedBlock(int32_t sample, int32_t followId, uint32_t loop, uint8_t playing, uint32_t end)
{
    std::vector<uint8_t> b;
    // Writes the low byte first, whatever the byte order of the machine.
    auto word = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    // Each value takes twelve bytes, guard, value, guard, so value n starts at offset 4 + 12 * n:
    // the sample at 4, the follow id at 28, the loop flag at 40. Playing follows at 52, the end
    // time at 64 and the suspended byte at 72, which makes 73 bytes in all.
    for (uint32_t v : {uint32_t(sample), 0u, uint32_t(followId), loop}) word(0xC01EE10C), word(v), word(0xC01EE10C);
    word(0xC01EE10C);
    b.insert(b.end(), {playing, 0xFA, 0xFA, 0xFA});
    word(0xC01EE10C);
    word(0xC01EE10C), word(end), word(0xC01EE10C);
    b.push_back(0);  // suspended
    return b;
}

TEST_F(SoundEntities, SnapshotBlocksRoundTrip)
{
    Man().SetGameTime(2000);
    QimPtr<BaseSound> fuse = Attach(25, true);
    fuse->SetFollowId(7);
    fuse->Play();
    ASSERT_EQ(fuse->GetStateSize(), 73u);
    std::vector<uint8_t> block(73);
    EXPECT_EQ(fuse->SaveState(block.data()), 73u);
    // The end is 2000 + 1500 = 3500, and it is stored for a looping sound as well.
    EXPECT_EQ(block, ExpectedBlock(25, 7, 1, 1, 3500));

    static const int32_t samples[] = {18, 19, 20};
    static const int32_t banks[] = {0, 0, 0};
    AddSound("Misc/explosion_1");
    QimPtr<RandomSound> boom = RandomSound::CreateAttached(3, samples, banks, false, m_root);
    ASSERT_EQ(boom->GetStateSize(), 74u);
    std::vector<uint8_t> random(74);
    EXPECT_EQ(boom->SaveState(random.data()), 74u);
    // Never played and following nothing, it holds the first candidate's sample, follow id -1 and
    // end time 0.
    std::vector<uint8_t> expected = ExpectedBlock(18, -1, 0, 0, 0);
    expected.insert(expected.begin(), 0);  // the candidate index first
    EXPECT_EQ(random, expected);

    // Loading the fuse's block into the other sound gives it the fuse's state.
    QimPtr<BaseSound> other = Attach(26, false);
    EXPECT_EQ(other->LoadState(block.data()), 73u);
    std::vector<uint8_t> again(73);
    other->SaveState(again.data());
    EXPECT_EQ(again, block);
    // Changes the leading index byte alone; the rest of the block stays as saved.
    random[0] = 2;
    boom->LoadState(random.data());
    EXPECT_EQ(boom->GetIndex(), 2);
    fuse->Stop();
    other->Stop();
}

TEST_F(SoundEntities, ARestoreStartsPlayingSoundsAgainButNotTheImpactAndFanfare)
{
    struct Case {
        int32_t sample;
        bool restarted;
    };
    for (const Case& c : {Case{25, true}, Case{24, false}, Case{78, false}}) {
        QimPtr<BaseSound> s = Attach(c.sample, true);
        s->Play();
        std::vector<uint8_t> block(73);
        s->SaveState(block.data());
        // Counted after Play, so that only a file opened by the restore adds to it.
        const size_t opened = Device().m_opened.size();
        s->LoadState(block.data());
        s->PostRestore();
        EXPECT_EQ(s->IsPlaying(), c.restarted) << c.sample;
        EXPECT_EQ(s->GetInstance()->IsPlaying(), c.restarted) << c.sample;
        // Started again: its file opened anew, from the beginning.
        EXPECT_EQ(Device().m_opened.size(), opened + (c.restarted ? 1 : 0)) << c.sample;
        s->Stop();
    }
}

TEST_F(SoundEntities, ATurnSnapshotRestoreStartsTheFuseAgainFromTheBeginning)
{
    QimPtr<BaseSound> fuse = Attach(25, true);
    fuse->Play();
    // Starts as a failure, so S_OK later proves that the callback ran. The request itself only
    // queues the work, and the next Tick carries it out.
    HRESULT result = E_FAIL;
    auto done = [](void* p, HRESULT hr) { *static_cast<HRESULT*>(p) = hr; };
    std::vector<uint8_t> buffer(Man().GetSnapshotSize(kTaskGroupTurn));
    ASSERT_EQ(Man().RequestSnapshot(kTaskGroupTurn, buffer.data(), uint32_t(buffer.size()), done, &result), S_OK);
    Tick();
    ASSERT_EQ(result, S_OK);
    // Silenced after the snapshot was taken, so the fuse can only be playing later if the restore
    // started it.
    fuse->Stop();
    const size_t opened = Device().m_opened.size();
    result = E_FAIL;
    ASSERT_EQ(Man().RequestRestore(kTaskGroupTurn, buffer.data(), uint32_t(buffer.size()), done, &result), S_OK);
    Tick();
    ASSERT_EQ(result, S_OK);
    EXPECT_TRUE(fuse->IsPlaying());
    EXPECT_TRUE(fuse->GetInstance()->IsPlaying());
    ASSERT_EQ(Device().m_opened.size(), opened + 1);
    EXPECT_EQ(Device().m_opened.back(), "/res/Audio/Misc/fuse.wav");
    fuse->Stop();
}

TEST_F(SoundEntities, ARestoredBlockWithAnUnknownSamplePlaysNothing)
{
    QimPtr<BaseSound> fuse = Attach(25, true);
    fuse->Play();
    std::vector<uint8_t> block(73);
    fuse->SaveState(block.data());
    const int32_t bad = 127;
    // Offset 4 is the sample number, just behind the first guard word. 127 is one past the last
    // effect name, 126.
    std::memcpy(block.data() + 4, &bad, 4);
    fuse->LoadState(block.data());
    const size_t opened = Device().m_opened.size();
    fuse->PostRestore();
    EXPECT_FALSE(fuse->IsPlaying());
    EXPECT_FALSE(fuse->GetInstance()->IsPlaying());
    EXPECT_EQ(Device().m_opened.size(), opened);
    // An ordinary Play must refuse the unknown sample in the same way.
    fuse->Play();
    EXPECT_FALSE(fuse->IsPlaying());
}

}  // namespace
