/*
 * Lays out up to three texts in one menu row and restyles them each frame. Create copies the keys
 * and alignments and fixes the line count, which Init then uses to divide the allowed width among
 * the texts. FrameUpdate places each text by its alignment and picks its colours from the enabled
 * and highlighted flags, with a pulse in size while highlighted.
 */
#include "frontend/framework/items/MultiTextMenuItem.h"

#include <algorithm>
#include <cmath>

#include "frontend/framework/items/TextMenuItem.h"
#include "src/core/object/QimDebug.h"

QIM_DEFINE_GUID(CLSID_MultiTextMenuItem, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x09, 0x25);

QIM_BEGIN_INTERFACE_MAP(MultiTextMenuItem)
QIM_CHAIN_ENTRY(BaseMenuItem)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(MultiTextMenuItem, BaseMenuItem, &CLSID_MultiTextMenuItem)

MultiTextMenuItem::MultiTextMenuItem() = default;
MultiTextMenuItem::~MultiTextMenuItem() = default;

QimPtr<MultiTextMenuItem> MultiTextMenuItem::Create(const char* pId, const MultiTextLine* pLines, int32_t count,
                                                    BaseWindow* pParent, float height, float width, float fraction)
{
    QimPtr<MultiTextMenuItem> row = static_cast<MultiTextMenuItem*>(CreateTaskObject(CLSID_MultiTextMenuItem));
    if (!row) return nullptr;
    row->m_Id = pId;
    row->m_pOwner = pParent;
    row->m_fHeight = height;
    if (count > static_cast<int32_t>(kMaxLines))
        WriteDebugOutputF("MultiTextMenuItem::Create: %s has %d lines; the row holds %u\n", pId, count, kMaxLines);
    const int32_t lines = pLines ? count : 0;
    // The count is at least 1 because Init divides by it. Five lines give 3 and copy three
    // entries; a null array gives 1 and copies none, as the loop below runs to the smaller of the
    // two numbers.
    row->m_nCount = std::clamp(lines, 1, static_cast<int32_t>(kMaxLines));
    for (int32_t i = 0; i < std::min(lines, row->m_nCount); ++i) {
        row->m_Keys[i] = pLines[i].key;
        row->m_Justifications[i] = pLines[i].iAlignment;
    }
    row->m_fWidth = width;
    row->m_fFraction = fraction;
    if (pParent) pParent->AddChild(row.get());
    return row;
}

void MultiTextMenuItem::Init()
{
    BaseMenuItem::Init();
    // Init overwrites this colour, so a different one has to be set afterwards.
    m_HighlightColour = {0, 0, 0, 255};
    // A width of 0 means no limit. Otherwise a row 600 wide with a fraction of 0.5 and three lines
    // allows each text 100.
    const float maxWidth = m_fWidth != 0.0f ? m_fWidth * m_fFraction : kUnlimitedTextWidth;
    for (uint32_t i = 0; i < kMaxLines; ++i)
        MakeText(&m_pTexts[i], LookUp(m_Keys[i].c_str()), m_SecondColour, maxWidth / static_cast<float>(m_nCount));
}

uint32_t MultiTextMenuItem::FrameUpdate(uint32_t clock)
{
    BaseMenuItem::FrameUpdate(clock);
    const float W = m_fWidth, f = m_fFraction, h = m_fHeight;
    // The scale swings 2.5 percent either way, about every 471 ms (2 pi * 75): a height of 40
    // moves between 39 and 41.
    const float p = m_bHighlighted ? 1.0f + 0.025f * std::cos(static_cast<float>(clock) / 75.0f) : 1.0f;
    const XMath::XVector3f at = GetDisplayPosition();
    const bool visible = IsVisible();
    for (uint32_t i = 0; i < kMaxLines; ++i) {
        LimitedSizeText* text = m_pTexts[i].get();
        if (!text) continue;
        const int32_t J = m_Justifications[i];
        text->SetScale({h * p, h * p, h * p});
        // The texts share the left part of the row, W * f wide. With W = 400 and f = 0.5 it runs
        // from -200 to 0, so left starts at -200, right ends at 0 and centred text sits at -100.
        // If both flags are set, left wins.
        const float x = (J & kTextAlignLeftFlag) ? -W / 2.0f : (J & kTextAlignRightFlag) ? W * f - W / 2.0f : (f - 1.0f) * W / 2.0f;
        text->SetPosition({at.x + x, at.y, at.z});
        text->SetJustify(J);
        text->SetVisible(visible);
        // Disabled is tested first, so a disabled row keeps its grey look even while highlighted,
        // though it still pulses.
        if (!m_bEnabled) {
            text->SetColour(m_DisabledColour);
            text->SetShadowColour(m_SecondColour);
        } else if (m_bHighlighted) {
            text->SetColour(m_HighlightColour);
            text->SetShadowColour({0, 0, 0, 0});
        } else {
            text->SetColour(m_NormalColour);
            text->SetShadowColour(m_SecondColour);
        }
    }
    return 0;
}

// This also undoes the pulse until the next FrameUpdate. The result is the width given to Create,
// not a measurement of the texts.
float MultiTextMenuItem::GetWidth()
{
    for (QimPtr<LimitedSizeText>& text : m_pTexts)
        if (text) text->SetScale({m_fHeight, m_fHeight, m_fHeight});
    return m_fWidth;
}
