/*
 * Wraps a text into a column of font lines and, when it has more lines than its box shows, rolls
 * them round in a loop that a finger can steer. The order is Init, SetOwner, then SetText, because
 * Init clears the owner node and new lines attach to it only when they are made. SetText measures
 * and cuts the text in the line slots themselves, which are kept and reused for the next text.
 * Update moves m_fScrollOffset with time and places each line from it, while HandleTouch only
 * records the drag that Update reads for its direction.
 */
#include "frontend/framework/windows/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "frontend/framework/BaseScreen.h"
#include "game/framework/TextMan.h"
#include "src/app/resources/text/XTextDescriptor.h"
#include "src/core/object/QimDebug.h"
#include "src/qimhelp/ResourceShortcuts.h"

// Shared with StaticText. Init divides the line gap by it, so it has to be set before a layout is
// initialised.
float g_TextAspect = 1.0f;

namespace {

constexpr const char* kEndMarkerKey = "FEText.TextEnd";
constexpr const char* kBreak = "\\n";
constexpr uint32_t kBreakLength = 2;

// The next break from the text on: the two characters backslash and n, or a newline character,
// the form the language banks keep their breaks in; null when none follows.
const char* FindBreak(const char* pText, uint32_t* pLength)
{
    const char* pair = std::strstr(pText, kBreak);
    const char* newline = std::strchr(pText, '\n');
    // The nearer of the two forms wins, so a text may mix them.
    if (newline && (!pair || newline < pair)) {
        *pLength = 1;
        return newline;
    }
    *pLength = kBreakLength;
    // The length is 2 even when null is returned; it has a meaning only with a break.
    return pair;
}

// Red sits in the lowest byte and alpha in the highest: 0xFF0000FF is opaque red.
XMath::XColor4ub Unpack(uint32_t colour)
{
    return {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8), static_cast<uint8_t>(colour >> 16),
            static_cast<uint8_t>(colour >> 24)};
}

// A fade's alpha: (1 - k t) of 255, truncated.
uint8_t FadeAlpha(float k, float t) { return static_cast<uint8_t>((1.0f - k * t) * 255.0f); }

}  // namespace

TextLayout::TextLayout() = default;

// A drag cut short by destruction still has to report its end, or the screen would go on believing
// that text is being scrolled.
TextLayout::~TextLayout()
{
    if (m_bDragging) {
        if (m_pOwnerScreen) m_pOwnerScreen->SetTextScrolling(false);
        m_bDragging = 0;
        m_fDragOffset = 0.0f;
        m_iPause = kDragRestMs;
    }
    // The slots go from the last to the first as the array is taken down.
}

void TextLayout::Init(float x, float y, uint8_t sceneLayer, uint8_t scrollable, uint8_t visible, uint32_t colour,
                      uint32_t shadowColour, uint8_t centred, float textSize, float lineGap, float boxHeight)
{
    m_fX = x, m_fY = y;
    m_uSceneLayer = sceneLayer;
    m_bScrollable = scrollable;
    m_bVisible = visible;
    m_Colour = Unpack(colour);
    m_ShadowColour = Unpack(shadowColour);
    m_bCentred = centred;
    m_fTextSize = textSize;
    m_fLineGap = lineGap / g_TextAspect;
    m_fBoxHeight = boxHeight;
    const float rows = textSize > 0.0f ? boxHeight / textSize : 0.0f;
    // A box of no rows (or not a number) shows none rather than converting out of range.
    m_uMaxVisibleLines = rows >= 1.0f ? static_cast<uint32_t>(std::min(rows, static_cast<float>(kMaxLines))) : 0;
    m_fScrollSpeed = kScrollSpeed;
    m_uCreatedLines = 0;
    m_uLineCount = 0;
    m_uVisibleLines = 0;
    m_uLastUpdate = 0;
    m_fWidestLine = 0.0f;
    m_bTracking = 0;
    m_bDragging = 0;
    m_fDragStartY = 0.0f;
    m_fDragOffset = 0.0f;
    m_fScrollOffset = 0.0f;
    m_fWrapWidth = 20.0f;
    // The owner node is dropped here, so SetOwner has to come after Init.
    m_pOwnerNode = nullptr;
}

