/*
 * Turns a text key into a measured line of text on screen, with a backdrop and a touch area that
 * follow its size. A label is filled in before it joins its parent, and Init then makes the
 * drawables, sets the text and builds the backdrop from the measured width. SetText and FitText
 * settle m_fTextSize and m_fWidth, and the box, backdrop and hot spot sizes are worked out from
 * these two. FrameUpdate writes position, colours and sizes again on each call, so most setters
 * need only change a field.
 */
#include "frontend/framework/windows/StaticText.h"

#include <algorithm>
#include <cstring>

#include "frontend/framework/windows/TextLayout.h"
#include "game/framework/TextMan.h"
#include "src/app/resources/text/XTextDescriptor.h"
#include "src/core/object/QimDebug.h"
#include "src/qimhelp/ResourceShortcuts.h"

QIM_DEFINE_GUID(CLSID_StaticText, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x09, 0x18);

QIM_BEGIN_INTERFACE_MAP(StaticText)
QIM_CHAIN_ENTRY(BaseWindow)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(StaticText, BaseWindow, &CLSID_StaticText)

namespace {

// Bits of m_iJustification; FrameUpdate tests left first, so left wins if both are set.
constexpr int32_t kAlignLeft = 0x4;
constexpr int32_t kAlignRight = 0x8;
constexpr XMath::XColor4ub kDisabledShadow = {128, 128, 128, 1};
// Backdrop height in text sizes: a size of 20 gives 26.
constexpr float kBackdropHeight = 1.3f;

}  // namespace

StaticText::StaticText() = default;
StaticText::~StaticText() = default;

// The hot spot and the values are in place before AddChild, because attaching activates the window
// and Init reads the text, layer, sizes and backdrop style. A null parent leaves the label
// unattached, and the caller then holds the reference.
QimPtr<StaticText> StaticText::CreateSized(const char* pId, const char* pTextKey, const XMath::XVector3f& position,
                                           uint8_t selectable, int32_t justification, BaseWindow* pParent,
                                           uint8_t sceneLayer, uint8_t backdropStyle, float textSize, float minWidth,
                                           float maxWidth)
{
    QimPtr<StaticText> label = static_cast<StaticText*>(CreateTaskObject(CLSID_StaticText));
    if (!label) return nullptr;
    label->AddHotSpot(kMainHotSpot, false, nullptr, 0.0f, 0.0f, textSize, textSize);
    label->m_Text = pTextKey;
    label->m_Position = position;
    label->m_bSelectable = selectable;
    label->m_iJustification = justification;
    label->m_fMinWidth = minWidth;
    label->m_fMaxWidth = maxWidth;
    label->m_fTextSize = textSize;
    label->m_uSceneLayer = sceneLayer;
    label->m_Id = pId;
    label->m_uBackdropStyle = backdropStyle;
    if (pParent) pParent->AddChild(label);
    return label;
}

// The same label with the usual maximum width of 460.
QimPtr<StaticText> StaticText::Create(const char* pId, const char* pTextKey, const XMath::XVector3f& position,
                                      uint8_t selectable, int32_t justification, BaseWindow* pParent, uint8_t sceneLayer,
                                      uint8_t backdropStyle, float textSize, float minWidth)
{
    return CreateSized(pId, pTextKey, position, selectable, justification, pParent, sceneLayer, backdropStyle, textSize,
                       minWidth, 460.0f);
}

