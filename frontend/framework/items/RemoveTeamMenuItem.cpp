/*
 * Adds two sprite strips to an edit row and keeps them in step with it. Create fills in the row
 * and its hot spot before the parent gets it; Init makes the sprite sets and strips and moves the
 * text columns clear of them. From then on Update turns presses into flashes, while FrameUpdate
 * moves the sets to the row's display position and has each strip lay itself out around that
 * point. The strips only borrow the sets, which the row holds.
 */
#include "frontend/framework/items/RemoveTeamMenuItem.h"

#include <algorithm>

QIM_DEFINE_GUID(CLSID_RemoveTeamMenuItem, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x09, 0x28);

QIM_BEGIN_INTERFACE_MAP(RemoveTeamMenuItem)
QIM_CHAIN_ENTRY(EditMenuItem)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(RemoveTeamMenuItem, EditMenuItem, &CLSID_RemoveTeamMenuItem)

namespace {

constexpr float kButtonLift = 0.1f;
constexpr float kValueRoom = 2.3f;   // buttons
constexpr float kIconStart = 1.4f;   // buttons from the left end
constexpr float kLabelShift = 4.0f;  // buttons

}  // namespace

RemoveTeamMenuItem::RemoveTeamMenuItem() = default;
RemoveTeamMenuItem::~RemoveTeamMenuItem() = default;

void RemoveTeamMenuItem::InitialiseRemoveTeam(const char* pId, const char* pLabelKey, const char* pValueKey,
                                              BaseWindow* pParent, const QimPtr<FrontEndCallback>& pCallback,
                                              int32_t icons, int32_t iconCount, float width, float height,
                                              float labelFraction, float valueFraction)
{
    InitialiseEdit(pId, pLabelKey, pValueKey, kTextAlignRightFlag, pParent, width, height, labelFraction, valueFraction);
    m_bIcons = icons ? 1 : 0;
    // The hot spot starts disabled; FrameUpdate switches it with the row. At a height of 20 it is
    // 24 high and, without icons, 24 wide.
    AddHotSpot(kButtonHotSpot, false, pCallback, 0.0f, 0.0f, m_bIcons ? width : kHotSpotHeight * height,
               kHotSpotHeight * height);
    // A negative count becomes 0 because Init casts it to unsigned.
    m_nIconCount = std::max(iconCount, 0);
}

QimPtr<RemoveTeamMenuItem> RemoveTeamMenuItem::Create(const char* pId, const char* pLabelKey, const char* pValueKey,
                                                      BaseWindow* pParent, const QimPtr<FrontEndCallback>& pCallback,
                                                      int32_t icons, int32_t iconCount, float width, float height,
                                                      float labelFraction, float valueFraction)
{
    QimPtr<RemoveTeamMenuItem> row = static_cast<RemoveTeamMenuItem*>(CreateTaskObject(CLSID_RemoveTeamMenuItem));
    if (!row) return nullptr;
    row->InitialiseRemoveTeam(pId, pLabelKey, pValueKey, pParent, pCallback, icons, iconCount, width, height,
                              labelFraction, valueFraction);
    if (pParent) pParent->AddChild(row.get());
    return row;
}

void RemoveTeamMenuItem::Init()
{
    EditMenuItem::Init();
    const float W = m_fWidth, h = m_fHeight, b = ButtonSize();
    m_pButtonSprites = CreateSprites("festuff", kSceneFrontendSprites);
    m_pButton = std::make_unique<TextItemHighlight>();
    // The anchor counts from the row's centre: with W 450 and h 20, b is 17 and the button stands
    // at x 208, raised by 2.
    m_pButton->Init(m_pButtonSprites.get(), {W / 2.0f - b, kButtonLift * h, 0.0f}, &b,
                    m_bIcons ? TextItemHighlight::kStyleRemoveWithIcons : TextItemHighlight::kStyleRemove, true, 1, 1);
    SetHotSpotOffset(kButtonHotSpot, m_bIcons ? 0.0f : W / 2.0f - b, 0.0f);
    // The value column gives up 2.3 buttons: with W 450, b 17 and a fraction of 0.5 it shrinks
    // from 225 to 185.9, a fraction of about 0.413. m_fValueOffset then moves the text left by the
    // same 39.1. The division needs a non-zero width.
    m_fValueFraction = (W * m_fValueFraction - kValueRoom * b) / W;
    m_fValueOffset = kValueRoom * b;
    m_fLabelOffset = 0.0f;
    if (!m_bIcons) return;
    m_pIconSprites = CreateSprites("festuff", kSceneFrontendSprites);
    m_pIconRow = std::make_unique<TextItemHighlight>();
    const uint32_t icons = static_cast<uint32_t>(m_nIconCount);
    // With a count of 0 the strip gets no arrays and draws nothing, but the label still shifts.
    m_pIconRow->Init(m_pIconSprites.get(), {kIconStart * b - W / 2.0f, kButtonLift * h, 0.0f}, &b,
                     TextItemHighlight::kStylePellumIcon, false, icons, icons);
    m_fLabelOffset = kLabelShift * b;
}

void RemoveTeamMenuItem::Shutdown()
{
    // A strip has no destructor that touches its set, so the set may go first.
    m_pIconSprites = nullptr;
    m_pIconRow.reset();
    m_pButton.reset();
    EditMenuItem::Shutdown();
}

IXResourceInstance* RemoveTeamMenuItem::GetMeshNode()
{
    return m_pButtonSprites ? m_pButtonSprites.get() : EditMenuItem::GetMeshNode();
}

void RemoveTeamMenuItem::SetColour(const XMath::XColor4ub& colour)
{
    EditMenuItem::SetColour(colour);
    if (m_pValueText) m_pValueText->SetColour(colour);
    if (m_pLabel) m_pLabel->SetColour(colour);
}

uint32_t RemoveTeamMenuItem::Update(uint32_t clock)
{
    if (m_pButton) {
        // A release and a tap in one tick make one sound, as the second Flash finds the count
        // already running.
        if (TakeHotSpotReleased(kButtonHotSpot)) m_pButton->Flash();
        if (TakeHotSpotTap(kButtonHotSpot, false)) m_pButton->Flash();
    }
    EditMenuItem::Update(clock);
    return 20;
}

uint32_t RemoveTeamMenuItem::FrameUpdate(uint32_t clock)
{
    EditMenuItem::FrameUpdate(clock);
    const XMath::XVector3f at = GetDisplayPosition();
    const bool visible = IsVisible();
    for (XSpriteSetInstance* sprites : {m_pButtonSprites.get(), m_pIconSprites.get()}) {
        if (!sprites) continue;
        sprites->SetPosition(&at, 0);
        sprites->SetVisible(visible);
    }
    // Alpha 100 does more than fade: the strip pulses and flashes only at 255, so a disabled row's
    // button stands still.
    const XMath::XColor4ub colour = {255, 255, 255, static_cast<uint8_t>(m_bEnabled ? 255 : 100)};
    const float b = ButtonSize();
    if (m_pButton) m_pButton->Update(clock, colour, b);
    if (m_pIconRow) m_pIconRow->Update(clock, colour, b);
    EnableHotSpot(kButtonHotSpot, m_bEnabled != 0);
    return 0;
}
