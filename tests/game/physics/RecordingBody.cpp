/*
 * Creates test bodies through the task class system, places them and gives each one collision
 * record, then notes their contacts for the tests to read.
 */
#include "tests/game/physics/RecordingBody.h"

QIM_DEFINE_GUID(CLSID_TestBody, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x0F, 0x40);

QIM_BEGIN_INTERFACE_MAP(RecordingBody)
QIM_CHAIN_ENTRY(CollidableEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(RecordingBody, CollidableEntity, &CLSID_TestBody)

void RecordingBody::OnCollide(CollidableEntity* pOther, const float*)
{
    // Landscape contacts add a null to m_Hits, so both lists grow together here; a fall-out is
    // logged in m_Log alone.
    m_Log.push_back(pOther ? "collide entity" : "collide landscape");
    m_Hits.push_back(pOther);
}

QimPtr<RecordingBody> RecordingBody::Make(uint32_t type, uint32_t flags, float x, float y, float hw, float hh)
{
    QimPtr<RecordingBody> b(static_cast<RecordingBody*>(CreateTaskObject(CLSID_TestBody)));
    if (!b) return b;
    b->Init();
    b->GetState().drag.v = 0;
    b->SetPositionXY(false, x, y);
    CollisionRecord templ = {};
    templ.uType = type;
    templ.uFlags = flags;
    templ.fHalfWidth = hw;
    templ.fHalfHeight = hh;
    b->AddCollisionRecord(templ);
    b->MoveRecordToPosition();
    return b;
}
