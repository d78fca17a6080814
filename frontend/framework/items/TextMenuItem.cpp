/*
 * Shows a text label in a row and, each frame, fits its hot spot and select box around it. Init
 * makes the label from m_Text; the setters change the label at once where there is one. LayoutText
 * does the frame's work for a label or a value alike: it reads the press, works out size and
 * anchor, then places text, hot spot and box from the same numbers, so the three stay aligned.
 */
#include "frontend/framework/items/TextMenuItem.h"

#include <cmath>


QIM_DEFINE_GUID(CLSID_TextMenuItem, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x09, 0x21);

QIM_BEGIN_INTERFACE_MAP(TextMenuItem)
QIM_CHAIN_ENTRY(BaseMenuItem)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(TextMenuItem, BaseMenuItem, &CLSID_TextMenuItem)

namespace {

constexpr XMath::XColor4ub kDisabledShadow = {128, 128, 128, 1};
constexpr float kTallerValue = 4.0f;
constexpr float kMarginHeight = 0.3f;
constexpr float kLift = 1.0f / 9.0f;

}  // namespace

TextMenuItem::TextMenuItem() = default;
TextMenuItem::~TextMenuItem() = default;

void TextMenuItem::Initialise(const char* pId, const char* pTextKey, int32_t justification, BaseWindow* pParent,
                              float height, float width, float labelFraction)
{
    m_Id = pId;
    m_pOwner = pParent;
    m_fHeight = height;
    m_Text = pTextKey;
    m_iJustification = justification;
    m_fWidth = width;
    m_fLabelFraction = labelFraction;
    // The row's size serves only until the first layout, which fits the hot spot to the text and
    // enables it while the row is live.
    AddHotSpot(kMainHotSpot, false, nullptr, 0.0f, 0.0f, width, height);
}

QimPtr<TextMenuItem> TextMenuItem::Create(const char* pId, const char* pTextKey, int32_t justification,
                                          BaseWindow* pParent, float height, float width, float labelFraction)
{
    QimPtr<TextMenuItem> row = static_cast<TextMenuItem*>(CreateTaskObject(CLSID_TextMenuItem));
    if (!row) return nullptr;
    row->Initialise(pId, pTextKey, justification, pParent, height, width, labelFraction);
    if (pParent) pParent->AddChild(row.get());
    return row;
}

void TextMenuItem::Init()
{
    BaseMenuItem::Init();
    m_PressColour = {200, 200, 200, 255};
    const float maxWidth = m_fWidth != 0.0f ? m_fWidth * m_fLabelFraction : kUnlimitedTextWidth;
    MakeText(&m_pLabel, LookUp(m_Text.c_str()), m_SecondColour, maxWidth);
}

void TextMenuItem::Shutdown()
{
    BaseMenuItem::Shutdown();
    m_pSelectBox.reset();
}

uint32_t TextMenuItem::FrameUpdate(uint32_t clock)
{
    BaseMenuItem::FrameUpdate(clock);
    LayoutText(clock, m_pLabel.get(), m_iJustification, false, m_NormalColour, m_fLabelFraction);
    return 0;
}

float TextMenuItem::GetWidth() { return m_pLabel ? m_pLabel->GetWidth() : 0.0f; }

void TextMenuItem::SetText(const char* pKey)
{
    if (!m_pLabel) return;
    const XString shown = LookUp(pKey);
    m_pLabel->SetText(shown);
    // From here m_Text holds the shown string instead of the key, and a later Init passes that
    // string to LookUp.
    m_Text = shown;
}

void TextMenuItem::SetDisplayText(const char* pText)
{
    if (!m_pLabel) return;
    m_pLabel->SetText(XString(pText));
    m_Text = pText;
}

void TextMenuItem::SetWidth(float width)
{
    if (width == m_fWidth) return;
    m_fWidth = width;
    if (!m_pLabel) return;
    // The label gets the whole width here, while Init multiplies it by the label fraction.
    m_pLabel->m_fMaxWidth = width;
    m_pLabel->Rebuild();
}

void TextMenuItem::SetTextColour(const XMath::XColor4ub& colour)
{
    m_NormalColour = colour;
    if (m_pLabel) m_pLabel->SetColour(colour);
}

