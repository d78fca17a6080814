// The base of the animals that move themselves once released: the sheep, the buffalo and the
// ferret. It holds what they share: the downward probes by which a walker finds its footing
// (three probes under a 3-unit footprint from its head, 5.5 above its feet), the test that
// nothing solid lies inside its body, the landing of a hop or fall, the pressing onto a surface
// it falls against, the sinking clips and the HUD countdown of the last five seconds.
#pragma once
#include <cstdint>

#include "game/actors/weapon/Round.h"

class AnimalRound : public Round {
public:
    // Probe ignore masks: near the launch point creatures and the phantom are not ground (nor
    // are rounds, crates, gravestones, mines and flames); once away they are.
    static constexpr uint32_t kNearLaunchIgnore = 0x20EE;
    static constexpr uint32_t kAwayIgnore = 0x20AC;
    static constexpr float kHeadHeight = 5.5f;
    static constexpr float kHalfFoot = 1.5f;
    static constexpr float kWalkDepth = 7.5f;
    static constexpr float kAirDepth = 5.0f;
    // The body box: its centre 3.5 above the feet, half extents 1.5 x 2.0.
    static constexpr float kBodyCentre = 3.5f;
    static constexpr float kBodyHalfWidth = 1.5f, kBodyHalfHeight = 2.0f;
    static constexpr uint32_t kSinkTime = 3000;
    static constexpr uint32_t kSinkEndLead = 500;
    static constexpr uint32_t kCountdownWindow = 5000;

    bool IsSimulated() const { return (GetRoundFlags() & RF_SIMULATED) != 0; }

protected:
    // Moves the feet 1.001 pixel sizes above the highest surface under the footprint; false
    // (and no move) when no probe finds one within the depth.
    bool SettleOnGround(uint32_t ignore, float depth);
    // Nothing solid within the 3 x 5.5 body standing at the point; in a cavern, with the
    // edges, a probe column outside the image is solid too.
    bool IsBodyClear(const float* pFeet, uint32_t ignore, bool cavernEdges);
    // The landing test of a hop or fall: settled (onGround says whether ground was found),
    // back where it was when the body is blocked there; whether it landed (then still).
    bool TryLanding(uint32_t ignore, bool cavernEdges, bool& onGround);
    // Against the landscape while moving down onto a surface of up to about 70 degrees: the
    // animal stops and is pressed onto it along its velocity before the contact. Whether it
    // was.
    bool PressOntoSurface(const float* pVelocityBefore);
    // The body box, put onto the record at launch; the record no longer meets creatures and
    // the phantom.
    void ShapeBody();
    // Into the water: the fuse ends it 3000 ms on, the "Sink" clip plays.
    void StartSinking(uint32_t time, int32_t sinkClip);
    // "SinkEnd" for the last 500 ms.
    void UpdateSinkClip(uint32_t time, int32_t sinkClip, int32_t sinkEndClip);
    // The countdown mark while active and within the last five seconds of the fuse.
    void MarkCountdown(uint32_t time, bool active);
    // The loaded model of a round that is not simulated (none otherwise).
    BaseMesh* LoadedModel() const;
    void PlayLooping(int32_t clip);
    // The orientation that faces the walking direction.
    void FaceDirection(int32_t direction);
    // The held weapon's facing, by which a launch sets off: 1 right, 0 left.
    static int32_t HeldFacing();
    // The round's model with the clip names looked up in it, loaded for that and let go.
    void FindClips(const char* const* pNames, int32_t* pClips, uint32_t count);
};
