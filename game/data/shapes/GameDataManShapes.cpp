// The game-setup store's landscape shapes: explosion holes, girders and boomerang shapes, read
// from their shape files and put into the match landscape.
#include <cmath>

#include "game/data/setup/GameDataMan.h"
#include "game/match/physics/CollidableEntity.h"
#include "game/match/physics/CollisionMan.h"
#include "game/match/physics/CollisionRecord.h"
#include "game/world/LandscapeMan.h"
#include "game/world/landscape/BaseLandscape.h"
#include "net/NetworkMan.h"
#include "src/app/AppRandom.h"

namespace {

// Shared matches read the standard shapes on every peer.
const char* ShapePath(const char* pStandard, const char* pHD) { return UseHDLandscape(true) ? pHD : pStandard; }

// A landscape without cells counts as none, so callers need only one null test before they use its
// sizes and scales.
BaseLandscape* MatchLandscape()
{
    BaseLandscape* land = g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr;
    return land && land->GetCellCount() > 0 ? land : nullptr;
}

// A pixel coordinate of a stamp point, held well inside the integers whatever the landscape's
// scale, so that the corner's sums cannot overflow either.
int32_t StampPixel(float pixels) { return static_cast<int32_t>(std::fmax(-1.0e9f, std::fmin(pixels, 1.0e9f))); }

// The top-left pixel of a shape centred on a world point (one that IsStampPoint takes).
void ShapeCorner(const BaseLandscape& land, const LandscapeShape& shape, float x, float y, int32_t* pColumn,
                 int32_t* pRow)
{
    *pColumn = StampPixel(land.GetPixelsPerUnitX() * x) - static_cast<int32_t>(shape.uWidth / 2) + 1;
    *pRow = land.GetHeightPixels() - StampPixel(land.GetPixelsPerUnitY() * y) - static_cast<int32_t>(shape.uHeight / 2);
}

}  // namespace

void GameDataMan::LoadExplosionShapes()
{
    // Only the masks are wanted for holes, hence no colour planes. A failed load leaves the set
    // empty, which GetExplosionShape answers with null.
    m_ExplosionShapes.Load(ShapePath("common:/Landscape/Explosions.Lup", "common:/LandscapeHD/Explosions.Lup"), false);
}

void GameDataMan::LoadGirderShapes()
{
    LoadShapeSet(ShapePath("common:/Landscape\\Girder.Lup", "common:/LandscapeHD\\Girder.Lup"), &m_GirderShapes);
}

void GameDataMan::LoadBoomerangShapes()
{
    LoadShapeSet(ShapePath("common:/Landscape\\Boomerang.Lup", "common:/LandscapeHD\\Boomerang.Lup"),
                 &m_BoomerangShapes);
}

// Asks for colour planes because StampShape refuses a shape without one. A file whose colour flag
// is not 0 still loads, but its shapes cannot be stamped.
bool GameDataMan::LoadShapeSet(const char* pPath, ShapeSet* pSet) { return pSet->Load(pPath, true); }

// The mask still belongs to the shape set and is gone once the set is cleared or loaded again.
// Null comes with a width and height of 0.
const uint8_t* GameDataMan::GetExplosionShape(uint32_t* pWidth, uint32_t* pHeight) const
{
    *pWidth = *pHeight = 0;
    const uint32_t count = m_ExplosionShapes.GetCount();
    // Leaves before the draw, so an empty set takes no number from the logic generator.
    if (count == 0) return nullptr;
    // Every peer of a network match cuts the same hole without drawing from the generator.
    const uint32_t index = NetworkMan::IsMatchOpen() ? (count > 1 ? 1 : 0) : LogicRandomBelow(count);
    // Both ways of choosing stay below count, so the shape is not null.
    const LandscapeShape* shape = m_ExplosionShapes.GetShape(index);
    *pWidth = shape->uWidth;
    *pHeight = shape->uHeight;
    return shape->pMask.get();
}

// Returns false, with the landscape untouched, when there is no landscape, no usable shape or no
// valid point, or when land is in the way and refuseOnLand is set.
bool GameDataMan::StampShape(const ShapeSet& set, uint32_t index, bool repaint, float x, float y, bool refuseOnLand)
{
    BaseLandscape* land = MatchLandscape();
    const LandscapeShape* shape = set.GetShape(index);
    if (!land || !shape || !shape->pColours || shape->uWidth == 0 || shape->uHeight == 0 || !IsStampPoint(x, y))
        return false;
    int32_t column, row;
    // With one pixel per unit and a landscape 600 pixels high, a 40 x 20 shape at (100, 200) gets
    // column 100 - 20 + 1 = 81 and row 600 - 200 - 10 = 390; rows count downwards while world y
    // grows upwards.
    ShapeCorner(*land, *shape, x, y, &column, &row);
    const int32_t w = static_cast<int32_t>(shape->uWidth), h = static_cast<int32_t>(shape->uHeight);
    // Repainting ends before the solid test, so a girder already in the land is not refused
    // because of its own pixels.
    if (repaint) {
        land->PaintImageColour(column, row, shape->pColours.get(), shape->pMask.get(), w, h, w, nullptr);
        return true;
    }
    // Tested before StoreRegions and DrawImage so that a refused stamp changes nothing.
    if (refuseOnLand && land->MaskTouchesSolid(column, row, w, h, shape->pMask.get())) return false;
    // Has to precede DrawImage, which alters the pixels of this same rectangle.
    land->StoreRegions(column, row, w, h);
    const uint8_t behind[2] = {1, 0};
    // The corner may be negative or the shape may reach past an edge; the clip limits drawing to
    // the landscape's pixels.
    const LandscapeRect clip = {0, 0, land->GetWidthPixels(), land->GetHeightPixels()};
    land->DrawImage(column, row, shape->pColours.get(), shape->pMask.get(), w, h, w, &clip, behind);
    return true;
}

