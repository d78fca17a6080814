/*
 * Shows a labelled level as a gauge between two arrows and steps it without wrapping. The level
 * lives in the variable behind m_pWatched: Update copies it into m_nLevel each tick, Step writes
 * both, and drawing and stepping go through ShownLevel, which clamps it. Init makes the label and
 * a single sprite set; FrameUpdate then rewrites that set's arrays from scratch, with the row's
 * display position included in each sprite's position.
 */
#include "frontend/framework/items/VolumeItem.h"

#include <algorithm>
#include <cmath>

#include "frontend/framework/items/TextMenuItem.h"
#include "game/framework/TextMan.h"
#include "src/app/resources/text/XTextInstance.h"

QIM_DEFINE_GUID(CLSID_VolumeItem, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x09, 0x26);

QIM_BEGIN_INTERFACE_MAP(VolumeItem)
QIM_CHAIN_ENTRY(BaseMenuItem)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(VolumeItem, BaseMenuItem, &CLSID_VolumeItem)

namespace {

struct PixelRect {
    float x, y, w, h;  // from the sheet's top left
};

constexpr float kSheetWidth = 64.0f;
constexpr float kSheetHeight = 512.0f;
// Frames 0 and 1 are the arrows and 2 to 5 the gauge at levels 1 to 4; 6 to 11 repeat that order
// for the upper layer. Frame numbers are computed from this order, so it must not change, and the
// table serves at most five levels, 0 to 4.
constexpr PixelRect kGaugeFrames[VolumeItem::kFrames] = {
    {45, 64, 16, 24},  {45, 96, 16, 24},  {0, 353, 16, 31}, {0, 353, 32, 31}, {0, 353, 47, 31},  {0, 353, 64, 31},
    {45, 191, 16, 24}, {45, 223, 16, 24}, {0, 385, 16, 31}, {0, 385, 32, 31}, {0, 385, 47, 31}, {0, 385, 64, 31},
};
// Sprites: the left arrow and its upper layer, the right arrow and its, the gauge and its.
constexpr uint32_t kLeftArrow = 0, kRightArrow = 2, kGauge = 4;
constexpr uint8_t kLeftFrame = 0, kRightFrame = 1, kUpperLayerFrames = 6;
constexpr XMath::XColor4ub kBlue = {0, 0, 255, 255};
constexpr XMath::XColor4ub kWhite = {255, 255, 255, 255};
constexpr XMath::XVector2f kArrowSize = {16.0f, 24.0f};
constexpr float kGaugeScale = 0.75f;

}  // namespace

VolumeItem::VolumeItem() = default;
VolumeItem::~VolumeItem() = default;

QimPtr<VolumeItem> VolumeItem::Create(const char* pId, const char* pLabelKey, int32_t* pWatched, BaseWindow* pParent,
                                      float width)
{
    QimPtr<VolumeItem> row = static_cast<VolumeItem*>(CreateTaskObject(CLSID_VolumeItem));
    if (!row) return nullptr;
    row->m_fWidth = width;
    row->m_Label = pLabelKey;
    // Falling back to the row's own level keeps m_pWatched from being null, so Update and Step use
    // it without a test. A caller's variable must outlive the row.
    row->m_pWatched = pWatched ? pWatched : &row->m_nLevel;
    row->m_nLevel = *row->m_pWatched;
    row->m_pOwner = pParent;
    row->m_HighlightColour = {0, 0, 0, 255};
    row->m_Id = pId;
    row->m_nLevels = kLevels;
    if (pParent) pParent->AddChild(row.get());
    return row;
}