// Lines made earlier stay under the node they were attached to.
void TextLayout::SetOwner(IXResourceInstance* pNode, BaseScreen* pScreen)
{
    m_pOwnerNode = pNode;
    m_pOwnerScreen = pScreen;
}

// Makes the next slot in order. The count rises only once the line is complete, so after a failed
// load the same slot can be tried again.
XTextInstance* TextLayout::AddLine()
{
    const uint32_t c = m_uCreatedLines;
    if (c >= kMaxLines) return nullptr;
    QimPtr<IXResourceInstance> made;
    if (QIM_FAILED(QimHelp::CreateResourceInstance("Font", made.Receive(), m_uSceneLayer, 0)) || !made ||
        made->GetKind() != kResourceText)
        return nullptr;
    QimPtr<XTextInstance> line = static_cast<XTextInstance*>(made.get());
    line->SetAlignment(0);
    const XMath::XVector3f at = {m_fX, m_fY - static_cast<float>(c) * GetStep(), 0.0f};
    const XMath::XVector3f scale = {m_fTextSize, m_fTextSize, m_fTextSize};
    line->SetPosition(&at, 0);
    line->SetScale(&scale, 0);
    line->SetVisible(m_bVisible && c < m_uMaxVisibleLines);
    if (m_pOwnerNode) m_pOwnerNode->AttachChild(line.get(), nullptr);
    m_pLines[c] = line;
    m_LinePositions[c] = at;
    ++m_uCreatedLines;
    return line.get();
}

// A missing slot is made only if it is the next one, which keeps the array free of gaps. A reused
// slot gets its full scale back, because SetText and Update may have squeezed it and widths are to
// be measured at the text size.
XTextInstance* TextLayout::TakeLine(uint32_t n)
{
    if (n >= kMaxLines) return nullptr;
    if (!m_pLines[n]) return n == m_uCreatedLines ? AddLine() : nullptr;
    const XMath::XVector3f scale = {m_fTextSize, m_fTextSize, m_fTextSize};
    m_pLines[n]->SetScale(&scale, 0);
    return m_pLines[n].get();
}

// Height of the first line, with y falling from line to line. When centred, y 100, a box of 80 and
// three lines with a step of 20 give 100 - 40 + 30 = 90; a single line gets 60. It depends on
// m_uVisibleLines, so that has to be current.
float TextLayout::GetTop() const
{
    float top = m_fY;
    if (m_bCentred) {
        top -= m_fBoxHeight / 2.0f;
        if (m_uVisibleLines >= 2) top += static_cast<float>(m_uVisibleLines) * GetStep() / 2.0f;
    }
    return top;
}

// The result is not looked at, since SetText tests the whole text before cutting it.
void TextLayout::SetLineText(XTextInstance* pLine, const char* pText)
{
    pLine->SetTextUTF8(pText);
    ++m_uTextsSet;
}

