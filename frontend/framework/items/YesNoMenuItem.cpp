/*
 * Lays out a label and a switch within one row width and keeps the switch's picture in step with a
 * stored value. Create builds the row with its value and width; Init makes the sprites and the
 * highlight, and ApplyGeometry shares the width out between label and switch. Touches here only
 * flash the switch, while SetValue changes what it shows. The highlight is there from Init to
 * Shutdown, so code that can run outside that span tests the pointer first.
 */
#include "frontend/framework/items/YesNoMenuItem.h"

QIM_DEFINE_GUID(CLSID_YesNoMenuItem, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x09, 0x24);

QIM_BEGIN_INTERFACE_MAP(YesNoMenuItem)
QIM_CHAIN_ENTRY(TextMenuItem)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(YesNoMenuItem, TextMenuItem, &CLSID_YesNoMenuItem)

namespace {

constexpr float kSwitchShare = 1.5f;  // the switch is the height over this
constexpr float kSwitchMargin = 10.0f;
constexpr float kSwitchLift = 0.1f;
constexpr float kLabelRoom = 2.4f;
constexpr float kHotSpotHeight = 1.2f;

// Any non-zero value counts as yes, so 1 and 2 give the same style.
int32_t StyleOf(int32_t value) { return value ? TextItemHighlight::kStyleYes : TextItemHighlight::kStyleNo; }

}  // namespace

YesNoMenuItem::YesNoMenuItem() = default;
YesNoMenuItem::~YesNoMenuItem() = default;

void YesNoMenuItem::InitialiseYesNo(const char* pId, const char* pLabelKey, BaseWindow* pParent,
                                    const QimPtr<FrontEndCallback>& pCallback, int32_t value, float width, float height)
{
    Initialise(pId, pLabelKey, kTextAlignLeftFlag, pParent, height, width, 1.0f);
    m_nValue = value;
    m_fRowWidth = width;
    // This size is provisional: ApplyGeometry stretches the spot to the whole row during Init.
    AddHotSpot(kSwitchHotSpot, false, pCallback, 0.0f, 0.0f, kHotSpotHeight * height, kHotSpotHeight * height);
}

QimPtr<YesNoMenuItem> YesNoMenuItem::Create(const char* pId, const char* pLabelKey, BaseWindow* pParent,
                                            const QimPtr<FrontEndCallback>& pCallback, int32_t value, float width,
                                            float height)
{
    QimPtr<YesNoMenuItem> row = static_cast<YesNoMenuItem*>(CreateTaskObject(CLSID_YesNoMenuItem));
    if (!row) return nullptr;
    row->InitialiseYesNo(pId, pLabelKey, pParent, pCallback, value, width, height);
    if (pParent) pParent->AddChild(row.get());
    return row;
}

void YesNoMenuItem::Init()
{
    TextMenuItem::Init();
    m_pSwitchSprites = CreateSprites("festuff", kSceneFrontendSprites);
    m_fSwitchSize = m_fHeight / kSwitchShare;
    // With a height of 30 and a row width of 300 the switch is 20 wide and x is 150 - 10 - 10 =
    // 130, counted from the row's middle.
    m_SwitchPosition = {m_fRowWidth / 2.0f - m_fSwitchSize / 2.0f - kSwitchMargin, kSwitchLift * m_fHeight, 0.0f};
    m_pSwitch = std::make_unique<TextItemHighlight>();
    m_pSwitch->Init(m_pSwitchSprites.get(), m_SwitchPosition, &m_fSwitchSize, StyleOf(m_nValue), true, 1, 1);
    ApplyGeometry();
}

void YesNoMenuItem::ApplyGeometry()
{
    // For the same row the label gets 300 - 48 = 252 and the offset becomes -24 + 2 = -22. The
    // width is set first because the offset is worked out from m_fWidth.
    SetWidth(m_fRowWidth - kLabelRoom * m_fSwitchSize);
    m_fValueOffset = 0.0f;
    m_fLabelOffset = (m_fWidth - m_fRowWidth) / 2.0f + 2.0f;
    SetHotSpotOffset(kSwitchHotSpot, 0.0f, 0.0f);
    SetHotSpotWidth(kSwitchHotSpot, m_fRowWidth);
    SetHotSpotHeight(kSwitchHotSpot, kHotSpotHeight * m_fHeight);
}

void YesNoMenuItem::SetRowWidth(float width)
{
    if (width == m_fRowWidth) return;
    m_fRowWidth = width;
    // Before Init the switch size is still 0; Init then works out the position again from the
    // stored row width.
    m_SwitchPosition.x = m_fRowWidth / 2.0f - m_fSwitchSize / 2.0f - kSwitchMargin;
    ApplyGeometry();
    if (m_pSwitch) m_pSwitch->SetPosition(m_SwitchPosition);
}

void YesNoMenuItem::Shutdown()
{
    // The highlight was handed a raw pointer to the switch sprites, so it goes while
    // m_pSwitchSprites still holds them.
    m_pSwitch.reset();
    TextMenuItem::Shutdown();
}

IXResourceInstance* YesNoMenuItem::GetMeshNode()
{
    return m_pSwitchSprites ? m_pSwitchSprites.get() : TextMenuItem::GetMeshNode();
}

float YesNoMenuItem::GetWidth() { return TextMenuItem::GetWidth() + 2.5f * m_fSwitchSize + 8.0f; }

void YesNoMenuItem::SetValue(int32_t value)
{
    if (value == m_nValue) return;
    m_nValue = value;
    // Without a switch the value is only stored, and Init picks the style from it.
    if (m_pSwitch) m_pSwitch->SetStyle(StyleOf(value));
}

uint32_t YesNoMenuItem::Update(uint32_t clock)
{
    if (m_pSwitch) {
        if (TakeHotSpotReleased(kSwitchHotSpot)) m_pSwitch->Flash();
        if (TakeHotSpotTap(kSwitchHotSpot, false)) m_pSwitch->Flash();
    }
    TextMenuItem::Update(clock);
    return 20;
}

uint32_t YesNoMenuItem::FrameUpdate(uint32_t clock)
{
    TextMenuItem::FrameUpdate(clock);
    const XMath::XVector3f at = GetDisplayPosition();
    if (m_pSwitchSprites) {
        // The sprite set follows the row every frame, so m_SwitchPosition can stay relative to the
        // row.
        m_pSwitchSprites->SetPosition(&at, 0);
        m_pSwitchSprites->SetVisible(IsVisible());
    }
    if (m_pSwitch)
        m_pSwitch->Update(clock, {255, 255, 255, static_cast<uint8_t>(m_bEnabled ? 255 : 100)}, m_fSwitchSize);
    EnableHotSpot(kSwitchHotSpot, m_bEnabled != 0);
    return 0;
}