void TextMenuItem::LayoutText(uint32_t now, LimitedSizeText* pText, int32_t justification, bool value,
                              const XMath::XColor4ub& colour, float fraction)
{
    const float W = m_fWidth, h = m_fHeight;
    const bool plainValue = value && !m_bValueMatchesLabel;  // taller and without shadow
    const float s = plainValue ? h + kTallerValue : h;
    const int32_t spot = value ? kValueHotSpot : kMainHotSpot;
    const bool pressed = value ? TakeHotSpotTap(kValueHotSpot, false) || TakeHotSpotTap(kBoxHotSpot, true)
                               : TakeHotSpotTap(kMainHotSpot, false);
    const bool active = (value ? m_bValueActive : m_bLabelActive) != 0;
    const bool live = active && m_bEnabled;

    // A press beats the wobble: height 20 squashes to 17. A wobble of 2 swings the height between
    // 19 and 21 about every 471 ms, on a live row only.
    XMath::XVector3f size = {s, s, s};
    if (pressed)
        size.y = s - kPressSquash;
    else if (m_fWobble != 0.0f && live)
        size.y = s - 0.5f * m_fWobble * std::cos(static_cast<float>(now) / 75.0f);
    const float tw = pText ? pText->GetWidth() : 0.0f;
    if (pText) pText->SetScale(size);

    const bool selectable = HasHotSpotAction(spot);
    // The margin leaves room for the select box: at s 20 the box is 20 wider than the text and 6
    // higher, and sits about 2.2 up.
    const float marginWidth = selectable ? s : 0.0f;
    const float marginHeight = selectable ? kMarginHeight * s : 0.0f;
    const float lift = selectable ? s * kLift : 0.0f;
    // Anchors are worked out for a column at the row's left end, then moved by columnStart. With W
    // 450 and fraction 0.4 a right-aligned value gets 180 - 225 = -45, plus 270 is 225, the row's
    // right end (without a margin).
    const float columnStart = value ? W - W * fraction : 0.0f;
    float anchor, boxX;
    if (justification & kTextAlignLeftFlag) {
        anchor = -W / 2.0f + marginWidth / 2.0f;
        // boxX is first the text's centre measured from its anchor: a left-aligned text extends
        // right of the anchor, a right-aligned one left of it.
        boxX = tw / 2.0f;
    } else if (justification & kTextAlignRightFlag) {
        anchor = W * fraction - W / 2.0f - marginWidth / 2.0f;
        boxX = -tw / 2.0f;
    } else {
        anchor = (fraction - 1.0f) * W / 2.0f;
        boxX = 0.0f;
    }
    // The two offsets work in opposite directions: the value moves left and the label right, both
    // inwards.
    anchor += value ? -m_fValueOffset : m_fLabelOffset;
    anchor += columnStart;
    boxX += anchor;

    const XMath::XVector3f at = GetDisplayPosition();
    const bool visible = IsVisible();
    if (pText) {
        pText->SetJustify(justification);
        pText->SetPosition({at.x + anchor, at.y, at.z});
        pText->SetVisible(visible);
        XMath::XColor4ub shadow = live ? m_SecondColour : kDisabledShadow;
        if (plainValue) shadow.a = 0;
        // A row that is not live shows the disabled colour even when pressed.
        pText->SetColour(live ? (pressed ? m_PressColour : colour) : m_DisabledColour);
        pText->SetShadowColour(shadow);
    }
    EnableHotSpot(spot, live);
    SetHotSpotOffset(spot, boxX, lift);
    SetHotSpotWidth(spot, tw + marginWidth);
    SetHotSpotHeight(spot, s + marginHeight);

    if (!selectable) return;
    if (pressed && m_pSelectBox) m_pSelectBox->Flash();
    const float boxCentreX = at.x + boxX, boxCentreY = at.y + lift;
    if (m_pSelectBox) {
        m_pSelectBox->Update(boxCentreX, boxCentreY, tw + marginWidth, s + marginHeight, visible, live);
        return;
    }
    // The box is made on the first frame the hot spot has an action, so a press on that very frame
    // has nothing to flash.
    m_pSelectSprites = CreateSprites("SelectBack", kSceneFrontendCursor);
    m_pSelectBox = std::make_unique<ButtonFrame>();
    m_pSelectBox->Init(m_pSelectSprites.get(), boxCentreX, boxCentreY, tw + marginWidth, s + marginHeight, visible,
                       false, live);
}