// Can run again on the same label: the text instance is made anew, while an existing backdrop is
// kept and attached only if it has no parent. Either may be missing when its resource fails to
// load or is of another kind, so the other methods test both for null.
void StaticText::Init()
{
    BaseWindow::Init();
    QimPtr<IXResourceInstance> text, backdrop;
    m_pText = nullptr;
    if (QIM_SUCCEEDED(QimHelp::CreateResourceInstance("Font", text.Receive(), m_uSceneLayer, 0)) && text &&
        text->GetKind() == kResourceText)
        m_pText = static_cast<XTextInstance*>(text.get());
    // The backdrop goes one scene layer below the text: layer 5 for the text puts it in layer 4.
    const uint8_t below = static_cast<uint8_t>(m_uSceneLayer - 1);
    if (!m_pBackdrop && QIM_SUCCEEDED(QimHelp::CreateResourceInstance("SelectBack", backdrop.Receive(), below, 0)) &&
        backdrop && backdrop->GetKind() == kResourceSpriteSet)
        m_pBackdrop = static_cast<XSpriteSetInstance*>(backdrop.get());
    if (IXResourceInstance* node = GetParentWindow() ? GetParentWindow()->GetMeshNode() : nullptr) {
        if (m_pText) node->AttachChild(m_pText.get(), nullptr);
        if (m_pBackdrop && !m_pBackdrop->GetParent()) node->AttachChild(m_pBackdrop.get(), nullptr);
    }
    // A copy, as SetText overwrites m_Text, the string the key comes from. From then on m_Text
    // holds the text shown, not the key.
    const XString key = m_Text;
    SetText(key.c_str());
    // Comes after SetText, as the backdrop is built from the width measured there.
    BuildBackdrop();
}

// m_fWidth is measured without the aspect, so it is applied here. With an aspect of 1, a width of
// 80 and a minimum of 120 give 120.
float StaticText::GetBoxWidth() const { return std::max(m_fWidth * g_TextAspect, m_fMinWidth); }

// Sizes the hot spot even without a backdrop, so that the label can still be tapped. The frame
// starts out shown only if the hot spot has an action; FrameUpdate applies the same test later.
void StaticText::BuildBackdrop()
{
    SetHotSpotHeight(kMainHotSpot, m_fTextSize * g_TextAspect);
    const float w = GetBoxWidth();
    SetHotSpotWidth(kMainHotSpot, w);
    if (!m_pBackdrop) return;
    m_pFrame = std::make_unique<ButtonFrame>();
    const bool shown = HasHotSpotAction(kMainHotSpot) && IsVisible();
    m_pFrame->Init(m_pBackdrop.get(), 0.0f, m_fTextSize / 9.0f, w, m_fTextSize * kBackdropHeight, shown,
                   m_uBackdropStyle != 0, true);
}

// The instance takes the text before m_Text does, so a refused text leaves both the field and the
// fitted size as they were. Without an instance the text is still stored, and FitText returns at
// once.
void StaticText::SetText(const char* pTextKey)
{
    XString shown = g_pTextMan ? g_pTextMan->FindText(pTextKey) : XString();
    if (shown.IsEmpty()) shown = pTextKey;
    if (m_pText && QIM_FAILED(m_pText->SetTextUTF8(shown.c_str()))) {
        WriteDebugOutputF("StaticText::SetText: the text of %s is not UTF-8 the font can show; the previous text stays\n",
                          m_Id.c_str());
        return;
    }
    m_Text = shown;
    FitText();
}

// Only a text that is too wide changes the size: at size 20, a width of 575 against a maximum of
// 460 gives 16. A shorter text set later does not bring the old size back.
void StaticText::FitText()
{
    if (!m_pText) return;
    const XMath::XVector3f measuring = {m_fTextSize * g_TextAspect, m_fTextSize, m_fTextSize};
    m_pText->SetScale(&measuring, 0);
    const float width = m_pText->GetWidth();
    if (width > m_fMaxWidth) {
        m_fTextSize = m_fTextSize * m_fMaxWidth / width;
        // The readable size goes before the maximum width: a fit that would need size 6 stays at
        // 10, and the text is then wider than the maximum.
        if (m_bKeepReadable) m_fTextSize = std::max(m_fTextSize, kReadableSize);
    }
    // Measured again without the aspect, since GetBoxWidth multiplies it in; leaving it in here
    // would count it twice.
    const XMath::XVector3f fitted = {m_fTextSize, m_fTextSize, m_fTextSize};
    m_pText->SetScale(&fitted, 0);
    m_fWidth = m_pText->GetWidth();
    SetHotSpotWidth(kMainHotSpot, m_fWidth);
}

