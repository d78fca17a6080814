// The crate manager owns a match's crate pool: eight objects of each kind (weapon, utility and
// health crates and oil barrels), made at the start and recycled. It stands the match's
// barrels on the landscape, drops crates when the turn logic or a tutorial asks, fills them
// from the scheme's weights, plays the parachute of the crate coming down, removes the oldest
// crate of a kind when too many lie about, and answers which crate is falling and wakes the
// crates near a point. All its draws come from the logic random generator, so every device
// drops the same crates at the same places.
#pragma once
#include <cstdint>

#include "game/actors/crates/Crate.h"
#include "game/framework/BaseManager.h"
#include "src/core/object/QimPtr.h"

QIM_DECLARE_GUID(CLSID_CrateMan);

class CrateMan : public BaseManager {
    QIM_DECLARE_CLASS(CrateMan)
public:
    static constexpr uint32_t kRows = kCrateKinds, kSlots = 8;
    // From this many of a kind in play on, a new one makes the oldest shrink away.
    static constexpr uint32_t kCrowded = 6;
    // The parachute of the crate coming down.
    static constexpr int32_t kChuteNone = 0, kChuteOpening = 1, kChuteSwinging = 2, kChuteClosing = 4;
    // Redraws of a weapon crate's contents that the landscape or game type excludes.
    static constexpr uint32_t kMaxRedraws = 100;

    // The saved block: every member between two guard words; the counts each framed and the
    // four framed once more.
    struct State {
        Guarded<uint8_t[12]> m_aReserved;
        Guarded<int32_t> m_nDropAnimState, m_nDropAnimShown, m_nDropRow, m_nDropSlot;
        Guarded<Guarded<uint32_t>[kRows]> m_anInPlay;
    };
    static_assert(sizeof(State) == 124);

    CrateMan();
    ~CrateMan();
    static CrateMan* GetInstance();

    uint32_t Update(uint32_t now) override;
    void Init() override;
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    bool CheckState(const uint8_t* pBuffer) override;
    void ReportStateDiff(const uint8_t* pA, const uint8_t* pB) override;
    uint32_t GetStateSize() override { return sizeof(State) + BaseManager::GetStateSize(); }

    // x and y both -1: a drawn drop point; y -1: the ground below x; height -1: a drawn height.
    // True when at least one crate came down, false as soon as one finds no contents or slot.
    bool DropCrates(int32_t kind, int32_t count, bool parachute, float x, float y, float height);
    bool FindDropPoint(float* pX, float* pGroundY, float* pHeight);
    // The crate of a slot with a reference, null for an empty or unknown slot.
    QimPtr<Crate> GetCrate(int32_t row, int32_t slot) const;
    void CollectCrate(int32_t row, int32_t slot);
    // The touch that closes the parachute of the crate coming down.
    void CloseParachute();
    // Resting crates (not barrels) in play whose record centre lies within their radius plus
    // this one of the point.
    void WakeCratesNear(const float* pPoint, float radius);
    bool IsCrateFalling() const;
    // The weighted choices of the contents; -1 when nothing can be chosen.
    int32_t ChooseWeapon() const;
    int32_t ChooseUtility() const;
    // A free object of the kind put into play (the oldest of a crowded kind starts shrinking);
    // null when all eight are in play.
    QimPtr<Crate> TakeCrate(int32_t kind);

    State m_State;
    // Row = kind.
    QimPtr<Crate> m_apCrates[kRows][kSlots];

private:
    // A weapon the landscape and game type allow, or -1 (redraws bounded).
    int32_t ChooseCrateWeapon() const;
    bool IsExcluded(int32_t weapon) const;
    // Out of play and no longer counted.
    void Release(Crate& crate);
    void PlaceStartBarrels();
    void StepParachute();
};

// The one crate manager (null while none lives).
extern CrateMan* g_pCrateMan;

inline CrateMan* CrateMan::GetInstance() { return g_pCrateMan; }
