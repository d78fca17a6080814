/*
 * Scrolls a string through a fixed-width box using three text drawables that are rewritten and
 * rescaled at each step. Create only stores the values; Init makes the drawables and Restart
 * builds the looped string from index 0. After that FrameUpdate drives it: the left offset
 * shrinks, the character index advances once the offset is used up, Compose picks the texts, the
 * outer pieces are rescaled and Place positions them. Place must come last because it reads the
 * left piece's width.
 */
#include "frontend/framework/windows/ScrollingText.h"

#include "frontend/framework/windows/TextLayout.h"
#include "src/qimhelp/ResourceShortcuts.h"

QIM_DEFINE_GUID(CLSID_ScrollingText, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x09, 0x19);

QIM_BEGIN_INTERFACE_MAP(ScrollingText)
QIM_CHAIN_ENTRY(BaseEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(ScrollingText, BaseEntity, &CLSID_ScrollingText)

namespace {

constexpr int32_t kAlignLeft = 0x4;
constexpr int32_t kAlignRight = 0x8;

QimPtr<XTextInstance> NewPiece(uint8_t layer)
{
    QimPtr<IXResourceInstance> made;
    if (QIM_FAILED(QimHelp::CreateResourceInstance("Font", made.Receive(), layer, 0)) || !made ||
        made->GetKind() != kResourceText)
        return nullptr;
    return static_cast<XTextInstance*>(made.get());
}

// A piece's horizontal scale for a drawn width; 0 for a text without width (a character the font
// lacks), never a division by 0.
float ScaleFor(float drawn, float width) { return width > 0.0f ? drawn / width : 0.0f; }

}  // namespace

ScrollingText::ScrollingText() { m_uGroups = 0; }

QimPtr<ScrollingText> ScrollingText::Create(const XString& text, const XMath::XVector3f& position,
                                            const XMath::XColor4ub& colour, const XMath::XColor4ub& shadowColour,
                                            uint8_t sceneLayer, float boxWidth, float textSize, float step)
{
    QimPtr<ScrollingText> scroller = static_cast<ScrollingText*>(CreateTaskObject(CLSID_ScrollingText));
    if (!scroller) return nullptr;
    scroller->m_Text = text;
    scroller->m_Position = position;
    scroller->m_Colour = colour;
    scroller->m_ShadowColour = shadowColour;
    scroller->m_uSceneLayer = sceneLayer;
    scroller->m_fBoxWidth = boxWidth;
    scroller->m_Scale = {textSize * g_TextAspect, textSize, textSize};
    scroller->m_fStep = step;
    return scroller;
}

void ScrollingText::Init()
{
    BaseEntity::Init();
    IXBaseResourceDescriptor* font = QimHelp::FindResourceDescriptor("Font");
    m_pFont = font && font->GetKind() == kResourceText ? static_cast<XTextDescriptor*>(font) : nullptr;
    QimPtr<XTextInstance>* pieces[] = {&m_pMiddle, &m_pLeft, &m_pRight};
    for (QimPtr<XTextInstance>* piece : pieces) {
        *piece = NewPiece(m_uSceneLayer);
        if (!*piece) continue;
        (*piece)->SetVisible(true);
        (*piece)->SetScale(&m_Scale, 0);
        (*piece)->SetTextBytes("");
        (*piece)->SetColour(m_Colour);
        (*piece)->SetShadowColour(m_ShadowColour);
    }
    Restart(m_Text, kStartPauseMs);
}

void ScrollingText::Restart(const XString& text, uint32_t pause)
{
    m_Text = text;
    m_uCharIndex = 0;
    if (m_pMiddle) m_pMiddle->SetTextUTF8(m_Text.c_str());
    m_fLeftOffset = 0.0f;
    m_Gap = "   ";
    // The leading blank and the second copy hide the wrap. For "AB" the loop is 2 + 3 = 5
    // characters: index 5 would be the last gap space followed by "AB", which looks the same as
    // index 0.
    m_Looped = " ";
    m_Looped.Append(m_Text);
    m_Looped.Append(m_Gap);
    m_Looped.Append(m_Text);
    m_Looped.Append("  ");
    m_uPause = pause;
    Compose();
    // Compose has just given the right piece a character, but only a step works out its scale, so
    // it is squeezed to nothing during the pause.
    if (m_pRight) {
        const XMath::XVector3f squeezed = {0.0f, m_Scale.y, m_Scale.z};
        m_pRight->SetScale(&squeezed, 0);
    }
    m_uNextStepTime = 0;
    Place();
}

void ScrollingText::SetText(const XString& text) { Restart(text, kNewTextPauseMs); }

float ScrollingText::MeasureDrawn(const XString& text) const
{
    return m_pFont ? m_pFont->GetTextWidth(text.c_str()) * m_Scale.x : 0.0f;
}

uint32_t ScrollingText::FitCount(const XString& rest) const
{
    if (!m_pFont) return 0;
    // FitText counts bytes while Compose cuts by characters, so the fitted part is counted again:
    // "aé" is 3 bytes but 2 characters.
    const uint32_t bytes = m_pFont->FitText(rest.c_str(), m_fBoxWidth - m_fLeftOffset, m_Scale.x);
    const XString fitted(rest.c_str(), static_cast<int>(bytes));
    const uint32_t n = fitted.GetUtf8Length();
    const uint32_t own = m_Text.GetUtf8Length();
    // The cap keeps Compose inside the looped string: at the last index, text length + 2, there
    // remain text length + 4 characters, and Compose takes at most text length + 2.
    return n < own ? n : own;
}

void ScrollingText::Compose()
{
    XString r;
    XString::AssignRightUtf8(r, m_Looped, m_Looped.GetUtf8Length() - m_uCharIndex);
    XString::AssignLeftUtf8(m_LeftText, r, 1);
    XString rest;
    XString::AssignRightUtf8(rest, r, r.GetUtf8Length() - 1);
    const uint32_t n = FitCount(rest);
    m_MiddleText = rest;
    m_MiddleText.TruncateUtf8(n);
    XString upToRight;
    // The 2 stands for the left and right characters around the middle run. At index 1 of "ABCD"
    // with n = 2, the pieces become "A", "BC" and "D".
    XString::AssignLeftUtf8(upToRight, r, n + 2);
    XString::AssignRightUtf8(m_RightText, upToRight, 1);
    const std::pair<XTextInstance*, const XString*> pieces[] = {
        {m_pLeft.get(), &m_LeftText}, {m_pMiddle.get(), &m_MiddleText}, {m_pRight.get(), &m_RightText}};
    for (auto [piece, text] : pieces) {
        if (!piece) continue;
        piece->SetTextUTF8(text->c_str());
        // Place works out left edges, so the pieces are left-aligned whatever the box's own
        // justification.
        piece->SetAlignment(kAlignLeft);
        piece->SetColour(m_Colour);
        piece->SetShadowColour(m_ShadowColour);
    }
}

void ScrollingText::Place()
{
    // With x = 100 and a box of 200, the box starts at 100 for left, -100 for right and 0 when
    // centred.
    const float a = (m_iJustification & kAlignLeft) ? 0.0f : (m_iJustification & kAlignRight) ? -m_fBoxWidth : -m_fBoxWidth / 2.0f;
    const float start = m_Position.x + a + m_fLeftOffset;
    if (m_pMiddle) {
        const XMath::XVector3f at = {start, m_Position.y, m_Position.z};
        m_pMiddle->SetPosition(&at, 0);
    }
    if (m_pLeft) {
        const XMath::XVector3f at = {start - m_pLeft->GetWidth(), m_Position.y, m_Position.z};
        m_pLeft->SetPosition(&at, 0);
    }
    if (m_pRight) {
        const XMath::XVector3f at = {start + MeasureDrawn(m_MiddleText), m_Position.y, m_Position.z};
        m_pRight->SetPosition(&at, 0);
    }
}

uint32_t ScrollingText::FrameUpdate(uint32_t now)
{
    BaseEntity::FrameUpdate(now);
    if (m_uNextStepTime == 0) {
        Place();
        // The pause is the one from the last Restart, so a move after SetText waits 1000, not
        // 2000. Set at clock 5000, it lets the first step happen on the first frame past 6000.
        m_uNextStepTime = now + m_uPause;
    }
    if (m_uNextStepTime >= now) return 0;
    const float d = m_Scale.x > 0.0f ? m_fStep / m_Scale.x : 0.0f;
    m_fLeftOffset -= d;
    // When less than one step remains, the next character becomes the left piece at its full
    // width. After a restart the offset is 0, so the first step drops the leading blank at once.
    if (m_fLeftOffset < d) {
        const uint32_t loop = m_Text.GetUtf8Length() + m_Gap.GetUtf8Length();
        m_uCharIndex = (m_uCharIndex + 1) % loop;
        XString from, one;
        XString::AssignRightUtf8(from, m_Looped, m_Looped.GetUtf8Length() - m_uCharIndex);
        XString::AssignLeftUtf8(one, from, 1);
        m_fLeftOffset = MeasureDrawn(one);
    }
    Compose();
    const float middle = MeasureDrawn(m_MiddleText);
    if (m_pLeft) {
        XMath::XVector3f scale = *m_pLeft->GetScale();
        scale.x = ScaleFor(m_fLeftOffset, m_pFont ? m_pFont->GetTextWidth(m_LeftText.c_str()) : 0.0f);
        m_pLeft->SetScale(&scale, 0);
    }
    if (m_pRight) {
        XMath::XVector3f scale = *m_pRight->GetScale();
        // The right piece takes whatever room is left. In a box of 200 with offset 6 and middle
        // 185, 9 remain; an unscaled width of 0.6 then gives scale 15.
        scale.x = ScaleFor(m_fBoxWidth - (m_fLeftOffset + middle), m_pFont ? m_pFont->GetTextWidth(m_RightText.c_str()) : 0.0f);
        m_pRight->SetScale(&scale, 0);
    }
    m_uNextStepTime = now + kStepMs;
    Place();
    return 0;
}

void ScrollingText::SetColour(const XMath::XColor4ub& colour)
{
    // Compose applies the stored colour again at each step, so colouring the pieces alone would
    // not last.
    m_Colour = colour;
    for (XTextInstance* piece : {m_pLeft.get(), m_pMiddle.get(), m_pRight.get()})
        if (piece) piece->SetColour(colour);
}

void ScrollingText::SetShadowColour(const XMath::XColor4ub& colour)
{
    m_ShadowColour = colour;
    for (XTextInstance* piece : {m_pLeft.get(), m_pMiddle.get(), m_pRight.get()})
        if (piece) piece->SetShadowColour(colour);
}

void ScrollingText::SetPosition(const XMath::XVector3f& position)
{
    // Setting the same position again does not restart the pause. A new one reaches the pieces at
    // the next FrameUpdate.
    if (position.x != m_Position.x || position.y != m_Position.y || position.z != m_Position.z) m_uNextStepTime = 0;
    m_Position = position;
}

void ScrollingText::SetVisible(bool visible)
{
    for (XTextInstance* piece : {m_pLeft.get(), m_pMiddle.get(), m_pRight.get()})
        if (piece) piece->SetVisible(visible);
}

void ScrollingText::AttachTo(IXResourceInstance* pNode)
{
    if (!pNode) return;
    for (XTextInstance* piece : {m_pRight.get(), m_pMiddle.get(), m_pLeft.get()})
        if (piece) pNode->AttachChild(piece, nullptr);
}

IXResourceInstance* ScrollingText::GetParentNode() { return m_pMiddle ? m_pMiddle->GetParent() : nullptr; }
