/*
 * Describes the fields of the basic tree nodes and manages the reference a group holds on its
 * core.
 */
#include "src/scene/nodes/XNode.h"

#include "src/scene/nodes/XCore.h"

namespace {

constexpr const char* kUpdateModeItems[] = {"kUpdateModeStatic", "kUpdateModeDynamic", "kUpdateModeIgnore", nullptr};
constexpr XSubType kSubTypeNode = {"XNode", nullptr, nullptr};
constexpr XSubType kSubTypeCore = {"XCore", nullptr, nullptr};
// Radius -1 means empty; radius 0 would instead be a point at the origin.
constexpr XMath::XBoundSphere kEmptyBounds = {0.0f, 0.0f, 0.0f, -1.0f};

}  // namespace

const XSubType g_SubType_UpdateModeEnum = {"UpdateMode", nullptr, kUpdateModeItems};

QIM_BEGIN_FIELDS(XNode)
QIM_FIELD(BoundSphere, Bounds, m_Bounds, &kEmptyBounds)
QIM_ENUM_FIELD(BoundMode, m_BoundMode, &g_SubType_UpdateModeEnum, kUpdateModeDynamic)
QIM_FIELD(String, Name, m_Name)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XInteriorNode)
QIM_ARRAY_FIELD_EX(Ctr, Children, m_Children, 0, &kSubTypeNode, nullptr)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XGroup)
QIM_FIELD_EX(Ctr, Core, m_pCore, 0, &kSubTypeCore, nullptr)
QIM_END_FIELDS()

XGroup::~XGroup()
{
    // Gives up this group's reference only; a core shared with other groups lives on.
    if (m_pCore) m_pCore->Release();
}

void XGroup::SetCore(XCore* pCore)
{
    XCore* old = m_pCore;
    m_pCore = pCore;
    // Setting the same core again with a count of 1 goes to 2 and back to 1; releasing first would
    // destroy it.
    if (pCore) pCore->AddRef();
    if (old) old->Release();
}