// The caller's string is both key and result: it is replaced by the text found for it, or laid out
// as it stands when there is none. A text that cannot be decoded returns before any line or
// measure is touched.
void TextLayout::SetText(XString& text, uint32_t time, float wrapWidth)
{
    XString marker;
    if (g_pTextMan) {
        const XString found = g_pTextMan->FindText(text.c_str());
        if (!found.IsEmpty()) text = found;
        marker = g_pTextMan->FindText(kEndMarkerKey);
        if (marker.IsEmpty()) marker = kEndMarkerKey;
    }
    if (!IsDecodableUtf8(text.c_str())) {
        WriteDebugOutputF("TextLayout::SetText: the text is not UTF-8 the font can show; the previous text stays\n");
        return;
    }
    m_fWrapWidth = wrapWidth;
    m_uTextsSet = 0;
    m_fWidestLine = 0.0f;
    m_fScrollOffset = 0.0f;

    // The text's own lines stop where the three end lines of a rolling block would no longer
    // fit into the slots; a block that shows more lines than that keeps all the slots.
    const uint32_t ownLimit = std::min(kMaxLines, std::max(kMaxLines - kEndLines, m_uMaxVisibleLines));
    const char* s = text.c_str();
    const uint32_t length = text.GetLength();
    uint32_t p = 0, n = 0;
    XString line, candidate;
    // Adds one word at a time to the line and measures it in the slot it will occupy. p is the
    // first byte not yet placed, n the line being filled, and line the part known to fit.
    while (p < length) {
        if (n >= ownLimit) {
            WriteDebugOutputF("TextLayout::SetText: the text needs more than %u lines; the rest is left out\n", ownLimit);
            break;
        }
        const char* at = s + p;
        uint32_t breakLength = 0;
        const char* brk = FindBreak(at, &breakLength);
        // A word ends with a space, comma or full stop, which stays on it: "Hi, you" is taken as
        // "Hi,", " " and "you".
        const uint32_t k = static_cast<uint32_t>(std::strcspn(at, " ,."));
        uint32_t step;
        bool forced;
        candidate = line;
        // A break counts only when it comes before the end of the word; otherwise the word is
        // taken first.
        if (!brk || at + k < brk) {
            candidate.AppendBytes(at, static_cast<int>(at[k] ? k + 1 : k));
            // At the end of the text this steps one past it, which the loop's test against the
            // length allows for.
            step = k + 1;
            forced = false;
        } else {
            const uint32_t before = static_cast<uint32_t>(brk - at);
            candidate.AppendBytes(at, static_cast<int>(before));
            step = before + breakLength;
            forced = true;
        }
        XTextInstance* slot = TakeLine(n);
        if (!slot) {
            WriteDebugOutputF("TextLayout::SetText: no \"Font\" text for line %u; the rest is left out\n", n);
            break;
        }
        // The slot holds the trial text for now; if that is too wide, the part that fitted is
        // written back below.
        SetLineText(slot, candidate.c_str());
        const float width = slot->GetWidth();
        const bool fitted = width <= wrapWidth;
        if (fitted) {
            line = candidate;
            p += step;
            m_fWidestLine = std::max(m_fWidestLine, width);
        }
        // When a word does not fit, the line closes without it and p stays, so the word is tried
        // again on the next line. If "one two " fits and "one two three " does not, the next line
        // starts with "three ".
        if (!fitted || forced) {
            ++n;
            if (!line.IsEmpty()) {
                SetLineText(slot, line.c_str());
                line = XString();
            } else if (!fitted) {
                // Only what fits of the text at p, which has not moved; a wrap narrower than
                // one character still takes one, so the walk always moves on. (A break right
                // after another fitted as an empty line.)
                const XString rest(at);
                const uint32_t chars = std::max(slot->GetCharIndexAt(wrapWidth), 1u);
                // Characters are turned into bytes so that the cut never splits a UTF-8 sequence:
                // two characters, the first of two bytes and the second of one, take 3 bytes.
                const uint32_t bytes = std::min(rest.GetUtf8ByteOffset(chars), length - p);
                const XString cut(at, static_cast<int>(bytes));
                SetLineText(slot, cut.c_str());
                p += bytes;
            }
        }
        // Closes the last line when the text ends without a break. After a final break the line is
        // already empty, so it is not counted twice.
        if (p >= length && !line.IsEmpty()) {
            SetLineText(slot, line.c_str());
            ++n;
        }
    }

    m_uLineCount = n;
    m_uVisibleLines = std::min(n, m_uMaxVisibleLines);
    // A text too long for the box starts at the top instead of being centred, and gets the end
    // marker between two blank lines, so that the reader sees where the loop starts over.
    if (n > m_uMaxVisibleLines) {
        m_bCentred = 0;
        const char* ends[kEndLines] = {" ", marker.c_str(), " "};
        uint32_t added = 0;
        for (const char* end : ends) {
            XTextInstance* slot = TakeLine(n + added);
            if (!slot) break;
            SetLineText(slot, end);
            ++added;
        }
        m_uLineCount = n + added;
    }

    // Taken only now, as both the visible count and the centring may have changed above.
    const float top = GetTop();
    for (uint32_t i = 0; i < m_uLineCount; ++i) {
        XTextInstance* slot = m_pLines[i].get();
        const bool shown = i < m_uVisibleLines;
        const XMath::XVector3f at = {m_fX, top - static_cast<float>(i) * GetStep(), 0.0f};
        // Lines below the box are squeezed to no height; Update gives them their scale as they
        // roll in.
        const XMath::XVector3f scale = {m_fTextSize, shown ? m_fTextSize / g_TextAspect : 0.0f, m_fTextSize};
        slot->SetScale(&scale, 0);
        slot->SetVisible(shown && m_bVisible);
        slot->SetColour(m_Colour);
        slot->SetShadowColour(m_ShadowColour);
        slot->SetPosition(&at, 0);
        m_LinePositions[i] = at;
    }
    // Slots left from a longer text are emptied and hidden but kept for reuse.
    for (uint32_t i = m_uLineCount; i < kMaxLines; ++i) {
        if (!m_pLines[i]) continue;
        m_pLines[i]->SetTextBytes("");
        m_pLines[i]->SetVisible(false);
    }
    // A new text rests before it starts to roll.
    m_iPause = kRestMs;
    m_uLastUpdate = time;
}

