// The camera manager: its one camera, the scene camera and the input it passes on; and the
// camera of a scripted turn replayed from a snapshot.
#include <gtest/gtest.h>

#include <vector>

#include "game/match/GameSnapshot.h"
#include "game/match/physics/CollidableEntity.h"
#include "game/world/CameraMan.h"
#include "tests/game/world/CameraTest.h"

namespace {

// An id of the test's own, through which CreateTaskObject finds the class once it has been
// registered.
QIM_DEFINE_GUID(CLSID_CameraTestRoot, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x61, 0xF0);

// The root of the test's tree: hands the tick's input on with no player, so the camera reads
// the front-end pads.
class CameraTestRoot : public BaseEntity {
    QIM_DECLARE_CLASS(CameraTestRoot)
public:
    // Drops the player and the last argument it was given and passes kNoPlayer and 0 instead. Only
    // direct children are called; reaching anything deeper is up to them.
    void HandleInput(uint32_t time, uint32_t, uint32_t) override
    {
        for (TaskObject* c = GetFirstChild(); c; c = c->GetNextSibling()) c->HandleInput(time, kNoPlayer, 0);
    }
};

// Adds no interface of its own; a query goes on to BaseEntity.
QIM_BEGIN_INTERFACE_MAP(CameraTestRoot)
QIM_CHAIN_ENTRY(BaseEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(CameraTestRoot, BaseEntity, &CLSID_CameraTestRoot)

class CameraManTest : public CameraTest {
protected:
    // CreateTaskObject makes the root by class id, so the class has to be queued along with the
    // fixture's own.
    void QueueTestClasses() override
    {
        CameraTest::QueueTestClasses();
        QimClass::QueueRegistration(CameraTestRoot::GetClassObject());
    }
    // Counts direct children only: a camera's sound is not counted as a child of the manager.
    static uint32_t Children(TaskObject* t)
    {
        uint32_t n = 0;
        for (TaskObject* c = t->GetFirstChild(); c; c = c->GetNextSibling()) ++n;
        return n;
    }
};

}  // namespace

TEST_F(CameraManTest, TheManagerOwnsOneCameraAndPassesTheInputOn)
{
    QimPtr<CameraMan> man(static_cast<CameraMan*>(CreateTaskObject(CLSID_CameraMan)));
    ASSERT_TRUE(man);
    // Both the accessor and the global are already set by creation, before Init. The camera is
    // checked only after Init.
    EXPECT_EQ(CameraMan::GetInstance(), man.get());
    EXPECT_EQ(g_pCameraMan, man.get());
    man->Init();
    Camera* camera = man->GetCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetParent(), man.get());
    EXPECT_EQ(Camera::GetInstance(), camera);
    EXPECT_EQ(camera->m_fTargetDistance, 95.0f) << "initialised";
    EXPECT_EQ(camera->m_vLevelCentre.x, 640.0f);
    EXPECT_EQ(Children(camera), 1u) << "its sound";

    m_scene = QimNewObject<XCamera>();
    man->SetSceneCamera(m_scene.get());
    EXPECT_EQ(camera->GetSceneCamera(), static_cast<IXCamera*>(m_scene.get()));
    // The eye is read with no Update in between, so attaching the scene camera must itself place
    // it. The target lies one unit in front, at z 159 against 160, so the view looks straight
    // along negative z.
    EXPECT_EQ(Eye().x, 640.0f);
    EXPECT_EQ(Eye().y, 370.0f);
    EXPECT_EQ(Eye().z, 160.0f);
    EXPECT_EQ(m_scene->GetTargetPosition()->z, 159.0f);
    EXPECT_EQ(m_scene->GetUpVector()->y, 1.0f);

    // The pad goes in through the player manager, and the camera sees it only when the manager
    // under test passes HandleInput on. The zoom button then moves the near camera to level 2.
    m_players->InjectPadState(0, Pad(kPadWindBar));
    man->HandleInput(20, kNoPlayer, 0);
    EXPECT_EQ(camera->m_uZoomLevel, 2u);
    EXPECT_EQ(camera->GetPad().uPressed, kPadWindBar);
    EXPECT_EQ(man->Update(20), 20u);

    // A second Init replaces the camera instead of adding one, so the pointer taken above must not
    // be used from here on.
    man->Init();
    EXPECT_NE(man->GetCamera(), nullptr);
    EXPECT_EQ(Children(man.get()), 1u) << "the earlier camera leaves the tree";
    // Dropping this reference ends the manager and its camera, and both must clear their global
    // pointers on the way out.
    man = nullptr;
    EXPECT_EQ(g_pCameraMan, nullptr);
    EXPECT_EQ(Camera::GetInstance(), nullptr);
}