void VolumeItem::Init()
{
    BaseMenuItem::Init();
    m_pLabelText = CreateFontText();
    if (m_pLabelText) {
        m_pLabelText->SetAlignment(kTextAlignLeftFlag);
        m_pLabelText->SetTextUTF8((g_pTextMan ? g_pTextMan->GetText(m_Label.c_str()) : m_Label).c_str());
        // This size is provisional; FrameUpdate sets the scale again from the row height.
        const XMath::XVector3f scale = {20.0f, 20.0f, 20.0f};
        m_pLabelText->SetScale(&scale, 0);
    }
    m_pGauge = CreateSprites(kGaugeResource, kSceneFrontendText);
    if (!m_pGauge) return;
    if (m_pLabelText) m_pGauge->AttachChild(m_pLabelText.get(), nullptr);
    if (QIM_FAILED(m_pGauge->SetSpriteCount(kSprites)) || m_pGauge->GetSpriteCount() != kSprites ||
        QIM_FAILED(m_pGauge->SetFrameCount(kFrames)))
        return;
    XMath::XCoord2f* coords = m_pGauge->GetFrameCoordArray();
    XMath::XVector2f* sizes = m_pGauge->GetFrameSizeArray();
    uint8_t* enable = m_pGauge->GetEnableArray();
    if (coords && sizes)
        for (uint32_t i = 0; i < kFrames; ++i) {
            const PixelRect& r = kGaugeFrames[i];
            // The sheet is measured from the top but sampled from the bottom: frame 0 gives y (512
            // - 64 - 24) / 512, about 0.83.
            coords[i] = {r.x / kSheetWidth, (kSheetHeight - r.y - r.h) / kSheetHeight};
            sizes[i] = {r.w / kSheetWidth, r.h / kSheetHeight};
        }
    // With every sprite off, nothing shows before the first FrameUpdate has filled in the arrays.
    if (enable) std::fill(enable, enable + kSprites, uint8_t{0});
}

IXResourceInstance* VolumeItem::GetMeshNode() { return m_pGauge ? m_pGauge.get() : BaseMenuItem::GetMeshNode(); }

uint32_t VolumeItem::Update(uint32_t clock)
{
    BaseMenuItem::Update(clock);
    m_nLevel = *m_pWatched;
    return 20;
}

// An outside value is shown at the nearest end, so 9 with five levels shows as 4, and the watched
// variable is left alone. The clamp needs m_nLevels to be at least 1.
int32_t VolumeItem::ShownLevel() const { return std::clamp(m_nLevel, 0, m_nLevels - 1); }