// A forced call places the lines again without letting time pass. Otherwise the time since the
// last call drives the roll, and the first call counts as 0 ms.
void TextLayout::Update(uint32_t now, bool forced)
{
    const uint32_t elapsed = forced ? 0 : now - (m_uLastUpdate ? m_uLastUpdate : now);
    if (!forced || m_uLastUpdate == 0) m_uLastUpdate = now;
    const float top = GetTop();
    // A block that fits, or may not scroll, keeps the placing SetText gave it.
    if (!forced && !(m_bScrollable && m_uLineCount > m_uMaxVisibleLines)) return;

    XMath::XColor4ub colour = m_Colour;
    if (m_bTracking) {
        // A touched block darkens: 255 becomes 215, and 30 stops at 10.
        for (uint8_t* channel : {&colour.r, &colour.g, &colour.b})
            *channel = static_cast<uint8_t>(std::max(static_cast<int32_t>(*channel) - 40, 10));
    }
    float speed = m_fScrollSpeed;
    // The drag works like a lever: beyond the threshold its sign picks the direction, and its
    // length does not change the speed. Within the threshold the block rolls at its own speed.
    if (m_bDragging) {
        if (m_fDragOffset < -kDragThreshold) speed = kDragSpeed;
        else if (m_fDragOffset > kDragThreshold) speed = -kDragSpeed;
    }
    const float step = GetStep();
    const float total = step * static_cast<float>(m_uLineCount);
    // A drag ends the rest at once.
    if (m_iPause == 0 || m_bDragging) {
        m_iPause = 0;
        const float before = m_fScrollOffset;
        m_fScrollOffset -= static_cast<float>(elapsed) / 1000.0f * speed;
        // Keeps the offset within one turn, from -step to total - step: with ten lines of step 20,
        // -21 becomes 179.
        if (m_fScrollOffset > total - step) m_fScrollOffset -= total;
        else if (m_fScrollOffset < -step) m_fScrollOffset += total;
        // Passing zero from above means a full turn is done, so the block snaps to its start and
        // rests. The first move away from 0 does not count, as the offset was not above zero
        // before it.
        if (before > 0.0f && m_fScrollOffset <= 0.0f && !m_bDragging) {
            m_fScrollOffset = 0.0f;
            m_iPause = kRestMs;
        }
    }

    // With top 100, step 20 and three visible lines, upper is 120 and lower 60. Lines from 60 to
    // 100 are drawn whole, those above 100 up to 120 are leaving, and those from 40 to below 60
    // are entering.
    const float upper = top + step;
    const float lower = top - static_cast<float>(m_uVisibleLines) * step + step;
    float s = m_fScrollOffset;
    for (uint32_t i = 0; i < m_uLineCount; ++i) {
        XTextInstance* line = m_pLines[i].get();
        XMath::XVector3f at = m_LinePositions[i];
        at.y = top - s;
        const bool leaving = top < at.y && at.y <= upper;
        const bool entering = lower - step <= at.y && at.y < lower;
        if (at.y > upper || at.y < lower - step) {
            line->SetVisible(false);
        } else {
            XMath::XColor4ub glyphs = colour, shadow = m_ShadowColour;
            if (leaving || entering) {
                const float t = std::min((leaving ? at.y - top : lower - at.y) / m_fTextSize, 1.0f);
                XMath::XVector3f scale = *line->GetScale();
                scale.y = (1.0f - t) * m_fTextSize;
                line->SetScale(&scale, 0);
                glyphs.a = FadeAlpha(1.0f, t);
                // The shadow fades almost twice as fast as the glyphs, down to 6 at t 0.5. Beyond
                // that it is held at 1, as the formula would soon turn negative. An alpha of 0
                // means no shadow and is left alone.
                if (shadow.a != 0) shadow.a = t > 0.5f ? 1 : FadeAlpha(1.95f, t);
                at.y += (leaving ? -t : t) * m_fTextSize / 2.0f;
            } else {
                const XMath::XVector3f scale = {m_fTextSize, m_fTextSize, 1.0f};
                line->SetScale(&scale, 0);
            }
            line->SetVisible(m_bVisible);
            line->SetColour(glyphs);
            if (shadow.a != 0) line->SetShadowColour(shadow);
            line->SetPosition(&at, 0);
        }
        s += step;
        // Lines past the end of the turn come round to the top: with a total of 200 and a step of
        // 20, 185 becomes -15, which is 15 above the top.
        if (s > total - step) s -= total;
    }
    // The cap keeps a very long gap from turning negative in the cast. The roll starts on the call
    // after the rest has run out.
    m_iPause = std::max<int32_t>(0, m_iPause - static_cast<int32_t>(std::min<uint32_t>(elapsed, INT32_MAX)));
}

