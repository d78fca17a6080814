/*
 * Draws a resizable framed panel from one sprite set whose sprites are fill and border pieces. A
 * creator stores the look through SetUp; Init then makes the frame and its wipe model and hangs
 * them under the parent's node, and each FrameUpdate calls Layout. The colour, visibility and mask
 * setters only store a value and spoil the remembered layout size, so several changes in one tick
 * cost a single rewrite of the sprite arrays. Without the frame resource, Layout does nothing.
 */
#include "frontend/framework/windows/WindowBox.h"

#include <cstring>

#include "game/framework/TaskMan.h"
#include "src/app/AppRandom.h"
#include "src/qimhelp/ResourceShortcuts.h"

QIM_DEFINE_GUID(CLSID_WindowBox, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x09, 0x15);

QIM_BEGIN_INTERFACE_MAP(WindowBox)
QIM_CHAIN_ENTRY(GroupWindow)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(WindowBox, GroupWindow, &CLSID_WindowBox)

namespace {

struct PixelRect {
    float x, y, w, h;
};

// The 17 frames on the 64 x 128 texture, y from the top.
constexpr PixelRect kFrames[WindowBox::kPieces] = {
    {0, 48, 14, 14},  {14, 48, 14, 14}, {47, 48, 14, 14}, {0, 0, 14, 14},   {14, 0, 14, 14},  {47, 0, 14, 14},
    {0, 14, 14, 34},  {47, 14, 14, 34}, {14, 14, 36, 34}, {0, 112, 14, 14}, {14, 112, 14, 14}, {47, 112, 14, 14},
    {0, 64, 14, 14},  {14, 64, 14, 14}, {47, 64, 14, 14}, {0, 78, 14, 34},  {47, 78, 14, 34},
};
constexpr float kTextureWidth = 64.0f;
constexpr float kTextureHeight = 128.0f;
// The corner size, frame 3's.
constexpr float kCorner = 14.0f;

// Where a piece lies and how far it reaches, in halves of the box and of the corner.
enum class Span { kCentre, kCorner, kAcross, kAlong };

// One sprite of the box. A positive sy is the upper edge, and bit is 1 shifted left by frame, so
// frame 5 answers to 0x20 in the piece mask.
struct Piece {
    uint8_t frame;
    Span span;
    int8_t sx, sy;  // the centre at (sx W/2, sy H/2)
    int32_t bit;
    bool border;
};

// Layout numbers its sprites in this order, the fill before the border. Each frame is used once.
constexpr Piece kPieceTable[WindowBox::kPieces] = {
    {8, Span::kCentre, 0, 0, 0x100, false},      {5, Span::kCorner, 1, 1, 0x20, false},
    {2, Span::kCorner, 1, -1, 0x4, false},       {0, Span::kCorner, -1, -1, 0x1, false},
    {3, Span::kCorner, -1, 1, 0x8, false},       {4, Span::kAcross, 0, 1, 0x10, false},
    {1, Span::kAcross, 0, -1, 0x2, false},       {7, Span::kAlong, 1, 0, 0x80, false},
    {6, Span::kAlong, -1, 0, 0x40, false},       {14, Span::kCorner, 1, 1, 0x4000, true},
    {11, Span::kCorner, 1, -1, 0x800, true},     {9, Span::kCorner, -1, -1, 0x200, true},
    {12, Span::kCorner, -1, 1, 0x1000, true},    {13, Span::kAcross, 0, 1, 0x2000, true},
    {10, Span::kAcross, 0, -1, 0x400, true},     {16, Span::kAlong, 1, 0, 0x10000, true},
    {15, Span::kAlong, -1, 0, 0x8000, true},
};

constexpr uint32_t kFirstWipeClip = 5;
constexpr uint32_t kWipeClips = 3;

bool Same(const XMath::XColor4ub& a, const XMath::XColor4ub& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

void WindowBox::SetUp(const char* pId, float x, float y, float z, const char* pTitleKey, float width, float height,
                      const XMath::XColor4ub& fill, const XMath::XColor4ub& second, const XMath::XColor4ub& border,
                      float scaleValue)
{
    m_Position = {x, y, z};
    m_fScaleValue = scaleValue;
    SetColour(fill);
    SetSecondColour(second);
    SetBorderColour(border);
    SetSize(width, height);
    m_Title = pTitleKey;
    m_Id = pId;
}

QimPtr<WindowBox> WindowBox::Create(const char* pId, float x, float y, float z, const char* pTitleKey, float width,
                                    float height, const XMath::XColor4ub& fill, const XMath::XColor4ub& second,
                                    const XMath::XColor4ub& border, BaseWindow* pParent, float scaleValue)
{
    QimPtr<WindowBox> box = static_cast<WindowBox*>(CreateTaskObject(CLSID_WindowBox));
    if (!box) return nullptr;
    // The box is filled in before AddChild, so the parent is never handed one without its size and
    // look.
    box->SetUp(pId, x, y, z, pTitleKey, width, height, fill, second, border, scaleValue);
    if (pParent) pParent->AddChild(box);
    return box;
}

void WindowBox::Init()
{
    GroupWindow::Init();
    m_uLastWipeTime = 0;
    // The mask keeps the layer within a byte: an offset of -1 gives 20, and -22 wraps round to
    // 255.
    const uint8_t layer = static_cast<uint8_t>((kSceneFrontendWindow + m_iLayerOffset) & 0xFF);
    QimPtr<IXResourceInstance> frame, wipe;
    // The kind is checked before the downcast. A missing resource or one of another kind leaves
    // the pointer null, which the later steps test for.
    if (QIM_SUCCEEDED(QimHelp::CreateResourceInstance("WindowBox", frame.Receive(), layer, 0)) && frame &&
        frame->GetKind() == kResourceSpriteSet)
        m_pFrame = static_cast<XSpriteSetInstance*>(frame.get());
    if (QIM_SUCCEEDED(QimHelp::CreateResourceInstance("MenuWipes", wipe.Receive(), 255, 0)) && wipe &&
        wipe->GetKind() == kResourceMesh)
        m_pWipe = static_cast<XMeshInstance*>(wipe.get());
    if (m_pFrame) {
        m_pFrame->SetSpriteCount(kPieces);
        m_pFrame->SetFrameCount(kPieces);
        uint8_t* enable = m_pFrame->GetEnableArray();
        // The sprites stay off until the first Layout has given them places and sizes.
        for (uint32_t i = 0; i < kPieces; ++i) enable[i] = 0;
        XMath::XCoord2f* coords = m_pFrame->GetFrameCoordArray();
        XMath::XVector2f* sizes = m_pFrame->GetFrameSizeArray();
        for (uint32_t f = 0; f < kPieces; ++f) {
            const PixelRect& r = kFrames[f];
            // Texture rows count from the bottom, so y is flipped: frame 0, at y 48 and 14 high,
            // starts at (128 - 48 - 14) / 128 = 0.515625.
            coords[f] = {r.x / kTextureWidth, (kTextureHeight - r.y - r.h) / kTextureHeight};
            sizes[f] = {r.w / kTextureWidth, r.h / kTextureHeight};
        }
    }
    // The parent needs its mesh node by now: with a null node nothing is attached to it, and no
    // later step here tries again.
    IXResourceInstance* node = GetParentWindow() ? GetParentWindow()->GetMeshNode() : nullptr;
    if (m_pWipe) {
        const XMath::XVector3f origin = {0.0f, 0.0f, 0.0f};
        m_pWipe->SetPosition(&origin, 0);
        if (m_pFrame) m_pWipe->AttachChild(m_pFrame.get(), "MenuLocator");
        if (node) node->AttachChild(m_pWipe.get(), nullptr);
    } else if (m_pFrame && node) {
        // Without its model the frame still stands, unwiped, where the model would carry it.
        node->AttachChild(m_pFrame.get(), nullptr);
    }
    StartWipe();
}

void WindowBox::StartWipe()
{
    if (m_bWipeSuppressed) return;
    const uint32_t now = g_pTaskMan ? g_pTaskMan->m_uGameTime : 0;
    // The comparison is strict: after a wipe at 5000, a call at 6000 still does nothing and one at
    // 6001 plays.
    if (!(m_uLastWipeTime < now - kWipeGapMs)) return;
    m_uLastWipeTime = now;
    // A choice from 0 to 2 is used as it stands; others, such as the default -1, draw a clip at
    // random. A draw of 100 gives 100 / 16 = 6 and 6 % 3 = 0, hence clip 5.
    const uint32_t choice =
        m_iWipeChoice >= 0 && m_iWipeChoice < static_cast<int32_t>(kWipeClips) ? static_cast<uint32_t>(m_iWipeChoice)
                                                                               : (LocalRandomU32() / 16) % kWipeClips;
    if (m_pWipe) m_pWipe->PlayAnim(kFirstWipeClip + choice, 0, 1.0f, nullptr);
}

uint32_t WindowBox::FrameUpdate(uint32_t clock)
{
    // The group goes first, so a size or visibility changed during its update is laid out in the
    // same frame.
    GroupWindow::FrameUpdate(clock);
    Layout();
    return 0;
}

void WindowBox::Layout()
{
    if (!m_pFrame) return;
    const bool visible = IsVisible();
    if (m_fWidth != m_fLaidOutWidth || m_fHeight != m_fLaidOutHeight || visible != (m_bLaidOutVisible != 0)) {
        XMath::XCoord3f* positions = m_pFrame->GetPositionArray();
        XMath::XVector2f* sizes = m_pFrame->GetSizeArray();
        XMath::XColor4ub* colours = m_pFrame->GetColorArray();
        uint8_t* enable = m_pFrame->GetEnableArray();
        uint8_t* frames = m_pFrame->GetFrameNumberArray();
        float* rotations = m_pFrame->GetRotationArray();
        // Sizes are half extents. For a box 100 wide, w is 50 and c is 7: the centre reaches from
        // -43 to 43 and a right corner, centred on the edge at 50, from 43 to 57. The pieces meet
        // without a gap, and the frame stands 7 beyond the box on each side.
        const float w = m_fWidth / 2.0f, h = m_fHeight / 2.0f, c = kCorner / 2.0f;
        uint32_t sprite = 0;
        for (const Piece& piece : kPieceTable) {
            // A masked-out piece takes no sprite and the later ones move down, so the sprite
            // number is not the frame number.
            if (!(m_iPieceMask & piece.bit)) continue;
            // A border piece needs both flags, so hiding the background hides the border too.
            enable[sprite] = visible && m_bBackgroundShown && (!piece.border || m_bBorderShown);
            rotations[sprite] = 0.0f;
            positions[sprite] = {piece.sx * w, piece.sy * h, 0.0f};
            colours[sprite] = piece.border ? m_BorderColour : m_FillColour;
            switch (piece.span) {
            case Span::kCentre: sizes[sprite] = {w - c, h - c}; break;
            case Span::kCorner: sizes[sprite] = {c, c}; break;
            case Span::kAcross: sizes[sprite] = {w - c, c}; break;
            case Span::kAlong: sizes[sprite] = {c, h - c}; break;
            }
            frames[sprite] = piece.frame;
            ++sprite;
        }
    }
    // Set on every call, outside the test above, so moving the box needs no new layout.
    m_pFrame->SetPosition(&m_Position, 0);
    m_fLaidOutWidth = m_fWidth;
    m_fLaidOutHeight = m_fHeight;
    m_bLaidOutVisible = visible ? 1 : 0;
}

void WindowBox::Show()
{
    // Asked before the base call, since afterwards the box would no longer count as hidden.
    if (!IsVisible()) StartWipe();
    GroupWindow::Show();
}

// Child boxes hang under this node and so move with the wipe. It is null before Init and when the
// frame could not be made.
IXResourceInstance* WindowBox::GetMeshNode() { return m_pFrame.get(); }

void WindowBox::SetColour(const XMath::XColor4ub& colour)
{
    // An unchanged colour leaves the layout alone, so setting it every frame costs no rewrite.
    if (Same(colour, m_FillColour)) return;
    m_FillColour = colour;
    ForceLayout();
}

void WindowBox::SetSecondColour(const XMath::XColor4ub& colour)
{
    if (Same(colour, m_BoxSecondColour)) return;
    m_BoxSecondColour = colour;
    ForceLayout();
}

void WindowBox::SetBorderColour(const XMath::XColor4ub& colour)
{
    if (Same(colour, m_BorderColour)) return;
    m_BorderColour = colour;
    ForceLayout();
}

void WindowBox::SetBackgroundVisible(bool visible)
{
    if (visible == (m_bBackgroundShown != 0)) return;
    m_bBackgroundShown = visible;
    ForceLayout();
}

void WindowBox::SetBorderVisible(bool visible)
{
    if (visible == (m_bBorderShown != 0)) return;
    m_bBorderShown = visible;
    ForceLayout();
}

void WindowBox::SetPieceMask(int32_t mask)
{
    if (mask == m_iPieceMask) return;
    m_iPieceMask = mask;
    ForceLayout();
}
