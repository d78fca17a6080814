/*
 * Builds and drives a menu row that steps through a list of models. Create fills the fields, hands
 * the row to its parent and runs both updates once, while Init makes the label, the arrow strip
 * and the two hot spots. From then on Update copies the watched index into m_nCurrent, and
 * FrameUpdate shows the model with that index and hides the others. A press goes through OnLeft or
 * OnRight to Step, which writes the new index back to the watched variable before the callback
 * runs.
 */
#include "frontend/framework/items/MeshMenuItem.h"

#include <algorithm>

#include "frontend/framework/items/TextMenuItem.h"
#include "game/framework/TextMan.h"
#include "src/app/resources/text/XTextInstance.h"

QIM_DEFINE_GUID(CLSID_MeshMenuItem, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x09, 0x27);

QIM_BEGIN_INTERFACE_MAP(MeshMenuItem)
QIM_CHAIN_ENTRY(BaseMenuItem)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(MeshMenuItem, BaseMenuItem, &CLSID_MeshMenuItem)

namespace {

constexpr XMath::XColor4ub kWhite = {255, 255, 255, 255};
constexpr XMath::XColor4ub kBlackShadow = {0, 0, 0, 255};
constexpr XMath::XColor4ub kNoShadow = {255, 255, 255, 0};
constexpr XMath::XColor4ub kDisabledShadow = {128, 128, 128, 1};
constexpr uint8_t kGreyAlpha = 100;
constexpr float kArrowLift = 0.1f;
constexpr float kModelDrop = 12.0f;

}  // namespace

MeshMenuItem::MeshMenuItem() = default;
MeshMenuItem::~MeshMenuItem() = default;

// The watched variable is read through its pointer on each Update, so it has to outlive the row;
// with none given, the row watches its own m_nCurrent. Init reads the size, the label key and the
// models, so they are stored before AddChild.
QimPtr<MeshMenuItem> MeshMenuItem::Create(const char* pId, const char* pLabelKey, IXResourceInstance* const* ppModels,
                                          int32_t count, int32_t* pWatched, BaseWindow* pParent, float width,
                                          float height, float arrowScale)
{
    QimPtr<MeshMenuItem> row = static_cast<MeshMenuItem*>(CreateTaskObject(CLSID_MeshMenuItem));
    if (!row) return nullptr;
    row->m_fWidth = width;
    row->m_fArrowScale = arrowScale;
    row->m_fHeight = height;
    row->m_Label = pLabelKey;
    row->m_pWatched = pWatched ? pWatched : &row->m_nCurrent;
    row->m_nCurrent = *row->m_pWatched;
    row->m_pOwner = pParent;
    row->m_Id = pId;
    // A null array or a negative count becomes an empty list, which keeps the pointer range of the
    // next line valid.
    row->m_nCount = ppModels ? std::max(count, 0) : 0;
    row->m_Models.assign(ppModels, ppModels + row->m_nCount);
    if (pParent) pParent->AddChild(row.get());
    row->Update(0);
    row->FrameUpdate(0);
    return row;
}

void MeshMenuItem::Init()
{
    BaseMenuItem::Init();
    const float W = m_fWidth, h = m_fHeight;
    m_pLabelText = CreateFontText();
    if (m_pLabelText) {
        m_pLabelText->SetAlignment(kTextAlignLeftFlag);
        // With no text manager the key itself is shown.
        m_pLabelText->SetTextUTF8((g_pTextMan ? g_pTextMan->GetText(m_Label.c_str()) : m_Label).c_str());
        m_pLabelText->SetShadowColour(kNoShadow);
        const XMath::XVector3f scale = {20.0f, 20.0f, 20.0f};
        m_pLabelText->SetScale(&scale, 0);
    }
    m_pArrowSprites = CreateSprites("festuff", kSceneFrontendSprites);
    AttachUnderParent(m_pLabelText.get());
    for (QimPtr<IXResourceInstance>& model : m_Models) AttachUnderParent(model.get());
    m_RightArrow = {W / 2.0f - h / 2.0f, 0.0f, 0.0f};
    // The arrows lie 3h + 10 apart to leave room for the model: with W = 400 and h = 40 the right
    // one is at 180 and the left one at 50.
    m_LeftArrow = {W / 2.0f - h / 2.0f - 3.0f * h - 10.0f, 0.0f, 0.0f};
    m_pStrip = std::make_unique<OptionItemHighlight>();
    m_pStrip->Init(m_pArrowSprites.get(), {m_LeftArrow.x, kArrowLift * h, 0.0f}, {m_RightArrow.x, kArrowLift * h, 0.0f},
                   false, true);
    AddHotSpot(kRightHotSpot, true, GenericCallback::ZeroParam<MeshMenuItem>::Make(this, &MeshMenuItem::OnRight),
               m_RightArrow.x, 0.0f, h, h);
    AddHotSpot(kLeftHotSpot, true, GenericCallback::ZeroParam<MeshMenuItem>::Make(this, &MeshMenuItem::OnLeft),
               m_LeftArrow.x, 0.0f, h, h);
}

