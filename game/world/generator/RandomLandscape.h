// The service that builds the match landscape from a 32-bit seed, one 20 ms step at a time:
// it picks a mask layout, shapes and fills the mask, then walks the texturing and edge passes.
// Every number it uses comes from its own random stream, reseeded at each generation, so that
// one seed, size and set-up give the same mask on every peer.
#pragma once
#include <cstdint>
#include <vector>

#include "game/data/shapes/ShapeSet.h"
#include "game/world/generator/MaskLayouts.h"
#include "src/app/TaskKinds.h"
#include "src/core/math/XRandom.h"
#include "src/core/object/QimPtr.h"
#include "src/core/text/XString.h"

class BaseLandscape;
class TeamData;

QIM_DECLARE_GUID(CLSID_RandomLandscape);

constexpr uint32_t RL_FLAG_STARTED = 1u << 0;
constexpr uint32_t RL_FLAG_BUFFERS_FREED = 1u << 1;
constexpr uint32_t RL_FLAG_FORTS = 1u << 2;
constexpr uint32_t RL_FLAG_FORTS_SWAPPED = 1u << 3;

class RandomLandscape : public Service {
    QIM_DECLARE_CLASS(RandomLandscape)
public:
    enum State : uint32_t {
        kIdle = 0,
        kGeneratingMask,
        kPaddingOutMask,
        kFillingInTexture,
        kLeftRightEdges,
        kBottomEdges,
        kTopEdges,
        kBridges,
        kPlaceObjects,
        kPlaceForts,
        kAliasEdges,
        kFinished,
    };
    // The sub-steps of kGeneratingMask, one 20 ms step each: the layout choice; every jitter
    // and repair round of each outline, its drawing and seed search, its fill; the finish of
    // the mask; the copy, 8 rows a step; then one picture file a step.
    enum MaskStage : uint32_t {
        kMaskLayout = 0,
        kMaskShaping,
        kMaskDrawing,
        kMaskFilling,
        kMaskFinishing,
        kMaskCopying,
        kMaskPictures,
    };
    struct Vec2 {
        float x, y;
        bool operator==(const Vec2&) const = default;
    };
    struct Side {
        Vec2 start, end, direction;
        uint16_t n;  // pieces
    };

    static constexpr uint32_t kMaxSides = 30;
    static constexpr uint32_t kMaxJitterPoints = 512;
    static constexpr uint32_t kMaxControlPoints = 4 * kMaxJitterPoints;
    static constexpr uint32_t kMaxFillSeeds = 100;
    static constexpr uint32_t kFillRingSize = 10240;
    static constexpr uint32_t kJitterAttempts = 20;
    // Jitter and repair rounds before an outline is drawn unjittered.
    static constexpr uint32_t kMaxShapingRounds = 16;
    // Draws of a surface point before the object is given up.
    static constexpr uint32_t kMaxSurfaceDraws = 64;
    static constexpr uint32_t kObjectAttempts = 501;
    static constexpr uint32_t kFortCount = 26;
    static constexpr uint32_t kMaxFortTeams = 4;

    RandomLandscape();
    ~RandomLandscape();
    static RandomLandscape* GetInstance();

    uint32_t TimedUpdate(uint32_t time) override;
    virtual void Reset();
    virtual void ReleaseAll();

    void Regenerate(uint32_t seed, uint32_t force);
    uint32_t NewSeed() { return m_Random.Next(); }
    bool HasFinished() const { return m_State == kFinished; }
    void SetStartupFlag() { m_uFlags |= RL_FLAG_STARTED; }
    void ClearFillFlag() { m_bFillFlag = 0; }
    void Stop();
    void FreeBuffers();

    // The passes, public for the landscape screen's tests.
    // One step of kGeneratingMask: the sub-step of m_uMaskStage.
    void MaskStep();
    // The first sub-step: the texture choice, the layout and the cleared masks.
    void BeginMask();
    // The layout choice and the cleared masks, up to the first outline's sides.
    void SetupMask();
    // The whole synthesis at once, from the layout to the working mask (the benchmark's).
    void SynthesiseMask();
    void SetupLayout(uint32_t type);
    void BuildSides(uint32_t outline);
    // With jitter false the outline is cut into pieces without moving them and nothing is drawn.
    void JitterOutline(uint32_t outline, bool jitter = true);
    void BuildControlPoints();
    bool RepairCrossings();
    void NudgePoint(uint32_t point, float step);
    void DrawOutline(uint32_t outline);
    void FindFillSeeds();
    void FillOutline(uint32_t outline);
    uint32_t FillSpan(uint32_t x, uint32_t y, uint8_t* pMask);
    static bool SegmentsCross(const Vec2& a0, const Vec2& a1, const Vec2& b0, const Vec2& b1, Vec2* pOut);

    // Picture sets: every file at once, or the next one; false when none is left to read
    // (m_LoadState 5, or nothing was asked for).
    void LoadThemePictures();
    bool LoadPictureStep();
    // Folder + file into the set; null when the file cannot be read. Without a folder the
    // theme folder is used.
    ShapeSet* LoadShapeSet(const char* pFile, ShapeSet* pSet, const char* pFolder);
    // The teams whose forts are drawn (at most four), in the order the fort choice reads them.
    uint32_t GetFortTeams(QimPtr<TeamData>* pTeams);
    static XString GetFortFolder(uint32_t fort, bool hd);
    static const char* GetFortFile(uint32_t fort);
    // The theme of the set-up, or the first theme (logged) for a name that is none.
    uint32_t GetMatchThemeIndex() const;