// Sizes 16 and 12 both become 12. FitText has to follow, because m_fWidth still belongs to the old
// size.
void StaticText::MatchTextSizes(StaticText* pA, StaticText* pB)
{
    if (!pA || !pB) return;
    const float size = std::min(pA->m_fTextSize, pB->m_fTextSize);
    for (StaticText* button : {pA, pB}) {
        button->m_fTextSize = size;
        button->FitText();
    }
}

uint32_t StaticText::FrameUpdate(uint32_t clock)
{
    BaseWindow::FrameUpdate(clock);
    // Read once and kept, as both the highlight colour and the backdrop's flash depend on it.
    const bool pressed = TakeHotSpotTap(kMainHotSpot, false);
    const bool visible = IsVisible();
    const XMath::XVector3f at = GetDisplayPosition();
    if (m_pText) {
        m_pText->SetAlignment(m_iJustification);
        m_pText->SetPosition(&at, 0);
        m_pText->SetVisible(visible);
        if (m_bEnabled) {
            m_pText->SetColour(pressed ? m_HighlightColour : m_NormalColour);
            m_pText->SetShadowColour(m_ShadowColour);
        } else {
            m_pText->SetColour(m_DisabledColour);
            m_pText->SetShadowColour(kDisabledShadow);
        }
        const XMath::XVector3f scale = {m_fTextSize * g_TextAspect, m_fTextSize, m_fTextSize};
        m_pText->SetScale(&scale, 0);
    }
    if (m_pBackdrop) m_pBackdrop->SetPosition(&at, 0);
    // A hidden or disabled label must not take taps.
    EnableHotSpot(kMainHotSpot, m_bEnabled && visible);
    const float w = GetBoxWidth();
    // Moves the box's centre to the middle of the text: for a box 100 wide, left-aligned text
    // starts at the position, so the centre lies 50 to the right; right-aligned text gives -50 and
    // other text 0.
    const float offset = (m_iJustification & kAlignLeft) ? w / 2.0f : (m_iJustification & kAlignRight) ? -w / 2.0f : 0.0f;
    // Adds half a text size of margin on either side: at size 20 and aspect 1, a box of 100
    // becomes 120.
    const float width = m_fTextSize * g_TextAspect + w, height = m_fTextSize * kBackdropHeight;
    if (m_pFrame) {
        if (pressed) m_pFrame->Flash();
        m_pFrame->Update(offset, m_fTextSize / 9.0f, width, height, HasHotSpotAction(kMainHotSpot) && visible,
                         m_bEnabled != 0);
    }
    // The hot spot gets the same rectangle as the backdrop, replacing the narrower width that
    // FitText and BuildBackdrop set.
    SetHotSpotWidth(kMainHotSpot, width);
    SetHotSpotHeight(kMainHotSpot, height);
    SetHotSpotOffset(kMainHotSpot, offset, m_fTextSize / 9.0f);
    return 0;
}

// The frame was set up with a plain pointer to the backdrop and goes first; the label keeps its
// references to the text and the backdrop. FrameUpdate skips a missing frame.
void StaticText::Shutdown()
{
    BaseWindow::Shutdown();
    m_pFrame.reset();
}

// Null until Init has made the text, or when the font could not be loaded.
IXResourceInstance* StaticText::GetMeshNode() { return m_pText.get(); }

// The colour is stored in any case but written to the sprites only when there are at least three,
// which keeps the writes inside the colour array.
void StaticText::SetBackdropColour(const XMath::XColor4ub& colour)
{
    m_BackdropColour = colour;
    if (!m_pBackdrop || m_pBackdrop->GetSpriteCount() < 3) return;
    XMath::XColor4ub* colours = m_pBackdrop->GetColorArray();
    for (uint32_t i = 0; i < 3; ++i) colours[i] = colour;
}

// An unchanged colour costs no call on the text. While the label is enabled, FrameUpdate applies
// the stored colour again.
void StaticText::SetTextColour(const XMath::XColor4ub& colour)
{
    if (std::memcmp(&colour, &m_ShadowColour, sizeof colour) == 0) return;
    m_ShadowColour = colour;
    if (m_pText) m_pText->SetShadowColour(colour);
}
