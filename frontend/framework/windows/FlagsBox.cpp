/*
 * Draws five flag pictures in a box and lets the directions pick one. Init loads the sprite set
 * once and hangs it on the box's frame; FrameUpdate then rewrites the flag and cell sprites from
 * the box size, the visibility and m_iSelectedFlag, so a move shows at the next frame update.
 * Focus is kept in m_bActive, which Highlight and OnEnter set and Unhighlight clears.
 */
#include "frontend/framework/windows/FlagsBox.h"

#include <cmath>

#include "src/qimhelp/ResourceShortcuts.h"

QIM_DEFINE_GUID(CLSID_FlagsBox, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x09, 0x17);

QIM_BEGIN_INTERFACE_MAP(FlagsBox)
QIM_CHAIN_ENTRY(WindowBox)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(FlagsBox, WindowBox, &CLSID_FlagsBox)

namespace {

// The frames' pixel origins on the 64 x 256 texture; each 64 x 30. Frame 5 is the cell frame.
constexpr float kFrameY[FlagsBox::kFrames] = {0, 97, 161, 129, 193, 225};
constexpr float kFrameWidth = 64.0f, kFrameHeight = 30.0f;
constexpr float kTextureHeight = 256.0f;
constexpr uint8_t kCellFrame = 5;

// The selection after up, down, left and right from each flag: 0 1 2 above, 3 4 below.
constexpr int32_t kMoves[FlagsBox::kFlags][4] = {{0, 3, 0, 1}, {1, 4, 0, 2}, {2, 4, 1, 2}, {0, 3, 3, 4}, {1, 4, 3, 4}};

}  // namespace

void FlagsBox::Init()
{
    WindowBox::Init();
    // A repeated Init keeps the sprite set it already has, so the flags are not loaded or attached
    // twice.
    if (m_pFlags) return;
    QimPtr<IXResourceInstance> flags;
    // The kind is checked before the cast below; on failure m_pFlags stays null and FrameUpdate
    // draws no flags.
    if (QIM_FAILED(QimHelp::CreateResourceInstance("Flags", flags.Receive(), kSceneFrontendSprites, 0)) || !flags ||
        flags->GetKind() != kResourceSpriteSet)
        return;
    m_pFlags = static_cast<XSpriteSetInstance*>(flags.get());
    if (m_pFrame) m_pFrame->AttachChild(m_pFlags.get(), nullptr);
    m_pFlags->SetSpriteCount(kSprites);
    m_pFlags->SetFrameCount(kFrames);
    uint8_t* enable = m_pFlags->GetEnableArray();
    // FrameUpdate writes only sprites 0 to 9, so this is what keeps the last five off.
    for (uint32_t i = 0; i < kSprites; ++i) enable[i] = 0;
    XMath::XCoord2f* coords = m_pFlags->GetFrameCoordArray();
    XMath::XVector2f* sizes = m_pFlags->GetFrameSizeArray();
    for (uint32_t f = 0; f < kFrames; ++f) {
        coords[f] = {0.0f, (kTextureHeight - kFrameY[f] - kFrameHeight) / kTextureHeight};
        sizes[f] = {1.0f, kFrameHeight / kTextureHeight};
    }
}

uint32_t FlagsBox::FrameUpdate(uint32_t clock)
{
    WindowBox::FrameUpdate(clock);
    if (!m_pFlags) return 0;
    // A width of 230 gives 3.1, hence three columns, with flags 3 and 4 in the second row. The
    // moves in kMoves match that picture, which holds for widths from 222 to just under 296.
    const float across = m_fWidth / kCell;
    // Under one cell wide (or no width at all) every flag stands in the first row.
    const uint32_t columns = across >= 1.0f ? static_cast<uint32_t>(std::fmin(across, static_cast<float>(kFlags))) : 0;
    const uint8_t visible = IsVisible() ? 1 : 0;
    XMath::XCoord3f* positions = m_pFlags->GetPositionArray();
    XMath::XVector2f* sizes = m_pFlags->GetSizeArray();
    XMath::XColor4ub* colours = m_pFlags->GetColorArray();
    uint8_t* enable = m_pFlags->GetEnableArray();
    uint8_t* frames = m_pFlags->GetFrameNumberArray();
    float* rotations = m_pFlags->GetRotationArray();
    for (uint32_t j = 0; j < kFlags; ++j) {
        const uint32_t column = columns ? j % columns : j;
        const uint32_t row = columns ? j / columns : 0;
        const float cellX = kCell * static_cast<float>(column);
        // The selected flag scales between 0.9 and 1.1, and its cell frame with it, as both
        // sprites share the size.
        const float s = static_cast<int32_t>(j) == m_iSelectedFlag ? 1.0f + 0.1f * std::cos(static_cast<float>(clock) / 100.0f) : 1.0f;
        const float x = 50.0f - m_fWidth / 2.0f + cellX;
        const float y = m_fHeight / 2.0f - 32.0f - 37.0f * static_cast<float>(row);
        const XMath::XVector2f size = {0.5f * s * kFrameWidth, 0.5f * s * kFrameHeight};
        for (uint32_t k = 0; k < 2; ++k) {
            const uint32_t i = 2 * j + k;
            // Each flag takes two sprites: the even one is the cell frame, shifted 10 right and 10
            // down, the odd one the picture.
            positions[i] = k == 0 ? XMath::XCoord3f{x + 10.0f, y - 10.0f, 0.0f} : XMath::XCoord3f{x, y, 0.0f};
            frames[i] = k == 0 ? kCellFrame : static_cast<uint8_t>(j);
            sizes[i] = size;
            enable[i] = visible;
            rotations[i] = 0.0f;
            colours[i] = {255, 255, 255, 255};
        }
    }
    return 0;
}

// Focus is answered from m_bActive rather than m_bHighlighted, and a hidden box reports none even
// while the flag is set.
bool FlagsBox::IsHighlighted() { return m_bActive && IsVisible(); }
bool FlagsBox::ContainsHighlight() { return m_bActive && IsVisible(); }

void FlagsBox::Highlight()
{
    m_bActive = 1;
    WindowBox::Highlight();
}

void FlagsBox::Unhighlight()
{
    // Cleared before the base call, so the unhighlight callback fired there already finds the box
    // without focus.
    m_bActive = 0;
    WindowBox::Unhighlight();
}

void FlagsBox::OnEnter()
{
    // The first enter only sets the flag and fires no enter callback; the next one, with the box
    // visible, reaches the base.
    if (ContainsHighlight()) WindowBox::OnEnter();
    else m_bActive = 1;
}

void FlagsBox::Move(Direction direction)
{
    // An index outside 0 to 4 restarts at flag 0 before the lookup: -1 moved right ends at 1.
    if (m_iSelectedFlag < 0 || m_iSelectedFlag >= static_cast<int32_t>(kFlags)) m_iSelectedFlag = 0;
    // The enum order of Direction must match the table's columns. Down from 2 gives 4, but up from
    // 4 gives 1; left from 3 stays at 3.
    m_iSelectedFlag = kMoves[m_iSelectedFlag][direction];
}

// The four handlers do not call the base, so a direction neither fires its callback nor moves the
// highlight to a sibling.
void FlagsBox::OnUp() { Move(kUp); }
void FlagsBox::OnDown() { Move(kDown); }
void FlagsBox::OnLeft() { Move(kLeft); }
void FlagsBox::OnRight() { Move(kRight); }
