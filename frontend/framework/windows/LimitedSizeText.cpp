/*
 * Shows one line of text through one of two presenters, chosen by comparing the measured width
 * with the limit. Init makes the choice and builds either a "Font" instance or a marquee, so at
 * most one of m_pText and m_pScroller is set, and both are null when the making fails. The setters
 * store most values in the members as well as passing them on, because Init builds the next
 * presenter from those members. SetText and Rebuild go through Switch when the presenter has to be
 * replaced, which runs Init again and hangs the result under the old node.
 */
#include "frontend/framework/windows/LimitedSizeText.h"

#include "frontend/framework/windows/TextLayout.h"
#include "game/framework/TaskMan.h"
#include "src/core/object/QimDebug.h"
#include "src/qimhelp/ResourceShortcuts.h"

QIM_DEFINE_GUID(CLSID_LimitedSizeText, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x09, 0x1A);

QIM_BEGIN_INTERFACE_MAP(LimitedSizeText)
QIM_CHAIN_ENTRY(BaseEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(LimitedSizeText, BaseEntity, &CLSID_LimitedSizeText)

LimitedSizeText::LimitedSizeText() { m_uGroups = 0; }

QimPtr<LimitedSizeText> LimitedSizeText::Create(const XString& text, uint8_t sceneLayer,
                                                const XMath::XVector3f& position, const XMath::XColor4ub& colour,
                                                const XMath::XColor4ub& shadowColour, float maxWidth, float textSize)
{
    // Only the values are stored here. Nothing is measured or drawn until Init, which reads them
    // all.
    QimPtr<LimitedSizeText> label = static_cast<LimitedSizeText*>(CreateTaskObject(CLSID_LimitedSizeText));
    if (!label) return nullptr;
    label->m_Text = text;
    label->m_uSceneLayer = sceneLayer;
    label->m_Position = position;
    label->m_Colour = colour;
    label->m_ShadowColour = shadowColour;
    label->m_fMaxWidth = maxWidth;
    label->m_fTextSize = textSize;
    return label;
}

bool LimitedSizeText::MeasureTooWide() const
{
    IXBaseResourceDescriptor* font = QimHelp::FindResourceDescriptor("Font");
    if (!font || font->GetKind() != kResourceText) return false;
    // The font's width is for text of size 1, so it is multiplied by the text size. A width of 12
    // at size 10 gives 120, which is too wide for a limit of 100; a text exactly as wide as the
    // limit still fits.
    return static_cast<XTextDescriptor*>(font)->GetTextWidth(m_Text.c_str()) * m_fTextSize > m_fMaxWidth;
}

void LimitedSizeText::Init()
{
    BaseEntity::Init();
    // Both pointers are cleared first because Switch calls Init again while the old presenter is
    // still held.
    m_pText = nullptr;
    m_pScroller = nullptr;
    m_bTooWide = MeasureTooWide() ? 1 : 0;
    if (m_bTooWide) {
        m_pScroller = ScrollingText::Create(m_Text, m_Position, m_Colour, m_ShadowColour, m_uSceneLayer, m_fMaxWidth,
                                            m_fTextSize, kMarqueeStep);
        if (!m_pScroller) return;
        // The marquee is activated by hand before it becomes a child task of this label. Hanging
        // it in the scene is left to AttachTo.
        m_pScroller->Init();
        if (g_pTaskMan) {
            g_pTaskMan->AddTask(this, m_pScroller.get());
            g_pTaskMan->m_bTreeChanged = 1;
        }
        return;
    }
    QimPtr<IXResourceInstance> made;
    if (QIM_FAILED(QimHelp::CreateResourceInstance("Font", made.Receive(), m_uSceneLayer, 0)) || !made ||
        made->GetKind() != kResourceText)
        return;
    m_pText = static_cast<XTextInstance*>(made.get());
    m_pText->SetTextUTF8(m_Text.c_str());
    m_pText->SetAlignment(0);
    m_pText->SetColour(m_Colour);
    m_pText->SetShadowColour(m_ShadowColour);
    // Only x takes the aspect factor; the height stays the plain text size.
    const XMath::XVector3f scale = {m_fTextSize * g_TextAspect, m_fTextSize, m_fTextSize};
    m_pText->SetScale(&scale, 0);
    m_pText->SetPosition(&m_Position, 0);
}

void LimitedSizeText::Shutdown()
{
    m_pScroller = nullptr;
    m_pText = nullptr;
    if (g_pTaskMan) g_pTaskMan->RemoveChildTasks(this);
    // The presenters and child tasks go before the base class shuts down.
    BaseEntity::Shutdown();
}

void LimitedSizeText::AttachTo(IXResourceInstance* pNode)
{
    if (!pNode) return;
    if (m_bTooWide) {
        if (m_pScroller) m_pScroller->AttachTo(pNode);
    } else if (m_pText) {
        pNode->AttachChild(m_pText.get(), nullptr);
    }
}

void LimitedSizeText::Switch()
{
    // The node has to be read now, since Init clears both pointers and AttachTo needs it at the
    // end. A label that was never attached gives null here, and AttachTo then does nothing.
    IXResourceInstance* node = nullptr;
    if (m_pScroller) {
        node = m_pScroller->GetParentNode();
        m_pScroller->SetText(XString());
    } else if (m_pText) {
        node = m_pText->GetParent();
        m_pText->SetTextBytes("");
    }
    // The presenter leaves its node before it goes, so the node keeps no child that is gone.
    if (node) {
        if (m_pText) node->DetachChild(m_pText.get());
        if (m_pScroller)
            for (XTextInstance* piece :
                 {m_pScroller->GetLeftPiece(), m_pScroller->GetMiddlePiece(), m_pScroller->GetRightPiece()})
                if (piece) node->DetachChild(piece);
    }
    if (g_pTaskMan) g_pTaskMan->RemoveChildTasks(this);
    Init();
    AttachTo(node);
}

void LimitedSizeText::SetText(const XString& text)
{
    if (!IsDecodableUtf8(text.c_str())) {
        WriteDebugOutputF("LimitedSizeText::SetText: the text is not UTF-8 the font can show; the previous text stays\n");
        return;
    }
    m_Text = text;
    // The new text is stored before this test because MeasureTooWide reads m_Text. While the
    // answer stays the same the presenter is kept and only its text changes: with a limit of 100,
    // going from 80 to 90 is done in place, and going from 80 to 120 switches.
    if (MeasureTooWide() == (m_bTooWide != 0)) {
        if (m_pScroller) m_pScroller->SetText(m_Text);
        else if (m_pText) m_pText->SetTextUTF8(m_Text.c_str());
        return;
    }
    Switch();
}

// The caller sets m_fMaxWidth first. The presenter is replaced even when the same kind fits again,
// so a marquee is built anew with the new width.
void LimitedSizeText::Rebuild() { Switch(); }

void LimitedSizeText::SetJustify(int32_t flags)
{
    if (m_pText) m_pText->SetAlignment(flags);
    if (m_pScroller) m_pScroller->SetJustification(flags);
}

void LimitedSizeText::SetColour(const XMath::XColor4ub& colour)
{
    m_Colour = colour;
    if (m_pText) m_pText->SetColour(colour);
    if (m_pScroller) m_pScroller->SetColour(colour);
}

void LimitedSizeText::SetShadowColour(const XMath::XColor4ub& colour)
{
    m_ShadowColour = colour;
    if (m_pText) m_pText->SetShadowColour(colour);
    if (m_pScroller) m_pScroller->SetShadowColour(colour);
}

void LimitedSizeText::SetScale(const XMath::XVector3f& scale)
{
    // The fit is not judged again here; that waits for the next SetText, Rebuild or Init.
    m_fTextSize = scale.y;
    if (m_pText) m_pText->SetScale(&scale, 0);
    if (m_pScroller) m_pScroller->SetScale(scale);
}

void LimitedSizeText::SetPosition(const XMath::XVector3f& position)
{
    m_Position = position;
    if (m_pText) m_pText->SetPosition(&position, 0);
    if (m_pScroller) m_pScroller->SetPosition(position);
}

void LimitedSizeText::SetVisible(bool visible)
{
    if (m_pText) m_pText->SetVisible(visible);
    if (m_pScroller) m_pScroller->SetVisible(visible);
}

float LimitedSizeText::GetWidth()
{
    if (m_bTooWide) return m_fMaxWidth;
    return m_pText ? m_pText->GetWidth() : 0.0f;
}
