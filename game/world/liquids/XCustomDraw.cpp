/*
 * Registers five shape classes with the object system and holds the few XCustomDraw methods that
 * are more than accessors. The field tables name the members of each class for the object files;
 * XWaterFront and XWaterBack add none of their own. XCustomDraw keeps one counted link to its
 * entity: SetTask replaces it, GetTask checks its class on each read, and the destructor drops it.
 * QueueCustomDrawShapeClasses hands the class objects over for registration.
 */
#include "game/world/liquids/XCustomDraw.h"

#include "game/framework/TaskObject.h"
#include "src/core/object/XCountedRef.h"

QIM_DEFINE_GUID(CLSID_XWaterFront, 0xFE40FEF7, 0x3DB8, 0x4116, 0x8E, 0x5F, 0x9D, 0x09, 0xDA, 0x7A, 0x4C, 0x61);
QIM_DEFINE_GUID(CLSID_XWaterBack, 0x9436BE27, 0x92DC, 0x423E, 0x9B, 0xAC, 0x48, 0x81, 0xE9, 0xD8, 0x11, 0xD0);
QIM_DEFINE_GUID(CLSID_XCustomDraw, 0x0C1D06C7, 0x832D, 0x44D2, 0xB1, 0x1A, 0xEE, 0x7D, 0x60, 0xC7, 0x6E, 0x92);
QIM_DEFINE_GUID(CLSID_XLiquidPatch, 0xC92605A6, 0xD277, 0x4864, 0xB9, 0x7B, 0xD0, 0xBF, 0x0C, 0x0F, 0x5E, 0x99);
QIM_DEFINE_GUID(CLSID_XDirectionalPatch, 0xFB6C8C95, 0xC716, 0x4A5E, 0xA3, 0x0D, 0xAF, 0x91, 0xFF, 0x1D, 0xF6, 0x3F);

// Gives back the reference the node holds, also one that came from the Task field of a file rather
// than from a call to SetTask.
XCustomDraw::~XCustomDraw() { SetTask(nullptr); }

TaskObject* XCustomDraw::GetTask() const
{
    // The null test guards the GetClass call, and the class test stands in for the run-time check
    // that static_cast does not make.
    if (!m_pTask || !ClassDerivesFrom(m_pTask->GetClass(), TaskObject::GetClassObject())) return nullptr;
    return static_cast<TaskObject*>(m_pTask);
}

void XCustomDraw::SetTask(IXSerializable* pTask) { XAssignCounted(m_pTask, pTask); }

QIM_BEGIN_FIELDS(XWaterFront)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XWaterBack)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XCustomDraw)
QIM_FIELD(Ctr, Task, m_pTask)
QIM_FIELD(Uint32, UserId, m_uUserId)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XLiquidPatch)
QIM_FIELD(Uint32, XSize, m_uXSize)
QIM_FIELD(Uint32, YSize, m_uYSize)
QIM_FIELD(Bool, Flipped, m_bFlipped)
QIM_ARRAY_FIELD(Uint8, VerticesA, m_VerticesA)
QIM_ARRAY_FIELD(Uint8, VerticesB, m_VerticesB)
QIM_ARRAY_FIELD(Uint16, Indices, m_Indices)
QIM_FIELD(Bool, UseStencil, m_bUseStencil)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XDirectionalPatch)
QIM_ARRAY_FIELD(Uint8, VerticesLeft, m_VerticesLeft)
QIM_ARRAY_FIELD(Uint8, VerticesRight, m_VerticesRight)
QIM_END_FIELDS()

QIM_IMPLEMENT_CONTAINER_CLASS(XWaterFront, XShape, &CLSID_XWaterFront)
QIM_IMPLEMENT_CONTAINER_CLASS(XWaterBack, XShape, &CLSID_XWaterBack)
QIM_IMPLEMENT_CONTAINER_CLASS(XCustomDraw, XShape, &CLSID_XCustomDraw)
QIM_IMPLEMENT_CONTAINER_CLASS(XLiquidPatch, XShape, &CLSID_XLiquidPatch)
QIM_IMPLEMENT_CONTAINER_CLASS(XDirectionalPatch, XShape, &CLSID_XDirectionalPatch)

void QueueCustomDrawShapeClasses()
{
    for (QimClass* c : {XWaterFront::GetClassObject(), XWaterBack::GetClassObject(), XCustomDraw::GetClassObject(),
                        XLiquidPatch::GetClassObject(), XDirectionalPatch::GetClassObject()})
        QimClass::QueueRegistration(c);
}
