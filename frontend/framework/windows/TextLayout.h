// A block of text in the game's "Font": one text (a literal or a text key) word-wrapped into up
// to 200 centred lines stacked down from a top position. A text with more lines than its box
// shows becomes a rolling, credits-style block: it rests, scrolls upwards at a steady speed,
// fades lines in and out at the box edges, repeats with an end marker between its end and its
// restart, and a finger dragging over it pushes it faster up or down (holding the owning
// screen's paging meanwhile). A plain record of its owner, not a task: the owner calls Init,
// SetOwner, SetText, then Update every tick with its clock and HandleTouch with its screen's
// touch state.
//
// Colours are RGBA8 packed in 32 bits with red in the low byte (-1 is opaque white, 0xFF000000
// opaque black). A break inside a text is the two characters backslash and n.
#pragma once
#include <cstdint>

#include "src/app/resources/text/XTextInstance.h"
#include "src/core/math/XMathVectors.h"
#include "src/core/object/QimPtr.h"
#include "src/core/text/XString.h"

class BaseScreen;

// Multiplies the text widgets' horizontal text scale and divides their vertical scale and line
// gap.
extern float g_TextAspect;

class TextLayout {
public:
    static constexpr uint32_t kMaxLines = 200;
    // Blank, end marker, blank after the last line of a rolling text.
    static constexpr uint32_t kEndLines = 3;
    static constexpr int32_t kRestMs = 4000;
    static constexpr int32_t kDragRestMs = 1000;
    static constexpr float kScrollSpeed = 10.0f;
    static constexpr float kDragSpeed = 100.0f;
    static constexpr float kDragThreshold = 30.0f;

    TextLayout();
    // Lets go of the screen's paging if a drag is under way, then releases the lines, the last
    // slot first.
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // Stores the set-up (the gap divided by the text aspect); clears the owner node, so SetOwner
    // comes after it.
    void Init(float x, float y, uint8_t sceneLayer, uint8_t scrollable, uint8_t visible, uint32_t colour,
              uint32_t shadowColour, uint8_t centred, float textSize, float lineGap, float boxHeight);
    // New lines hang under the node; the node and its ancestors place the touch box. Either may
    // be null.
    void SetOwner(IXResourceInstance* pNode, BaseScreen* pScreen);
    // Lays the text out at the wrap width; a known text key in the string is replaced by its
    // text. Text that is not UTF-8 the font can take is refused with a debug line and the
    // previous text stays.
    void SetText(XString& text, uint32_t time, float wrapWidth);
    // The scroll and fade step at the owner's clock in ms; forced, it lays out at once.
    void Update(uint32_t now, bool forced);
    // The owner screen's touch, in 480 x 272 units.
    void HandleTouch(bool touching, float x, float y);
    // False hides every line at once; true shows at the next SetText or forced update.
    void SetVisible(bool visible);
    // Moves the top line, then a forced update.
    void SetPosition(float x, float y);
    XMath::XVector3f GetLinePosition(uint32_t n) const;

    XTextInstance* GetLine(uint32_t n) const { return n < kMaxLines ? m_pLines[n].get() : nullptr; }
    uint32_t GetLineCount() const { return m_uLineCount; }
    uint32_t GetVisibleLines() const { return m_uVisibleLines; }
    uint32_t GetMaxVisibleLines() const { return m_uMaxVisibleLines; }
    uint32_t GetCreatedLines() const { return m_uCreatedLines; }
    float GetWidestLine() const { return m_fWidestLine; }
    float GetScrollOffset() const { return m_fScrollOffset; }
    int32_t GetPause() const { return m_iPause; }
    bool IsCentred() const { return m_bCentred != 0; }
    bool IsDragging() const { return m_bDragging != 0; }
    bool IsTracking() const { return m_bTracking != 0; }
    float GetDragOffset() const { return m_fDragOffset; }
    bool IsVisible() const { return m_bVisible != 0; }
    // How many texts the last layout handed to its lines, each of them measured or shown.
    uint32_t GetTextsSet() const { return m_uTextsSet; }

private:
    // The next free slot's instance, at the line's rest place; null when the font cannot be had.
    XTextInstance* AddLine();
    // Slot n's instance at the text size, made when the slot is empty.
    XTextInstance* TakeLine(uint32_t n);
    // The text on the line, counted.
    void SetLineText(XTextInstance* pLine, const char* pText);
    // The top line's y, lowered to the box's centre when centred.
    float GetTop() const;
    float GetStep() const { return m_fTextSize + m_fLineGap; }

    QimPtr<XTextInstance> m_pLines[kMaxLines];
    XMath::XVector3f m_LinePositions[kMaxLines] = {};
    IXResourceInstance* m_pOwnerNode = nullptr;
    BaseScreen* m_pOwnerScreen = nullptr;
    uint8_t m_bVisible = 0;
    uint8_t m_bScrollable = 0;
    uint32_t m_uMaxVisibleLines = 0;
    uint32_t m_uVisibleLines = 0;
    uint32_t m_uLineCount = 0;
    uint32_t m_uCreatedLines = 0;
    float m_fX = 0.0f, m_fY = 0.0f;
    float m_fLineGap = 0.0f;
    float m_fTextSize = 10.0f;
    float m_fBoxHeight = 20.0f;
    float m_fScrollSpeed = kScrollSpeed;
    uint8_t m_uSceneLayer = 0;
    uint32_t m_uLastUpdate = 0;
    int32_t m_iPause = 0;
    XMath::XColor4ub m_Colour = {255, 255, 255, 255};
    XMath::XColor4ub m_ShadowColour = {0, 0, 0, 0};
    uint8_t m_bTracking = 0;
    uint8_t m_bDragging = 0;
    float m_fDragStartY = 0.0f;
    float m_fDragOffset = 0.0f;
    float m_fWrapWidth = 20.0f;
    float m_fWidestLine = 0.0f;
    float m_fScrollOffset = 0.0f;
    uint8_t m_bCentred = 0;
    uint32_t m_uTextsSet = 0;
};
