/*
 * Extends an option row with an icon, a strip of player pips and a hot spot for joining. Create
 * settles the option, the player limit and the hot spot's size; Init makes the sprites and the
 * highlights that use them, and Shutdown releases both. FrameUpdate then moves the sprites with
 * the row and derives icon alpha, pip alpha and hot spot state from the one enabled flag.
 */
#include "frontend/framework/items/JoinGameMenuItem.h"

#include <algorithm>

QIM_DEFINE_GUID(CLSID_JoinGameMenuItem, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x09, 0x29);

QIM_BEGIN_INTERFACE_MAP(JoinGameMenuItem)
QIM_CHAIN_ENTRY(OptionMenuItem)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(JoinGameMenuItem, OptionMenuItem, &CLSID_JoinGameMenuItem)

namespace {

constexpr float kLabelFraction = 0.41f;
constexpr float kValueFraction = 0.41f;
constexpr float kArrowScale = 0.9f;
constexpr float kLift = 0.1f;
constexpr float kJoinHalfWidth = 0.56f;    // of the width
constexpr float kJoinHalfHeight = 1.2f;    // of the height
constexpr float kJoinCentre = 0.28f;       // of the width, right of the icon's left edge
constexpr float kPipGap = 1.1f;            // icons from the icon
constexpr float kPipShare = 0.9f;          // of the icon
constexpr float kPipsDrawnAt = 1.4f;       // icons right of the row's place
constexpr float kLabelRoom = 5.0f;         // icons
constexpr float kOptionShift = 7.0f;
constexpr uint8_t kDisabledIconAlpha = 100;

}  // namespace

JoinGameMenuItem::JoinGameMenuItem() = default;
JoinGameMenuItem::~JoinGameMenuItem() = default;

QimPtr<JoinGameMenuItem> JoinGameMenuItem::Create(const char* pId, const char* pLabelKey, const char* const* ppOptions,
                                                  int32_t count, int32_t option, int32_t* pSelected,
                                                  BaseWindow* pParent, bool enabled, int32_t maxPlayers, float width,
                                                  float height, const QimPtr<FrontEndCallback>& pCallback)
{
    QimPtr<JoinGameMenuItem> row = static_cast<JoinGameMenuItem*>(CreateTaskObject(CLSID_JoinGameMenuItem));
    if (!row) return nullptr;
    row->m_bFixed = 1;
    // Must be set before InitialiseOption, which receives this field's address when pSelected is
    // null: the row then watches its own copy, which lives as long as the row does.
    row->m_nOption = option;
    row->InitialiseOption(pId, pLabelKey, ppOptions, count, pSelected ? pSelected : &row->m_nOption, pParent, width,
                          height, kLabelFraction, kValueFraction, kArrowScale);
    if (!enabled) row->m_bEnabled = 0;
    // Init sizes the pip strip for kPips, so a larger player limit is cut to that here.
    row->m_nMaxPlayers = std::clamp(maxPlayers, kMinPlayers, kPips);
    // Width 200 and height 20 give a spot of 224 by 48. Its offset waits for Init.
    row->AddHotSpot(kJoinHotSpot, false, pCallback, 0.0f, 0.0f, 2.0f * kJoinHalfWidth * width,
                    2.0f * kJoinHalfHeight * height);
    if (pParent) pParent->AddChild(row.get());
    return row;
}

void JoinGameMenuItem::Init()
{
    OptionMenuItem::Init();
    const float w = m_fWidth, h = m_fHeight, s = IconSize(), pip = kPipShare * s;
    m_pIconSprites = CreateSprites("festuff", kSceneFrontendSprites);
    m_pPipSprites = CreateSprites("festuff", kSceneFrontendSprites);
    const float iconX = -0.5f * w + s;
    m_pIcon = std::make_unique<TextItemHighlight>();
    m_pIcon->Init(m_pIconSprites.get(), {iconX, kLift * h, 0.0f}, &s, TextItemHighlight::kStyleJoinGame, false, 1, 1);
    // The icon size cancels out, leaving -0.22 of the width: for width 200 and icon size 20, -80 -
    // 20 + 56 = -44.
    SetHotSpotOffset(kJoinHotSpot, iconX - s + kJoinCentre * w, 0.0f);
    m_pPipRow = std::make_unique<TextItemHighlight>();
    m_pPipRow->Init(m_pPipSprites.get(), {iconX + kPipGap * s, kLift * h, 0.0f}, &pip,
                    TextItemHighlight::kStyleJoinGameRow, false, kPips, static_cast<uint32_t>(m_nMaxPlayers));
    m_fLabelOffset = kLabelRoom * s;
    ShiftHighlight(kOptionShift);
}

void JoinGameMenuItem::Shutdown()
{
    // The highlights were given raw sprite pointers in Init, so they go before the sprites.
    m_pIcon.reset();
    m_pPipRow.reset();
    m_pIconSprites = nullptr;
    m_pPipSprites = nullptr;
    OptionMenuItem::Shutdown();
}

uint32_t JoinGameMenuItem::Update(uint32_t clock)
{
    OptionMenuItem::Update(clock);
    // The base's own answer is dropped.
    return 20;
}

uint32_t JoinGameMenuItem::FrameUpdate(uint32_t clock)
{
    OptionMenuItem::FrameUpdate(clock);
    const XMath::XVector3f at = GetDisplayPosition();
    // This shift comes on top of the 1.1 icons set in Init, 2.5 icons in total.
    const XMath::XVector3f pipsAt = {at.x + kPipsDrawnAt * IconSize(), at.y, at.z};
    const bool visible = IsVisible();
    if (m_pIconSprites) {
        m_pIconSprites->SetPosition(&at, 0);
        m_pIconSprites->SetVisible(visible);
    }
    if (m_pPipSprites) {
        m_pPipSprites->SetPosition(&pipsAt, 0);
        m_pPipSprites->SetVisible(visible);
    }
    const bool enabled = m_bEnabled != 0;
    if (m_pIcon) m_pIcon->Update(clock, {255, 255, 255, enabled ? uint8_t{255} : kDisabledIconAlpha}, IconSize());
    XMath::XColor4ub pips = kPipColour;
    // A disabled row hides its pips entirely, while its icon only fades to alpha 100.
    pips.a = enabled ? 255 : 0;
    if (m_pPipRow) m_pPipRow->Update(clock, pips, kPipShare * IconSize());
    // Create adds the spot disabled, so this call is what opens it, and a later change of
    // m_bEnabled takes effect on the next frame.
    EnableHotSpot(kJoinHotSpot, enabled);
    return 0;
}