void MeshMenuItem::Shutdown()
{
    BaseMenuItem::Shutdown();
    // The strip holds plain pointers into the sprite set's arrays, so it must not be used once the
    // set is gone.
    m_pStrip.reset();
}

IXResourceInstance* MeshMenuItem::GetMeshNode()
{
    return m_pArrowSprites ? m_pArrowSprites.get() : BaseMenuItem::GetMeshNode();
}

uint32_t MeshMenuItem::Update(uint32_t clock)
{
    BaseMenuItem::Update(clock);
    // The index is taken unchecked. Outside 0 to m_nCount - 1 it matches no model, so FrameUpdate
    // hides them all.
    m_nCurrent = *m_pWatched;
    return 20;
}

uint32_t MeshMenuItem::FrameUpdate(uint32_t clock)
{
    BaseMenuItem::FrameUpdate(clock);
    const XMath::XVector3f P = GetDisplayPosition();
    const float W = m_fWidth, h = m_fHeight;
    const bool visible = IsVisible();
    if (m_pArrowSprites) m_pArrowSprites->SetPosition(&P, 0);
    const XMath::XVector3f centre = {P.x + (m_LeftArrow.x + m_RightArrow.x) / 2.0f,
                                     P.y + (m_LeftArrow.y + m_RightArrow.y) / 2.0f - kModelDrop,
                                     P.z + (m_LeftArrow.z + m_RightArrow.z) / 2.0f};
    const XMath::XVector3f modelScale = {1.1f * h / 3.0f, h / 3.0f, h / 3.0f};
    for (int32_t i = 0; i < m_nCount; ++i) {
        IXResourceInstance* model = m_Models[static_cast<size_t>(i)].get();
        if (!model) continue;
        model->SetVisible(i == m_nCurrent && visible);
        model->SetPosition(&centre, 0);
        model->SetScale(&modelScale, 0);
    }
    if (m_pLabelText) {
        const XMath::XVector3f at = {P.x - W / 2.0f, P.y, P.z};
        m_pLabelText->SetPosition(&at, 0);
        m_pLabelText->SetVisible(visible);
        m_pLabelText->SetColour(m_bEnabled ? kWhite : m_DisabledColour);
        m_pLabelText->SetShadowColour(m_bEnabled ? kBlackShadow : kDisabledShadow);
        // The label goes back to full size before it is measured; otherwise last frame's reduction
        // would distort the width. With W = 400, h = 40 and a measured width of 250 the size
        // becomes 40 * 200 / 250 = 32. Below kMinLabelSize it stops shrinking, so a very long
        // label can still pass the middle of the row.
        XMath::XVector3f scale = {h, h, h};
        m_pLabelText->SetScale(&scale, 0);
        const float width = m_pLabelText->GetWidth();
        if (width > W / 2.0f) {
            const float size = std::max(h * (W / 2.0f) / width, kMinLabelSize);
            scale = {size, size, size};
            m_pLabelText->SetScale(&scale, 0);
        }
    }
    const bool live = visible && m_bEnabled && m_nCount > 1;
    if (m_pStrip) {
        m_pStrip->Update(clock, kWhite, m_bEnabled != 0, h * m_fArrowScale);
        const XMath::XColor4ub arrows = {255, 255, 255, static_cast<uint8_t>(live ? 255 : kGreyAlpha)};
        // This has to follow the strip's Update, which sets the arrow colours from the enabled
        // flag alone; here an enabled row with a single model gets grey arrows too.
        m_pStrip->SetArrowColours(arrows, arrows);
    }
    EnableHotSpot(kRightHotSpot, live);
    EnableHotSpot(kLeftHotSpot, live);
    const bool left = TakeHotSpotTap(kLeftHotSpot, false), right = TakeHotSpotTap(kRightHotSpot, false);
    // Coming after the strip's Update, a tap taken here first moves an arrow in the next frame.
    if (m_pStrip) m_pStrip->SetPressed(left, right, false);
    return 0;
}

// Both copies of the index are written before the callback, so a callback that reads the caller's
// variable sees the new choice. An empty list still plays the sound and calls back, with the index
// unchanged.
void MeshMenuItem::Step(int32_t next, WindowCallback which, bool left)
{
    m_nCurrent = next;
    PlayCursorSelect();
    *m_pWatched = next;
    TriggerCallback(which);
    if (m_pStrip) m_pStrip->SetPressed(left, !left, false);
}

void MeshMenuItem::OnLeft()
{
    if (m_nCount <= 0) return Step(m_nCurrent, kLeftCallback, true);
    // An index outside the list also goes to the last model: with four models, 2 gives 1, while 0
    // and 7 both give 3.
    Step(m_nCurrent > 0 && m_nCurrent < m_nCount ? m_nCurrent - 1 : m_nCount - 1, kLeftCallback, true);
}

void MeshMenuItem::OnRight()
{
    if (m_nCount <= 0) return Step(m_nCurrent, kRightCallback, false);
    // Here the last index and any outside the list go to 0: with four models, 3 and 7 both give 0.
    Step(m_nCurrent >= 0 && m_nCurrent < m_nCount - 1 ? m_nCurrent + 1 : 0, kRightCallback, false);
}
