/*
 * Runs the base mesh's update, then sets a hat model on a node of the cut-out model. The hat is
 * made on the first update with a hat number and a loaded instance, and then takes its position,
 * turn and size from the node's matrix on later updates.
 */
#include "game/world/BasePellumMesh.h"

#include <cmath>
#include <cstdio>

#include "src/core/math/XMathMatrix.h"
#include "src/core/object/QimDebug.h"
#include "src/qimhelp/ResourceShortcuts.h"

QIM_DEFINE_GUID(CLSID_BasePellumMesh, 0x3C9E51A2, 0x7B04, 0x4D6F, 0xA1, 0x58, 0x2E, 0x93, 0x0D, 0x47, 0xB6, 0x1D);

QIM_BEGIN_INTERFACE_MAP(BasePellumMesh)
QIM_CHAIN_ENTRY(BaseMesh)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(BasePellumMesh, BaseMesh, &CLSID_BasePellumMesh)

uint32_t BasePellumMesh::Update(uint32_t now)
{
    // The base goes first, so the hat is placed on the instance as this update leaves it.
    const uint32_t result = BaseMesh::Update(now);
    PlaceHat();
    return result;
}

void BasePellumMesh::PlaceHat()
{
    // A model let go of took the hat off with it (its children are detached when it goes).
    if (m_pHat && m_pHat->GetParent() != m_pInstance.get()) m_pHat = nullptr;
    if (m_nHat == kNoHat || !m_pInstance) return;
    if (!m_pHat) {
        m_nHatLocator = m_pInstance->FindPaperNode("HatLocator");
        if (m_nHatLocator < 0) return;
        char name[16];
        // Numbers start at 0 and names at 1: m_nHat 0 gives "Hat001", 11 gives "Hat012".
        std::snprintf(name, sizeof(name), "Hat%03d", m_nHat + 1);
        QimPtr<IXResourceInstance> hat;
        if (QimHelp::CreateResourceInstance(name, hat.Receive(), m_pInstance->GetSceneIndex()) < 0 || !hat) return;
        if (m_pInstance->AttachChild(hat, nullptr) < 0) return;
        // Kept only once attached, so a failure above is tried again next update.
        m_pHat = hat;
    }
    m_pInstance->UpdateAttachments();
    XMath::XMatrix43f locator;
    if (m_pInstance->GetPaperNodeTransform(static_cast<uint32_t>(m_nHatLocator), &locator) < 0) return;
    float a = locator.m[0][0], b = locator.m[0][1], d = locator.m[1][0], e = locator.m[1][1];
    const float x = locator.m[3][0], y = locator.m[3][1];
    if (a == 0.0f || b == 0.0f || d == 0.0f || e == 0.0f) return;
    // Row lengths are the node's scale: a 3 and b 4 give sx 5, the direction 0.6, 0.8 and a hat
    // scale of 20.
    const float sx = std::sqrt(a * a + b * b), sy = std::sqrt(d * d + e * e);
    a /= sx, b /= sx, d /= sy, e /= sy;
    const XMath::XMatrix3f turn = {{{a, b, 0.0f}, {d, e, 0.0f}, {0.0f, 0.0f, 1.0f}}};
    XMath::XVector3f axis;
    float angle = 0.0f;
    turn.GetAxisAngle(axis, angle);
    WriteDebugOutputF("Pos %f,%f,%f   - Rot %f,%f,%f   - Angle %f\n", x, y, 0.0, axis.x, axis.y, axis.z, angle);
    const XMath::XVector3f scale = {4.0f * sx, 4.0f * sy, kHatDepthScale};
    const XMath::XVector3f rotation = {angle * axis.x, angle * axis.y, angle * axis.z};
    const XMath::XVector3f position = {x, y, 0.0f};
    m_pHat->SetScale(&scale, 0);
    m_pHat->SetRotation(&rotation, 0);
    m_pHat->SetPosition(&position, 0);
}
