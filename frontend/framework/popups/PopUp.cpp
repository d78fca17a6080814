/*
 * Builds a text box from scaled sprites and keeps it sized to its wrapped text. Create fills in
 * the values and calls Init, which claims scene layers, makes the drawables and runs the layout:
 * the text gives the box size, and the box size places the sprites. A new minimum width only marks
 * the layout dirty, and the next FrameUpdate does the work. Open pop-ups share one static layer
 * counter, raised in Init and lowered in Shutdown, so the two must stay paired. The wipe model,
 * the frame and the slider may each fail to load, and the code carries on without them.
 */
#include "frontend/framework/popups/PopUp.h"

#include <algorithm>

#include "frontend/framework/FrontendLink.h"
#include "game/framework/TaskMan.h"
#include "src/core/object/QimDebug.h"
#include "src/qimhelp/ResourceShortcuts.h"

QIM_DEFINE_GUID(CLSID_PopUp, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x09, 0x40);

QIM_BEGIN_INTERFACE_MAP(PopUp)
QIM_CHAIN_ENTRY(BaseEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(PopUp, BaseEntity, &CLSID_PopUp)

namespace {

struct PixelRect {
    float x, y, w, h;
};

// The 18 frames on the 64 x 128 texture, y from the top: a dot of the fill for the backdrop,
// the nine fill pieces, then the eight border pieces.
constexpr PixelRect kFrames[PopUp::kFrameSprites] = {
    {32, 32, 1, 1},   {0, 48, 14, 14},  {14, 48, 36, 14}, {49, 48, 14, 14},  {0, 0, 14, 14},   {14, 0, 36, 14},
    {49, 0, 14, 14},  {0, 14, 14, 34},  {49, 14, 14, 34}, {14, 14, 36, 34},  {0, 112, 14, 14}, {14, 112, 36, 14},
    {49, 112, 14, 14}, {0, 64, 14, 14}, {14, 64, 36, 14}, {49, 64, 14, 14},  {0, 78, 14, 34},  {49, 78, 14, 34},
};
constexpr float kTextureWidth = 64.0f;
constexpr float kTextureHeight = 128.0f;
// Sprite sizes are half extents, so a corner drawn at 7 covers 14 units, the same as its 14
// texture pixels.
constexpr float kCornerHalf = 7.0f;
constexpr float kBorder = 3.0f;
constexpr float kWrapWidth = 400.0f;
constexpr float kSliderRoom = 24.0f;

// How far a sprite reaches: the screen-wide backdrop, the centre, a corner, an edge across
// (along x) or along (y).
enum class Span : uint8_t { kBackdrop, kCentre, kCorner, kAcross, kAlong };
enum class Paint : uint8_t { kDim, kFill, kBorder };

// One sprite of the box. The sprite at index i takes its place and colour from kPieces[i], but its
// picture from kFrames[frame]; the two tables are in different orders.
struct Piece {
    Span span;
    int8_t sx, sy;  // the centre at (sx W/2, sy H/2)
    Paint paint;
    uint8_t frame;
};

constexpr Piece kPieces[PopUp::kFrameSprites] = {
    {Span::kBackdrop, 0, 0, Paint::kDim, 0},   {Span::kCentre, 0, 0, Paint::kFill, 9},
    {Span::kCorner, 1, 1, Paint::kFill, 6},    {Span::kCorner, 1, -1, Paint::kFill, 3},
    {Span::kCorner, -1, -1, Paint::kFill, 1},  {Span::kCorner, -1, 1, Paint::kFill, 4},
    {Span::kAcross, 0, 1, Paint::kFill, 5},    {Span::kAcross, 0, -1, Paint::kFill, 2},
    {Span::kAlong, 1, 0, Paint::kFill, 8},     {Span::kAlong, -1, 0, Paint::kFill, 7},
    {Span::kCorner, 1, 1, Paint::kBorder, 15}, {Span::kCorner, 1, -1, Paint::kBorder, 12},
    {Span::kCorner, -1, -1, Paint::kBorder, 10}, {Span::kCorner, -1, 1, Paint::kBorder, 13},
    {Span::kAcross, 0, 1, Paint::kBorder, 14}, {Span::kAcross, 0, -1, Paint::kBorder, 11},
    {Span::kAlong, 1, 0, Paint::kBorder, 17},  {Span::kAlong, -1, 0, Paint::kBorder, 16},
};

constexpr XMath::XColor4ub kDim = {0, 0, 0, 150};
// Fill and border of the two colour styles.
constexpr XMath::XColor4ub kStyleColours[2][2] = {
    {{180, 50, 50, 255}, {255, 255, 50, 255}},
    {{0, 80, 40, 255}, {255, 255, 255, 255}},
};

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

// Returns a sprite set whose reference now belongs to the caller, or null when the resource cannot
// be made or is of another kind. Callers take it with Attach, which matches the Detach here; a
// plain assignment would not take that reference over.
XSpriteSetInstance* MakeSprites(const char* pName, int32_t layer)
{
    QimPtr<IXResourceInstance> made;
    if (QIM_FAILED(QimHelp::CreateResourceInstance(pName, made.Receive(), static_cast<uint8_t>(layer), 0)) || !made ||
        made->GetKind() != kResourceSpriteSet)
        return nullptr;
    return static_cast<XSpriteSetInstance*>(made.Detach());
}

}  // namespace

PopUp::PopUp() = default;
PopUp::~PopUp() = default;

QimPtr<PopUp> PopUp::Create(const XMath::XVector3f& position, const char* pText, TaskObject* pParent,
                            uint8_t colourStyle, bool slider, float textSize, float bottomSpace, float topSpace,
                            float maxTextHeight)
{
    QimPtr<PopUp> popUp = static_cast<PopUp*>(CreateTaskObject(CLSID_PopUp));
    if (!popUp) return nullptr;
    // Init reads all of these values, so they must be set before it runs.
    popUp->m_Position = position;
    popUp->m_Text = pText;
    popUp->m_uColourStyle = colourStyle;
    popUp->m_bSliderShown = slider ? 1 : 0;
    popUp->m_fTextSize = textSize;
    popUp->m_fBottomSpace = bottomSpace;
    popUp->m_fTopSpace = topSpace;
    popUp->m_fMaxTextHeight = maxTextHeight;
    popUp->Init();
    // Without a task manager or a parent the pop-up is still returned, activated but not in the
    // task tree.
    if (g_pTaskMan && pParent) {
        g_pTaskMan->AddTask(pParent, popUp);
        g_pTaskMan->m_bTreeChanged = 1;
    }
    return popUp;
}

void PopUp::Init()
{
    int32_t base = std::max(s_iLayerCounter, 0);
    // This is 36 - 29 - 2 = 5. Three open pop-ups hold bases 0, 2 and 4; a fourth finds the
    // counter at 6 and is held to 5, so it draws in layers 34 to 36 and overlaps the third.
    constexpr int32_t kHighestBase = kLastLayer - kFirstLayer - (kLayersUsed - 1);
    if (base > kHighestBase) {
        WriteDebugOutputF("PopUp::Init: %d pop-ups are open; this one shares the last pop-up layers\n",
                          s_iLayerCounter / kLayerStep);
        base = kHighestBase;
    }
    m_iLayerBase = base;
    m_pFrame.Attach(MakeSprites("WindowBox", base + kFirstLayer));
    QimPtr<IXResourceInstance> wipe;
    if (QIM_SUCCEEDED(QimHelp::CreateResourceInstance("MenuWipes", wipe.Receive(), 255, 0)) && wipe)
        m_pWipe = wipe;
    if (m_pWipe) {
        const XMath::XVector3f origin = {0.0f, 0.0f, 0.0f};
        m_pWipe->SetPosition(&origin, 0);
        // The frame hangs under the wipe model when there is one; otherwise it is the root itself,
        // as GetRootNode reports.
        if (m_pFrame) m_pWipe->AttachChild(m_pFrame.get(), "MenuLocator");
    }
    // The text's height limit is what the top and bottom spaces leave: a maximum of 200 with
    // spaces of 20 and 30 gives 150.
    m_Block.Init(0.0f, 0.0f, static_cast<uint8_t>(base + kFirstLayer + 1), 1, 1, kWhite, kBlack, 0, m_fTextSize, 0.0f,
                 m_fMaxTextHeight - m_fTopSpace - m_fBottomSpace);
    m_Block.SetOwner(m_pFrame.get(), nullptr);
    // The order matters from here on: PlaceText moves the slider only if it exists, LayoutFrame
    // needs the box size from LayoutText, and SetUpFrame must set the sprite count before
    // LayoutFrame fills the arrays.
    if (m_bSliderShown) SetUpSlider();
    LayoutText();
    SetUpFrame();
    LayoutFrame();
    m_bLayoutDirty = 0;
    // The counter goes up by the full step even when the base was held down, so Shutdown can
    // always take the same amount off.
    s_iLayerCounter += kLayerStep;
    m_bCounted = 1;
}

void PopUp::Shutdown()
{
    // The flag keeps a second Shutdown, or one without Init, from lowering the counter. The
    // counter works as a stack: bases stay distinct when the pop-up opened last closes first.
    if (m_bCounted) s_iLayerCounter -= kLayerStep;
    m_bCounted = 0;
    m_pFrame = nullptr;
    BaseEntity::Shutdown();
}

IXResourceInstance* PopUp::GetRootNode() const
{
    return m_pWipe ? m_pWipe.get() : static_cast<IXResourceInstance*>(m_pFrame.get());
}

void PopUp::SetUpSlider()
{
    m_pSlider.Attach(MakeSprites("feSlider", m_iLayerBase + kFirstLayer + 1));
    if (!m_pSlider) return;
    if (m_pFrame) m_pFrame->AttachChild(m_pSlider.get(), nullptr);
    m_pSlider->SetSpriteCount(kSliderDots);
    m_pSlider->SetFrameCount(1);
    m_pSlider->GetFrameCoordArray()[0] = {0.0f, 0.15625f};
    m_pSlider->GetFrameSizeArray()[0] = {0.4375f, 0.84375f};
    const float height = 7.0f * 0.9f * FrontendLink::GetAspectCorrection();
    uint8_t* enable = m_pSlider->GetEnableArray();
    uint8_t* frames = m_pSlider->GetFrameNumberArray();
    float* rotations = m_pSlider->GetRotationArray();
    XMath::XCoord3f* positions = m_pSlider->GetPositionArray();
    XMath::XVector2f* sizes = m_pSlider->GetSizeArray();
    for (uint32_t k = 0; k < kSliderDots; ++k) {
        enable[k] = 1;
        frames[k] = 0;
        rotations[k] = 0.0f;
        // The centres run from -98 to -98 + 28 * 7 = 98, so the row is centred; each dot is 14
        // wide with a gap of 14.
        positions[k] = {-98.0f + 28.0f * static_cast<float>(k), 0.0f, 0.0f};
        sizes[k] = {7.0f, height};
    }
}

void PopUp::SetMinWidth(float width)
{
    if (width == m_fMinWidth) return;
    m_fMinWidth = width;
    m_bLayoutDirty = 1;
}

void PopUp::LayoutText()
{
    // The layout works on a copy, so m_Text stays as given for the next layout.
    XString copy = m_Text;
    m_Block.SetText(copy, 0, kWrapWidth - m_fTextSize);
    m_fContentWidth = std::max(m_Block.GetWidestLine(), m_fMinWidth);
    // With text size 13, two short lines, no spaces and no slider, the box is 13 + 340 + 6 = 359
    // wide and 26 + 6 + 7.8 = 39.8 high. The slider adds 24 to the height.
    m_fBoxWidth = m_fTextSize + m_fContentWidth + 2.0f * kBorder;
    m_fBoxHeight = static_cast<float>(m_Block.GetVisibleLines()) * m_fTextSize + 2.0f * kBorder + m_fTopSpace +
                   m_fBottomSpace + m_fTextSize * 0.6f + (m_bSliderShown ? kSliderRoom : 0.0f);
    PlaceText();
}

void PopUp::PlaceText()
{
    // Heights count upwards from the middle of the box. For the 39.8 box the text starts at 19.9 -
    // 13 + 4 = 10.9; the slider goes 8 below the last visible line.
    float y = m_fBoxHeight / 2.0f - m_fTextSize + 4.0f - m_fTopSpace;
    if (m_fTopSpace != 0.0f) y -= 10.0f;
    m_Block.SetPosition(kCornerHalf + kBorder, y);
    if (m_pSlider) {
        const XMath::XVector3f at = {0.0f, y - static_cast<float>(m_Block.GetVisibleLines()) * m_fTextSize - 8.0f, 0.0f};
        m_pSlider->SetPosition(&at, 0);
    }
}

void PopUp::SetUpFrame()
{
    if (!m_pFrame) return;
    m_pFrame->SetSpriteCount(kFrameSprites);
    m_pFrame->SetFrameCount(kFrameSprites);
    uint8_t* enable = m_pFrame->GetEnableArray();
    // All sprites stay off until LayoutFrame has given them a size and a place.
    for (uint32_t i = 0; i < kFrameSprites; ++i) enable[i] = 0;
    XMath::XCoord2f* coords = m_pFrame->GetFrameCoordArray();
    XMath::XVector2f* sizes = m_pFrame->GetFrameSizeArray();
    for (uint32_t f = 0; f < kFrameSprites; ++f) {
        const PixelRect& r = kFrames[f];
        // The table counts y from the top and the texture from the bottom. Frame 1, at y 48 and 14
        // high, starts at (128 - 48 - 14) / 128 = 0.515625.
        coords[f] = {r.x / kTextureWidth, (kTextureHeight - r.y - r.h) / kTextureHeight};
        sizes[f] = {r.w / kTextureWidth, r.h / kTextureHeight};
    }
}

void PopUp::LayoutFrame()
{
    if (!m_pFrame) return;
    m_pFrame->SetPosition(&m_Position, 0);
    const float b = m_fBoxWidth / 2.0f, c = m_fBoxHeight / 2.0f;
    const XMath::XColor4ub* style = kStyleColours[m_uColourStyle ? 1 : 0];
    XMath::XCoord3f* positions = m_pFrame->GetPositionArray();
    XMath::XVector2f* sizes = m_pFrame->GetSizeArray();
    XMath::XColor4ub* colours = m_pFrame->GetColorArray();
    uint8_t* frames = m_pFrame->GetFrameNumberArray();
    float* rotations = m_pFrame->GetRotationArray();
    for (uint32_t i = 0; i < kFrameSprites; ++i) {
        const Piece& p = kPieces[i];
        XMath::XVector2f half = {kCornerHalf, kCornerHalf};
        switch (p.span) {
        case Span::kBackdrop: half = {500.0f, 320.0f}; break;
        // Corners are centred on the box's corners and reach 7 inwards, so the centre and the
        // edges stop 7 short and meet them without overlap. The drawn box is therefore 7 larger
        // than the box size on every side.
        case Span::kCentre: half = {b - kCornerHalf, c - kCornerHalf}; break;
        case Span::kCorner: break;
        case Span::kAcross: half = {b - kCornerHalf, kCornerHalf}; break;
        case Span::kAlong: half = {kCornerHalf, c - kCornerHalf}; break;
        }
        sizes[i] = half;
        positions[i] = {static_cast<float>(p.sx) * b, static_cast<float>(p.sy) * c, 0.0f};
        colours[i] = p.paint == Paint::kDim ? kDim : style[p.paint == Paint::kFill ? 0 : 1];
        frames[i] = p.frame;
        rotations[i] = 0.0f;
    }
    ShowFrame(m_bVisible != 0);
}

void PopUp::ShowFrame(bool visible)
{
    if (!m_pFrame) return;
    uint8_t* enable = m_pFrame->GetEnableArray();
    for (uint32_t i = 0; i < kFrameSprites; ++i) enable[i] = visible ? 1 : 0;
}

uint32_t PopUp::FrameUpdate(uint32_t now)
{
    const bool visible = m_bVisible != 0;
    ShowFrame(visible);
    m_Block.SetVisible(visible);
    if (m_pSlider) {
        m_pSlider->SetVisible(visible);
        XMath::XColor4ub* colours = m_pSlider->GetColorArray();
        for (uint32_t k = 0; k < kSliderDots; ++k) {
            // A light running along the dots, one sweep each 1024 ms.
            const uint32_t v = (now / 2 - 32 * k) % 512;
            const uint32_t alpha = std::max<uint32_t>(v < 256 ? v : 511 - v, 32);
            colours[k] = {255, 255, 255, static_cast<uint8_t>(alpha)};
        }
    }
    // A frame that lays out again skips the text's own update, so rolling goes on from the next
    // frame.
    if (m_bLayoutDirty) {
        m_bLayoutDirty = 0;
        LayoutText();
        LayoutFrame();
    } else {
        m_Block.Update(now, false);
    }
    return 0;
}