    // Texturing and edge passes.
    void TextureRows();
    void ShadeSideEdges();
    void DrawTopEdges();
    void SmoothColumns();
    // The theme's ground texture and top-edge strip; null when the base set lacks them.
    const LandscapeShape* GetBaseShape(bool strip) const;

    // Bridges, objects and forts.
    void BuildBridge();
    // False when no surface point was found within the draw budget.
    bool FindSurfacePoint(int32_t* pX, int32_t* pY);
    void PlaceObject();
    void PlaceForts();

    uint32_t m_State = kIdle;
    uint32_t m_nStep = 0;
    int32_t m_nPauseCount = 0;
    uint32_t m_uSeed = 0;
    XRandom m_Random;
    uint32_t m_uFlags = RL_FLAG_BUFFERS_FREED;
    uint32_t m_uMaskStage = kMaskLayout;
    uint32_t m_uOutline = 0;       // the outline being shaped, drawn or filled
    uint32_t m_uShapingRound = 0;  // its jitter and repair rounds so far
    uint32_t m_uPictureStep = 0;   // the picture files read so far
    uint8_t m_bFillFlag = 0;

    uint32_t m_nMaskWidth = 0, m_nMaskHeight = 0;
    uint32_t m_nTargetWidth = 0, m_nTargetHeight = 0;
    // One block per mask: pixel (x, y), y from the bottom, is byte y x width + x.
    std::vector<uint8_t> m_GenMask, m_SecondMask, m_WorkMask;
    std::vector<uint8_t> m_ColumnBuffers[2];

    uint32_t m_uMaskType = 2;
    uint32_t m_uLayout = 18;
    uint32_t m_uTextureChoice = 0;
    uint32_t m_uObjectCounter = 0;
    uint32_t m_LoadState = 0;
    uint8_t m_ThemeColour[4] = {};
    uint32_t m_uThemeIndex = 0;

    XString m_sFolder;
    std::vector<ShapeSet> m_ThemeBaseSets;
    ShapeSet m_ObjectSet, m_FortSetA, m_FortSetB;
    const ShapeSet* m_pGirderSet = nullptr;
    uint32_t m_FortGroupA = 0, m_FortIndexA = 0, m_FortGroupB = 1, m_FortIndexB = 0;

    // The chosen layout.
    OutlinePoint m_OutlinePoints[300] = {};
    uint8_t m_nOutlineCount = 0;
    uint8_t m_OutlineStart[kMaxOutlines] = {};
    uint8_t m_OutlineSize[kMaxOutlines] = {};
    uint32_t m_JitterAmplitude[kMaxOutlines][2] = {};
    uint8_t m_uLayoutFlags = LAYOUT_RECORD_POINTS;
    uint16_t m_nBridgeFloor = 0;
    uint8_t m_LayoutsPerType[6] = {};

    // Shaping of the current outline.
    Side m_Sides[kMaxSides] = {};
    uint32_t m_nSideCount = 0;
    uint16_t m_nPointTotal = 0;
    Vec2 m_JitterPoints[kMaxJitterPoints] = {};
    uint16_t m_nJitterCount = 0;
    Vec2 m_ControlPoints[kMaxControlPoints] = {};
    uint16_t m_nControlCount = 0;
    uint16_t m_uNudgeDirection = 0;
    Vec2 m_vNudgeOrigin = {};
    bool m_bNudgeCycleDone = false;
    struct FillSeed {
        Vec2 p;
        float key;
    };
    FillSeed m_FillSeeds[kMaxFillSeeds] = {};
    uint16_t m_nFillSeedCount = 0;
    uint32_t m_uFillX = 0, m_uFillY = 0;
    struct RingEntry {
        int32_t x, y, unused;
    };
    std::vector<RingEntry> m_FillRing;
    int32_t m_nRingHead = 0, m_nRingCount = 0;
    // Outline pixels kept for the bridge pass (x, y).
    std::vector<uint32_t> m_RecordedPoints;
    uint32_t m_nRecordedCount = 0;

private:
    void ChangeState(uint32_t state, const char* pText);
    void RingPush(int32_t x, int32_t y);
    uint8_t* MaskOf(uint32_t outline) { return outline == 0 ? m_GenMask.data() : m_SecondMask.data(); }
    void StartOutline(uint32_t outline);
    void ShapeOutline();
    void DrawAndSeedOutline();
    void FillAndMergeOutline();
    void FinishMask();
    void CopyMask();
    void BeginPictures();
    void FreePictureSets();
    // The match landscape when it has the mask's size, else null (the passes then paint nothing).
    BaseLandscape* GetMatchLandscape() const;
    void ShadePixel(BaseLandscape* land, int32_t x, int32_t r, float f) const;
    void DrawBridgeColumn(BaseLandscape* land, const LandscapeShape& girder, int32_t column, uint32_t m, int32_t top,
                          uint32_t alpha) const;
    bool BridgeClear(uint32_t px, uint32_t py, uint32_t end, uint32_t len, int32_t direction) const;
};

// The one generator (null before the start-up task makes it).
inline RandomLandscape* g_pRandomLandscape = nullptr;
