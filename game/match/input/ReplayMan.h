// The instant replay: records the raw pads of the players whose turn it is, keeps two game
// snapshots, and after a snapshot has been restored plays the recorded pads back into the
// player manager, so that the deterministic match logic repeats the turn. While it plays, the
// "Replay" overlay model loops in the corner of the screen.
#pragma once
#include "game/framework/BaseManager.h"
#include "game/framework/ReplayLink.h"
#include "game/framework/input/PadState.h"
#include "game/match/GameSnapshot.h"
#include "src/core/object/QimPtr.h"

QIM_DECLARE_GUID(CLSID_ReplayMan);

class BaseMesh;
class Pellum;

class ReplayMan : public BaseManager, public ReplayLink {
    QIM_DECLARE_CLASS(ReplayMan)
public:
    static constexpr uint32_t kMaxEntries = 7200;  // 2 min 24 s of one recording player
    static constexpr float kOverlayScale = 40.0f;
    static constexpr float kOverlaySpeed = 1.5f;

    struct Entry {
        // In the first entry of a tick: the entries recorded in that tick.
        uint8_t uGroupCount;
        RawPadState pad;  // source 3
    };

    ReplayMan();
    ~ReplayMan();

    void Init() override;
    void Shutdown() override;
    uint32_t Update(uint32_t time) override;

    void StartRecording();
    void RecordPad(uint32_t tick, const RawPadState& pad);
    // Returns the creature whose turn is replayed.
    Pellum* StartReplay();
    // Also takes the overlay off the screen.
    void StopReplay();
    HRESULT CaptureSnapshot(uint32_t n);
    // The application's time scale returns to 1 for slot 0, and for slot 1 while playing.
    HRESULT RestoreSnapshot(uint32_t n);
    bool IsSnapshotComplete(uint32_t n) const { return n < 2 && m_Snapshots[n].IsComplete(); }
    GameSnapshot& GetSnapshot(uint32_t n) { return m_Snapshots[n & 1]; }

    bool IsRecording() const { return m_uState == kRecording; }
    bool IsPlaying() const { return m_uState == kPlaying; }
    uint32_t GetState() const { return m_uState; }
    uint32_t GetEntryCount() const { return m_uCount; }
    const Entry* GetEntries() const { return m_pEntries; }
    // The overlay model, a child outside the turn snapshots; loaded only while it shows.
    BaseMesh* GetOverlay() const { return m_pOverlay.get(); }
    int32_t GetOverlayAnim() const { return m_nOverlayAnim; }

private:
    void MakeOverlay();
    void ShowOverlay();
    void HideOverlay();
    void PlayStep();

    GameSnapshot m_Snapshots[2];
    Entry* m_pEntries = nullptr;
    uint32_t m_uCount = 0;
    uint32_t m_uRead = 0;
    Entry* m_pTickFirst = nullptr;
    int32_t m_nLastTick = -1;
    QimPtr<BaseMesh> m_pOverlay;
    int32_t m_nOverlayAnim = -1;
    // Whether a bundle holds the model: one that does not is not asked for again.
    bool m_bOverlayFound = false;
};

// The one replay manager (null while none lives).
extern ReplayMan* g_pReplayMan;
