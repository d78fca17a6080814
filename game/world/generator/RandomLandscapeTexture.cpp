// Texturing and edge passes: the mask is copied into the working mask, land gets the theme's
// ground texture and air the theme colour with alpha 0, the sides of every run of land are
// shaded towards the theme colour, the theme's top-edge strip is laid over every upper
// surface, and at the end the edges are smoothed. Single precision throughout, so that every
// peer paints the same pixels.
#include <algorithm>

#include "game/data/setup/DeviceQueries.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/LoadMan.h"
#include "game/world/LandscapeMan.h"
#include "game/world/audio/XAudioMan.h"
#include "game/world/generator/RandomLandscape.h"
#include "net/async/AsyncMatchMan.h"
#include "net/NetworkMan.h"
#include "src/core/object/QimDebug.h"

namespace {

constexpr uint32_t kCopyRows = 8;
constexpr uint32_t kTextureRows = 8;
// Rows per call in ShadeSideEdges, but columns per call in DrawTopEdges, which walks the picture
// column by column.
constexpr uint32_t kEdgeRows = 18;
constexpr uint32_t kSmoothColumns = 8;
// Strip pixels fainter than this leave the landscape as it is.
constexpr uint8_t kStripThreshold = 17;

// Channel 0 is the lowest byte, so channel 3 would be alpha; the blends below run over 0 to 2 and
// set alpha themselves.
uint32_t Channel(uint32_t colour, uint32_t c) { return (colour >> (8 * c)) & 0xFF; }

}  // namespace

// Null when there is no landscape or its size differs from the mask's. The passes then draw
// nothing but still advance m_nStep and change state, so generation runs to its end instead of
// stalling.
BaseLandscape* RandomLandscape::GetMatchLandscape() const
{
    BaseLandscape* land = g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr;
    // The passes address the landscape with the mask's coordinates.
    if (!land || uint32_t(land->GetWidthPixels()) != m_nMaskWidth || uint32_t(land->GetHeightPixels()) != m_nMaskHeight)
        return nullptr;
    return land;
}

// One call does one slice of the current stage. The stage methods move m_uMaskStage on; once
// BeginPictures has set kMaskPictures, the default branch reads one picture step per call until
// LoadPictureStep returns false, and that ends the mask state.
void RandomLandscape::MaskStep()
{
    switch (m_uMaskStage) {
    case kMaskLayout: BeginMask(); break;
    case kMaskShaping: ShapeOutline(); break;
    case kMaskDrawing: DrawAndSeedOutline(); break;
    case kMaskFilling: FillAndMergeOutline(); break;
    case kMaskFinishing: FinishMask(); break;
    case kMaskCopying: CopyMask(); break;
    default:
        if (!LoadPictureStep()) ChangeState(kPaddingOutMask, "m_State kPaddingOutMask\n");
        break;
    }
}

void RandomLandscape::CopyMask()
{
    // The working size equals the mask size, so the nearest-neighbour copy is a row copy.
    const uint32_t first = m_nStep, last = std::min(m_nStep + kCopyRows, m_nTargetHeight);
    for (uint32_t row = first; row < last; ++row)
        std::copy_n(&m_GenMask[size_t(row) * m_nMaskWidth], m_nMaskWidth, &m_WorkMask[size_t(row) * m_nMaskWidth]);
    m_nStep = last;
    if (last >= m_nTargetHeight) BeginPictures();
}

// The flag spares a second FreeBuffers when the buffers are already gone. It is cleared here, so
// the next run frees them again unless something sets it in between.
void RandomLandscape::BeginMask()
{
    if (!(m_uFlags & RL_FLAG_BUFFERS_FREED)) FreeBuffers();
    if (m_Random.IsFixedOutput())
        m_uTextureChoice = 1;
    else
        m_uTextureChoice = static_cast<int32_t>(m_Random.NextFloat() * 100.0f) > 50 ? 0 : 1;
    m_uFlags &= ~RL_FLAG_BUFFERS_FREED;
    SetupMask();
}

void RandomLandscape::BeginPictures()
{
    // GetBaseShape later looks up the set by this index, so it must be the same match theme that
    // LoadPictureStep loads Base.Lup for.
    m_uThemeIndex = GetMatchThemeIndex();
    const ThemeRecord* theme = g_pGameDataMan ? g_pGameDataMan->GetTheme(m_uThemeIndex) : nullptr;
    if (theme) {
        // In a match without forts the objects file is read from m_sFolder before the base step
        // formats the folder again, so the path has to be in place before loading starts.
        if (theme->LandscapeFolder == -1)
            m_sFolder.Format(UseHDLandscape(true) ? "common:/LandscapeHD/%s/" : "common:/Landscape/%s/", theme->Name);
        for (uint32_t c = 0; c < 4; ++c) m_ThemeColour[c] = theme->LandscapeColour[c];
    }
    const GameData* game = g_pGameDataMan ? g_pGameDataMan->GetGameData() : nullptr;
    // LoadPictureStep takes 1 and 2 down the same path, to 3 or 4 by game type; any other start
    // value would end the loading at once.
    m_LoadState = game && game->GetLogicType() == kLogicTypeTutorial && game->GetLevelCode() == 0 ? 2 : 1;
    if (g_pLoadMan) g_pLoadMan->BeginLoading(LoadMan::kMatch);
    m_uMaskStage = kMaskPictures;
}