bool GameDataMan::StampGirder(uint32_t index, bool repaint, float x, float y)
{
    return StampShape(m_GirderShapes, index, repaint, x, y, true);
}

// Unlike a girder, this shape may be stamped where it touches land.
bool GameDataMan::StampBoomerangShape(uint32_t index, bool repaint, float x, float y)
{
    return StampShape(m_BoomerangShapes, index, repaint, x, y, false);
}

// Tests the land first, then the boxes of the collision records. *pX and *pY are written even when
// the place is refused for land or a box, but stay untouched when the landscape, shape or point is
// missing.
bool GameDataMan::CanPlaceGirder(uint32_t index, float* pX, float* pY, float x, float y) const
{
    const BaseLandscape* land = MatchLandscape();
    const LandscapeShape* shape = m_GirderShapes.GetShape(index);
    if (!land || !shape || !IsStampPoint(x, y)) return false;
    int32_t column, row;
    ShapeCorner(*land, *shape, x, y, &column, &row);
    const int32_t w = static_cast<int32_t>(shape->uWidth), h = static_cast<int32_t>(shape->uHeight);
    int32_t c = column, r = row;
    // c and r start as the requested corner and may come back changed; the reported position is
    // worked out from them by reversing ShapeCorner. For corner (81, 390) of a 40 x 20 shape in
    // 600 rows that is 81 + 20 - 1 = 100 and 600 - 10 - 390 = 200.
    const bool touches = land->MaskTouchesSolidClamped(column, row, w, h, shape->pMask.get(), &c, &r);
    const float px = land->GetUnitsPerPixelX(), py = land->GetUnitsPerPixelY();
    *pX = px * static_cast<float>(c + w / 2 - 1);
    *pY = py * static_cast<float>(land->GetHeightPixels() - h / 2 - r);
    if (touches) return false;
    if (!g_pCollisionMan) return true;
    for (int32_t i = 0; i < g_pCollisionMan->GetRecordCount(); ++i) {
        const CollisionRecord* rec = g_pCollisionMan->GetRecord(i);
        CollidableEntity* owner = g_pCollisionMan->GetRecordOwner(rec);
        // A record without an owner still blocks the girder, provided it is enabled.
        if (!rec->bEnabled || (owner && owner->m_bSuspended)) continue;
        float left = rec->vCentre[0] - rec->fHalfWidth, top = rec->vCentre[1] + rec->fHalfHeight;
        const float width = 2 * rec->fHalfWidth;
        float height = 2 * rec->fHalfHeight;
        // Raising top and height together extends a creature's box upwards only: one from y 8 to
        // 12 becomes 8 to 13.5.
        if (owner && owner->GetCollisionType() == kCollideCreature) top += 1.5f, height += 1.5f;
        if (!(width > 0)) continue;
        if (ShapeOverlapsBox(column, row, w, h, shape->pMask.get(), left, top, width, height)) return false;
    }
    return true;
}

// Takes the shape's corner in landscape pixels and the box in world units, with top as its highest
// y. Edges are compared in world units first, then the mask bytes under the box are scanned in
// pixels.
bool GameDataMan::ShapeOverlapsBox(int32_t column, int32_t row, int32_t width, int32_t height, const uint8_t* pMask,
                                   float left, float top, float boxWidth, float boxHeight)
{
    const BaseLandscape* land = MatchLandscape();
    if (!land || !pMask) return false;
    const float px = land->GetUnitsPerPixelX(), py = land->GetUnitsPerPixelY();
    const int32_t H = land->GetHeightPixels();
    const float shapeLeft = px * static_cast<float>(column), shapeRight = px * static_cast<float>(column + width);
    const float shapeTop = py * static_cast<float>(H - row), shapeBottom = shapeTop - py * static_cast<float>(height);
    const float boxRight = left + boxWidth, boxBottom = top - boxHeight;
    // Strict comparisons let boxes that merely share an edge go on to the mask scan.
    if (boxRight < shapeLeft || left > shapeRight || boxBottom > shapeTop || shapeBottom > top) return false;
    const float wc = boxWidth / px, hc = boxHeight / py;
    // A box smaller than one pixel either way counts as no overlap. The negated form also turns
    // away NaN, which must not reach the integer casts.
    if (!(wc >= 1 && hc >= 1)) return false;
    // Boxes of a match are a few pixels; anything larger than the landscape is scanned as that.
    const int32_t columns = static_cast<int32_t>(std::fmin(wc, 1e6f)), rows = static_cast<int32_t>(std::fmin(hc, 1e6f));
    const float sx = land->GetPixelsPerUnitX(), sy = land->GetPixelsPerUnitY();
    // Keeps the two casts below within the range of int32_t.
    if (!(std::fabs(sx * left) < 1e9f && std::fabs(sy * top) < 1e9f)) return false;
    // The box's first row inside the mask: with 600 rows, one pixel per unit, top at 205 and the
    // shape at row 390, it is 600 - 205 - 390 = 5. A box starting above or left of the shape would
    // give a negative index, so the scan then starts at 0.
    const int32_t firstRow = std::max(0, H - static_cast<int32_t>(sy * top) - row);
    const int32_t firstColumn = std::max(0, static_cast<int32_t>(sx * left) - column);
    for (int32_t j = firstRow; j < firstRow + rows && j < height; ++j)
        for (int32_t i = firstColumn; i < firstColumn + columns && i < width; ++i)
            if (pMask[size_t(j) * size_t(width) + size_t(i)]) return true;
    return false;
}