TEST_F(CameraManTest, AScriptedTurnReplayedFromItsSnapshotEndsWithTheSameCameraBytes)
{
    QimPtr<TaskObject> root = CreateTaskObject(CLSID_CameraTestRoot);
    Man().SetRoot(root.get());
    ASSERT_EQ(Man().AddTask(root.get(), m_activities.get()), S_OK);
    ASSERT_EQ(Man().AddTask(root.get(), m_players.get()), S_OK);
    QimPtr<CameraMan> man(static_cast<CameraMan*>(CreateTaskObject(CLSID_CameraMan)));
    man->Init();
    ASSERT_EQ(Man().AddTask(root.get(), man.get()), S_OK);
    m_scene = QimNewObject<XCamera>();
    const XProjectionParameters view = {-1.0f, 1.0f, -0.5f, 0.5f, 20.0f, 21000.0f, 0};
    m_scene->SetProjectionParameters(&view);
    man->SetSceneCamera(m_scene.get());
    Camera& camera = *man->GetCamera();
    camera.SetMode(kCameraModeFollow);

    // A round in flight, moved by a task whose count is part of the snapshot.
    QimPtr<CollidableEntity> round(static_cast<CollidableEntity*>(CreateTaskObject(CLSID_CollidableEntity)));
    const int32_t id = round->GetTrackedId();
    m_activities->AddActivity("round", 3, &id);
    TestGameTask* mover = Make("mover");
    // The position depends only on the count in m_State: a count of 3 gives (327, 212). Restoring
    // the count therefore makes the round retrace its path, which a counter captured by the lambda
    // would not do.
    mover->m_onUpdate = [&](TestGameTask* t) {
        const float n = static_cast<float>(t->m_State.nValue++);
        round->SetPositionXY(false, 300.0f + 9.0f * n, 200.0f + 4.0f * n);
    };
    ASSERT_EQ(Man().AddTask(root.get(), mover), S_OK);

    // Drags, a jump that lets the view come back, pinches both ways, then nothing.
    auto script = [](int i) {
        if (i < 5) return Pad(0);
        if (i < 15) return Pad(kPadPan, {{0, static_cast<int8_t>((i * 13) % 50 - 25)}, {1, static_cast<int8_t>(i - 10)}});
        if (i < 17) return Pad(kPadJump);
        if (i < 25) return Pad(kPadZoom, {{8, static_cast<int8_t>(i < 21 ? 60 : -90)}});
        if (i == 27) return Pad(kPadWindBar);
        return Pad(0);
    };
    // Plays the 40 ticks and returns the camera's saved bytes, so two runs can be compared whole.
    auto run = [&] {
        for (int i = 0; i < 40; ++i) {
            m_players->InjectPadState(0, script(i));
            Tick();
        }
        std::vector<uint8_t> block(camera.GetStateSize());
        camera.SaveState(block.data());
        return block;
    };

    Tick(3);
    std::vector<uint8_t> start(camera.GetStateSize());
    GameSnapshot snapshot;
    // Completion is checked only after one more tick, so the reference block is saved after that
    // tick too.
    ASSERT_EQ(snapshot.Capture(kSnapshotGroup1 | kSnapshotChecksums, 0), S_OK);
    Tick();
    ASSERT_TRUE(snapshot.IsComplete());
    camera.SaveState(start.data());
    const std::vector<uint8_t> first = run();
    // If the script left the camera unchanged, the comparison of the two runs would pass without
    // proving anything.
    EXPECT_NE(first, start);
    EXPECT_EQ(camera.m_uZoomLevel, 2u);

    ASSERT_EQ(snapshot.Restore(kSnapshotGroup1, 0), S_OK);
    // A neutral pad is injected for the tick in which the restore completes, so that no input
    // disturbs the state compared with start.
    m_players->InjectPadState(0, Pad(0));
    Tick();
    ASSERT_TRUE(snapshot.IsComplete());
    ASSERT_EQ(snapshot.GetResult(), S_OK);
    std::vector<uint8_t> restored(camera.GetStateSize());
    camera.SaveState(restored.data());
    EXPECT_EQ(restored, start);
    EXPECT_EQ(run(), first);

    // The root is cleared while round still exists, because the mover's callback refers to that
    // local variable.
    m_camera = nullptr;
    Man().ClearRoot();
    man = nullptr;
}