// Picks the picture by its place in Base.Lup: in high resolution 0 is the ground and 1 the strip,
// otherwise the ground is 0 or 1 by m_uTextureChoice and the strip is 3. A shape lacking size,
// colours or mask counts as absent, so callers need to test only for null.
const LandscapeShape* RandomLandscape::GetBaseShape(bool strip) const
{
    if (m_uThemeIndex >= m_ThemeBaseSets.size()) return nullptr;
    const bool hd = UseHDLandscape(true);
    const uint32_t index = hd ? (strip ? 1 : 0) : (strip ? 3 : m_uTextureChoice);
    const LandscapeShape* shape = m_ThemeBaseSets[m_uThemeIndex].GetShape(index);
    if (!shape || shape->uWidth == 0 || shape->uHeight == 0 || !shape->pColours || !shape->pMask) return nullptr;
    return shape;
}

void RandomLandscape::TextureRows()
{
    BaseLandscape* land = GetMatchLandscape();
    const uint32_t width = m_nMaskWidth, height = m_nMaskHeight;
    const uint32_t last = std::min(m_nStep + kTextureRows, height);
    const LandscapeShape* texture = GetBaseShape(false);
    if (!texture && m_nStep == 0)
        WriteDebugOutput("RandomLandscape: the theme has no ground texture; land takes the theme colour\n");
    XAudioMan* audio = XAudioMan::GetInstance();
    const uint32_t theme = m_ThemeColour[0] | uint32_t(m_ThemeColour[1]) << 8 | uint32_t(m_ThemeColour[2]) << 16;
    for (uint32_t r = m_nStep; land && r < last; ++r) {
        // Mask rows run against landscape rows: with a height of 100, landscape row 0 reads mask
        // row 99. The two edge passes use the same flip, and all three must agree.
        const uint8_t* mask = &m_WorkMask[size_t(height - 1 - r) * width];
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t b = mask[x];
            uint32_t rgb = theme;
            if (b != 0 && texture) {
                // The texture tiles by masking the coordinates, which wraps correctly only for
                // sizes that are powers of two: at width 256, x = 300 reads column 44.
                const uint8_t* t =
                    &texture->pColours[(size_t(r & (texture->uHeight - 1)) * texture->uWidth + (x & (texture->uWidth - 1))) * 3];
                rgb = t[0] | uint32_t(t[1]) << 8 | uint32_t(t[2]) << 16;
            }
            // The mask byte becomes the alpha. BaseLandscape::SetPixelColour marks a pixel solid
            // only above 200, so a weaker mask byte gets ground colour without being solid yet.
            land->SetPixelColour(int32_t(x), int32_t(r), rgb | uint32_t(b) << 24);
        }
        // Streamed music keeps playing through the heavy pass.
        if (audio) audio->Update(0);
    }
    m_nStep = last;
    if (last >= height) ChangeState(kLeftRightEdges, "m_State kLeftRightEdges\n");
}

// f is the share of the present pixel, the rest is theme colour: at f = 0.25 a channel of 200 over
// a theme value of 100 becomes 125. Pixels of alpha 0 are left alone, and since reads outside the
// image return 0, callers may pass columns beyond the border. Other pixels come out with full
// alpha.
void RandomLandscape::ShadePixel(BaseLandscape* land, int32_t x, int32_t r, float f) const
{
    const uint32_t pixel = land->GetPixelColour(x, r);
    if ((pixel >> 24) == 0) return;
    uint32_t out = 0xFF000000u;
    for (uint32_t c = 0; c < 3; ++c)
        out |= uint32_t(int32_t(f * float(Channel(pixel, c)) + (1.0f - f) * float(m_ThemeColour[c]))) << (8 * c);
    land->SetPixelColour(x, r, out);
}

