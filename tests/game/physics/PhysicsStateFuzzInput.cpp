/*
 * Builds a live world of managers and six moving bodies, then sets off one blast so that the saved
 * blocks describe a match in progress. One task's state is then overwritten through Overlay, and
 * the calls that follow work on that state only if the task's own check accepted it. Whichever
 * branch runs, the bodies are shut down while the managers still exist, and the landscape is
 * released last.
 */
#include "tests/game/physics/PhysicsStateFuzzInput.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "game/framework/ActivityMan.h"
#include "game/match/physics/CollidableEntity.h"
#include "game/match/physics/CollisionMan.h"
#include "game/match/physics/ExplosionMan.h"
#include "game/world/LandscapeMan.h"
#include "src/core/object/QimPtr.h"
#include "tests/game/world/TestLandscape.h"

namespace {

template <class T>
QimPtr<T> Make(const GUID& clsid)
{
    // The class must be registered and must be a T, because the result is cast unchecked and used
    // at once.
    QimPtr<T> p(static_cast<T*>(CreateTaskObject(clsid)));
    p->Init();
    return p;
}

// The input's bytes over the task's own saved block; whether the check let it in.
bool Overlay(TaskObject& task, const uint8_t* pData, size_t size)
{
    std::vector<uint8_t> block(task.GetStateSize());
    task.SaveState(block.data());
    // A short input changes only the front of the block and leaves real state behind it; a long
    // one is cut at the block's size. With no bytes at all the task's own block goes through the
    // check unchanged.
    std::memcpy(block.data(), pData, std::min(size, block.size()));
    if (!task.CheckState(block.data())) return false;
    task.LoadState(block.data());
    return true;
}

}  // namespace

void RunPhysicsStateFuzzInput(const uint8_t* pData, size_t size)
{
    // The first byte is read as the selector below, so there must be one.
    if (size == 0) return;
    TestLandscape land;
    if (!land.NewFlatGround()) return;
    {
        // Locals of this block die in reverse order: the bodies, the explosion, collision and
        // activity managers, then the landscape manager, all before the landscape itself is
        // released.
        LandscapeMan landMan(&land);
        QimPtr<ActivityMan> activities = Make<ActivityMan>(CLSID_ActivityMan);
        QimPtr<CollisionMan> coll = Make<CollisionMan>(CLSID_CollisionMan);
        QimPtr<ExplosionMan> explosions = Make<ExplosionMan>(CLSID_ExplosionMan);
        std::vector<QimPtr<CollidableEntity>> bodies;
        for (int i = 0; i < 6; ++i) {
            QimPtr<CollidableEntity> b = Make<CollidableEntity>(CLSID_CollidableEntity);
            b->SetPositionXY(false, 10.0f + 8.0f * float(i), 20.0f);
            CollisionRecord templ = {};
            templ.uType = 1u << (1 + i);
            templ.uFlags = 0xFFFF;
            templ.fHalfWidth = templ.fHalfHeight = 1.5f;
            b->AddCollisionRecord(templ);
            b->SetVelocityXY(float(i) * 20 - 50, -30);
            bodies.push_back(b);
        }
        const ExplosionParams blast = {20, 5, 50, 10, 30, 10, 100, 20, 30, 15, 6, 0, 40, 0};
        explosions->Explode(blast, nullptr);

        const uint8_t* rest = pData + 1;
        const size_t restSize = size - 1;
        switch (pData[0] % 3) {
        case 0:
            if (!Overlay(*coll, rest, restSize)) break;
            for (auto& b : bodies) b->Update(20);
            {
                const float centre[3] = {30, 20, 0};
                float end[3] = {60, 0, 0};
                int32_t count = 0;
                CollidableEntity* hit = nullptr;
                coll->FindEntitiesInSphere(centre, nullptr, &count, 0, 50);
                coll->RayCast(centre, end, nullptr, 0, &hit);
                coll->GetDropDistance(centre, nullptr, 0, true, &hit, 100);
                coll->IsObjectBelow(centre, nullptr, 0, 10);
                explosions->DamageEntities(blast, nullptr);
            }
            for (int32_t i = coll->GetRecordCount() - 1; i >= 0; --i) {
                coll->FreezeRecord(i);
                coll->SetRecordEnabled(i, i % 2);
                coll->UnfreezeRecord(i);
            }
            while (coll->GetRecordCount() > 0) coll->RemoveRecord(0);
            // The table is empty now, so the indices the bodies still hold name no record; they
            // are reset before the shutdown below.
            for (auto& b : bodies) b->SetCollisionIndex(-1);
            break;
        case 1:
            if (!Overlay(*explosions, rest, restSize)) break;
            explosions->Explode(blast, nullptr);
            explosions->PlayExplosionSound();
            // The largest clock value is at or past any 32-bit end time, so whatever end times the
            // block carried are due.
            explosions->Update(0xFFFFFFFFu);
            break;
        default:
            if (!Overlay(*bodies[0], rest, restSize)) break;
            bodies[0]->Update(20);
            bodies[0]->ApplyPendingDamage();
            break;
        }
        for (auto& b : bodies) b->Shutdown();
    }
    land.ReleaseLandscape();
}