// Follows one touch from tracking, through dragging once it has moved past the threshold, to
// release. m_bTracking holds the state accepted in the last call, so a difference from it marks a
// start or an end.
void TextLayout::HandleTouch(bool touching, float x, float y)
{
    const float step = GetStep();
    float boxTop = m_fY + step / 2.0f;
    float offset = 0.0f;
    if (m_pOwnerNode) {
        // The layout's position is relative to its owner node, so the positions up the parent
        // chain are added before comparing with the touch.
        for (IXResourceInstance* node = m_pOwnerNode; node; node = node->GetParent()) {
            boxTop += node->GetPosition()->y;
            offset += node->GetPosition()->x;
        }
        boxTop -= 136.0f;
        offset -= 240.0f;
    }
    // While the screen pages, a touch counts as released, which also ends a running drag.
    if (m_pOwnerScreen && m_pOwnerScreen->IsPaging()) touching = false;

    if (touching == (m_bTracking != 0)) {
        if (m_bTracking && !m_bDragging && std::fabs(m_fDragStartY - y) > kDragThreshold) {
            m_bDragging = 1;
            if (m_pOwnerScreen) m_pOwnerScreen->SetTextScrolling(true);
        }
        // Measured from where the touch started, not from the last call; negative once y has
        // grown.
        if (m_bDragging) m_fDragOffset = m_fDragStartY - y;
    } else if (m_bDragging) {
        if (m_pOwnerScreen) m_pOwnerScreen->SetTextScrolling(false);
        m_bDragging = 0;
        m_fDragOffset = 0.0f;
        // After a drag the block rests before rolling on by itself.
        m_iPause = kDragRestMs;
    } else if (touching) {
        // The box is the wrap width centred on m_fX: with m_fX 240, a width of 200 and no offset
        // it runs from 140 to 340.
        const float left = m_fX - m_fWrapWidth / 2.0f + offset;
        const bool inside = x >= left && x <= left + m_fWrapWidth && y >= boxTop - static_cast<float>(m_uVisibleLines) * step &&
                            y <= boxTop;
        if (inside && m_uLineCount > m_uMaxVisibleLines) m_fDragStartY = y;
        else touching = false;
        // A touch that is turned down is not tracked, so it is tested again on the next call and
        // may still start once it slides into the box.
        m_fDragOffset = 0.0f;
    }
    m_bTracking = touching;
}

// Hiding takes effect at once on the lines already made. Showing sets only the flag, which SetText
// and Update read when they place lines.
void TextLayout::SetVisible(bool visible)
{
    m_bVisible = visible;
    if (visible) return;
    for (QimPtr<XTextInstance>& line : m_pLines)
        if (line) line->SetVisible(false);
}

// The forced pass works out the line heights from the new top at once, without moving the roll on.
void TextLayout::SetPosition(float x, float y)
{
    m_fX = x, m_fY = y;
    Update(0, true);
}

// The line's place at rest, without the scroll offset; n is not checked against the line count.
XMath::XVector3f TextLayout::GetLinePosition(uint32_t n) const
{
    return {m_fX, GetTop() - static_cast<float>(n) * GetStep(), 0.0f};
}