void RandomLandscape::ShadeSideEdges()
{
    BaseLandscape* land = GetMatchLandscape();
    const uint32_t width = m_nMaskWidth, height = m_nMaskHeight;
    const uint32_t last = std::min(m_nStep + kEdgeRows, height);
    for (uint32_t r = m_nStep; land && r < last; ++r) {
        const uint8_t* mask = &m_WorkMask[size_t(height - 1 - r) * width];
        // Starting each row as air makes land in column 0 count as a left side. Land that reaches
        // the last column gets no right fade, because no air pixel follows it.
        uint8_t p = 0;
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t b = mask[x];
            if (p != 0 && b == 0) {
                // A run of land ends left of x: its last 16 pixels fade towards the theme colour.
                float f = 1.0f;
                // f falls from 1.0 at x - 16 to about 0.16 at x - 1. The blend reads back what is
                // already in the landscape, so a run narrower than 26 pixels is shaded from both
                // sides, and running a row twice would darken or tint it further.
                for (int32_t i = int32_t(x) - 16; i < int32_t(x); ++i, f -= 0.05625f) ShadePixel(land, i, int32_t(r), f);
            } else if (p == 0 && b != 0) {
                float f = 0.1f;
                // The left side is narrower: ten pixels, from 0.1 at the border to about 0.91.
                for (int32_t i = int32_t(x); i < int32_t(x) + 10; ++i, f += 0.09f) ShadePixel(land, i, int32_t(r), f);
            }
            p = b;
        }
    }
    m_nStep = last;
    if (last >= height) ChangeState(kBottomEdges, "m_State kBottomEdges\n");
}

void RandomLandscape::DrawTopEdges()
{
    BaseLandscape* land = GetMatchLandscape();
    const uint32_t width = m_nMaskWidth, height = m_nMaskHeight;
    const uint32_t last = std::min(m_nStep + kEdgeRows, width);
    const LandscapeShape* strip = GetBaseShape(true);
    if (!strip && m_nStep == 0) WriteDebugOutput("RandomLandscape: the theme has no top-edge strip; no edges drawn\n");
    for (uint32_t x = m_nStep; land && x < last; ++x) {
        // Two buffers used in turn hold the mask of the current column and of the one before it.
        std::vector<uint8_t>& column = m_ColumnBuffers[x & 1];
        uint8_t p = 0;
        for (uint32_t j = 0; j < height; ++j) {
            // Surfaces are found in the working mask, not in the landscape, so strip pixels
            // already drawn as land cannot start another strip.
            const uint8_t b = m_WorkMask[size_t(height - 1 - j) * width + x];
            if (j < column.size()) column[j] = b;
            if (p == 0 && b != 0 && strip) {
                const int32_t eh = int32_t(strip->uHeight);
                const uint32_t sc = x & (strip->uWidth - 1);
                for (int32_t k = 0; k < eh; ++k) {
                    // The strip straddles the surface: with eh = 32 and j = 100 it covers rows 85
                    // to 116, its row 0 uppermost. The part above the surface turns air into
                    // opaque land, and its faint pixels blend with the theme colour TextureRows
                    // gave the air.
                    const int32_t y = eh / 2 + int32_t(j) - k;
                    const size_t at = size_t(eh - 1 - k) * strip->uWidth + sc;
                    const uint8_t a = strip->pMask[at];
                    if (a < kStripThreshold || y < 0 || y >= int32_t(height)) continue;
                    const float w = float(a) / 255.0f;
                    const uint32_t pixel = land->GetPixelColour(int32_t(x), y);
                    uint32_t out = 0xFF000000u;
                    for (uint32_t c = 0; c < 3; ++c)
                        out |= uint32_t(int32_t(w * float(strip->pColours[at * 3 + c]) +
                                                (1.0f - w) * float(Channel(pixel, c))))
                               << (8 * c);
                    land->SetPixelColour(int32_t(x), y, out);
                }
            }
            p = b;
        }
    }
    m_nStep = last;
    if (last < width) return;
    // Drawn once, after the last column, so the number of calls the pass took does not alter the
    // random sequence.
    m_uObjectCounter = m_Random.IsFixedOutput() ? 1 : m_Random.Next();
    if (m_uFlags & RL_FLAG_FORTS)
        ChangeState(kPlaceForts, "m_State kPlaceForts");
    else
        ChangeState(kBridges, "m_State kBridges\n");
}

void RandomLandscape::SmoothColumns()
{
    BaseLandscape* land = GetMatchLandscape();
    // An active asynchronous match skips the smoothing but still steps through the columns, so the
    // state changes as usual.
    if (land && !AsyncMatchMan::IsActive())
        land->SmoothEdges(int32_t(m_nStep), 0, int32_t(m_nStep + kSmoothColumns), int32_t(m_nMaskHeight));
    m_nStep += kSmoothColumns;
    if (m_nStep < m_nMaskWidth) return;
    ChangeState(kFinished, "m_State kFinished\n");
    if (NetworkMan* net = NetworkMan::GetInstance(); net && net->TestFlag(kNetworkHost))
        net->ForceNewDataVersion();
}
