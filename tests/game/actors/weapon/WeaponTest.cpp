/*
 * Supplies the world that the weapon tests run in, and the test round class registered with it.
 * Set-up goes from the physics base through activities and explosions to the weapon manager, and
 * tear-down takes them apart in the opposite order. Rounds made by a test are kept in the fixture
 * until then.
 */
#include "tests/game/actors/weapon/WeaponTest.h"

#include "game/framework/TaskMan.h"

QIM_DEFINE_GUID(CLSID_TestRound, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, 0xF0);

QIM_BEGIN_INTERFACE_MAP(TestRound)
QIM_CHAIN_ENTRY(Round)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(TestRound, Round, &CLSID_TestRound)

void WeaponTest::QueueTestClasses()
{
    PhysicsTest::QueueTestClasses();
    QimClass::QueueRegistration(TestRound::GetClassObject());
}

void WeaponTest::SetUp()
{
    PhysicsTest::SetUp();
    m_activities = static_cast<ActivityMan*>(CreateTaskObject(CLSID_ActivityMan));
    m_activities->Init();
    m_explosions = static_cast<ExplosionMan*>(CreateTaskObject(CLSID_ExplosionMan));
    m_explosions->Init();
    m_weapons.emplace();
    m_weapons->Init();
}

void WeaponTest::TearDown()
{
    // The test rounds are shut down and released while the managers still exist.
    for (auto& r : m_rounds) r->Shutdown();
    m_rounds.clear();
    // The pool's records leave the collision manager, which outlives the rounds.
    for (uint32_t i = 0; i < WeaponMan::kPoolSize; ++i)
        if (CollidableEntity* member = W().GetPoolMember(i)) member->Shutdown();
    for (Round* single : {W().m_pBazookaRound.get(), W().m_pHomingRound.get(), W().m_pGrenadeRound.get()}) single->Shutdown();
    m_weapons.reset();
    m_explosions = nullptr;
    m_activities = nullptr;
    PhysicsTest::TearDown();
}

TestRound& WeaponTest::MakeRound(int32_t kind)
{
    QimPtr<TestRound> r(static_cast<TestRound*>(CreateTaskObject(CLSID_TestRound)));
    r->Init();
    r->Bind(kind);
    m_rounds.push_back(r);
    return *r;
}

void WeaponTest::Step(Round& round, uint32_t time)
{
    // The clock is set first, so code reading it during the update sees the same time as the
    // argument.
    g_pTaskMan->m_uGameTime = time;
    round.Update(time);
}
