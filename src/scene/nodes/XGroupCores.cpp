/*
 * Describes the fields of the selecting cores and chooses a detail switch's level from its
 * distance to the viewer.
 */
#include "src/scene/nodes/XGroupCores.h"

#include "src/scene/actions/XAction.h"

namespace {

constexpr const char* kDetailModeItems[] = {"kDetailModeDynamic", "kDetailModeStatic", nullptr};

}  // namespace

const XSubType g_SubType_DetailModeEnum = {"DetailMode", nullptr, kDetailModeItems};

QIM_BEGIN_FIELDS(XSwitch)
QIM_FIELD(Bitfield64, ChildMask, m_uChildMask)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XChildSelector)
QIM_FIELD(Uint32, SelectedChild, m_uSelectedChild)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XTraversalMask)
QIM_FIELD(Uint32, Mask, m_uMask, 0x7fffffffu)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XDetail)
QIM_FIELD(Float32, Detail, m_fDetail)
QIM_ENUM_FIELD(DetailMode, m_DetailMode, &g_SubType_DetailModeEnum, kDetailModeDynamic)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XDetailSwitch)
QIM_FIELD(Coord3f, Center, m_Center)
QIM_ARRAY_FIELD(Float32, Range, m_Range)
QIM_END_FIELDS()

HRESULT XDetailSwitch::ChooseByDistance(XActionBase* pAction, XDetailSwitch* pSwitch, const XMath::XMatrix4f& view)
{
    if (pSwitch->GetDetailMode() == kDetailModeDynamic) {
        const XMath::XCoord3f& c = pSwitch->m_Center;
        // The negated z of Center in view space, with the translation in row 3. For a Center at
        // the origin and view.m[3][2] = -50, the depth is 50.
        float depth = -(c.x * view.m[0][2] + c.y * view.m[1][2] + c.z * view.m[2][2] + view.m[3][2]);
        if (!(depth > 0.0f)) depth = 0.0f;  // behind the viewer, or no number at all
        const XMFArray<float>& range = pSwitch->m_Range;
        // With limits 10, 50, 200, depth 50 gives level 1, depth 51 gives level 2, and depth 201
        // runs off the end.
        uint32_t level = 0;
        while (level < range.GetCount() && !(range[level] >= depth)) ++level;
        // An empty Range also ends here, so in dynamic mode nothing is visited.
        if (level == range.GetCount()) return S_OK;
        // Written into the core itself, so groups sharing it see the level chosen last.
        pSwitch->SetDetail(static_cast<float>(level));
    }
    return pAction->TraverseAs(XDetail::GetClassObject(), pSwitch);
}