uint32_t VolumeItem::FrameUpdate(uint32_t clock)
{
    BaseMenuItem::FrameUpdate(clock);
    const XMath::XVector3f P = GetDisplayPosition();
    const float W = m_fWidth, h = m_fHeight, now = static_cast<float>(clock);
    const bool visible = IsVisible();
    if (m_pLabelText) {
        const float p = m_bHighlighted ? 1.0f + 0.025f * std::cos(now / 75.0f) : 1.0f;
        // The label is measured at the plain row height each frame, so the last frame's shrinking
        // or pulse cannot feed into the new size.
        const XMath::XVector3f measuring = {h, h, h};
        m_pLabelText->SetScale(&measuring, 0);
        float size = h;
        const float width = m_pLabelText->GetWidth();
        // The label may take half the row: with W 300 and h 20, a width of 200 shrinks the size to
        // 20 * 150 / 200 = 15. The floor of kMinLabelSize wins over the fit, so a very long label
        // can still run past the half.
        if (width > W / 2.0f) size = std::max(h * (W / 2.0f) / width, kMinLabelSize);
        const XMath::XVector3f scale = {p * size, p * size, p * size};
        m_pLabelText->SetScale(&scale, 0);
        const XMath::XVector3f at = {P.x - W / 2.0f, P.y, P.z};
        m_pLabelText->SetPosition(&at, 0);
        if (!m_bEnabled) {
            m_pLabelText->SetColour(m_DisabledColour);
            m_pLabelText->SetShadowColour(m_SecondColour);
        } else if (m_bHighlighted) {
            m_pLabelText->SetColour(m_HighlightColour);
            m_pLabelText->SetShadowColour({0, 0, 0, 0});
        } else {
            m_pLabelText->SetColour(m_NormalColour);
            m_pLabelText->SetShadowColour(m_SecondColour);
        }
        m_pLabelText->SetVisible(visible);
    }
    if (!m_pGauge || m_pGauge->GetSpriteCount() != kSprites) return 0;
    XMath::XCoord3f* positions = m_pGauge->GetPositionArray();
    XMath::XVector2f* sizes = m_pGauge->GetSizeArray();
    XMath::XColor4ub* colours = m_pGauge->GetColorArray();
    uint8_t* enable = m_pGauge->GetEnableArray();
    uint8_t* frames = m_pGauge->GetFrameNumberArray();
    float* rotations = m_pGauge->GetRotationArray();
    if (!positions || !sizes || !colours || !enable || !frames || !rotations) return 0;
    // Everything starts switched off, and the code below enables only what this frame shows.
    std::fill(enable, enable + kSprites, uint8_t{0});

    const int32_t level = ShownLevel();
    const bool arrows = visible && m_bEnabled;
    // m is 1 at a row height of 20, give or take the 0.025 pulse. With W 300 and m 1, t is 140:
    // the right arrow starts at 140 from the centre, the left one at 68, and the gauge fills 90 to
    // 138 between them.
    const float m = h / 20.0f + 0.025f * std::cos(now / 75.0f), t = W / 2.0f - 10.0f * m;
    const XMath::XVector2f arrowHalf = {m * kArrowSize.x / 2.0f, m * kArrowSize.y / 2.0f};
    struct Arrow {
        uint32_t sprite;
        uint8_t frame;
        float cornerX;
        bool shown;
    };
    for (const Arrow& a : {Arrow{kLeftArrow, kLeftFrame, P.x + t - 40.0f * m - 32.0f, arrows && level > 0},
                           Arrow{kRightArrow, kRightFrame, P.x + t, arrows && level < m_nLevels - 1}}) {
        for (uint32_t layer = 0; layer < 2; ++layer) {
            const uint32_t i = a.sprite + layer;
            // Adding the half size turns the corner into the sprite's centre.
            positions[i] = {a.cornerX + arrowHalf.x, P.y - 12.0f * m + arrowHalf.y, P.z};
            sizes[i] = arrowHalf;
            rotations[i] = 0.0f;
            frames[i] = static_cast<uint8_t>(a.frame + layer * kUpperLayerFrames);
            colours[i] = layer ? kWhite : kBlue;
            enable[i] = a.shown ? 1 : 0;
        }
    }
    // Level 0 has no gauge frame: level + 1 would pick the right arrow's, so the gauge stays off.
    if (level == 0) return 0;
    for (uint32_t layer = 0; layer < 2; ++layer) {
        const uint32_t i = kGauge + layer;
        // Level 3 takes frame 4 for the blue layer and 10 for the white one over it.
        const uint8_t frame = static_cast<uint8_t>(level + 1 + layer * kUpperLayerFrames);
        const XMath::XVector2f half = {kGaugeScale * kGaugeFrames[frame].w / 2.0f, kGaugeScale * kGaugeFrames[frame].h / 2.0f};
        // The left edge stays at W / 2 - 60 while the width grows with the frame, from 12 at level
        // 1 to 48 at level 4. Unlike the arrows, the gauge follows neither the row height nor the
        // pulse.
        positions[i] = {P.x + W / 2.0f - 60.0f + half.x, P.y - 12.0f + half.y, P.z};
        sizes[i] = half;
        rotations[i] = 0.0f;
        frames[i] = frame;
        colours[i] = layer ? kWhite : kBlue;
        enable[i] = 1;
    }
    return 0;
}

void VolumeItem::Step(int32_t by, WindowCallback which)
{
    // Stepping from the shown level brings a stray value back into range: 9 with five levels steps
    // left to 3.
    const int32_t next = ShownLevel() + by;
    if (next >= 0 && next < m_nLevels) {
        m_nLevel = next;
        *m_pWatched = next;
        PlayCursorSelect();
    } else {
        PlaySheep();
    }
    // The callback runs after the write, so it can read the new level, and it also runs when the
    // step was refused at an end.
    TriggerCallback(which);
}

void VolumeItem::OnLeft() { Step(-1, kLeftCallback); }
void VolumeItem::OnRight() { Step(1, kRightCallback); }
