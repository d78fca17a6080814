// The computer player's shot search: for each weapon its plan draws, candidate shots from the
// reachable positions, each flown as a trial by the phantom and the weapon manager's trial
// rounds, scored with the weights of the computer team's personality; the best is kept for the
// plan to carry out. Movement utilities are scored by where they leave the creature. One record
// for the whole run, made on first use; the search runs a few steps a tick and never touches
// the pad.
#pragma once
#include <cstdint>

#include "game/ai/AIShot.h"
#include "game/ai/AIShotTrial.h"

class AIPathPlanner;
class Pellum;

class AIShotSearch {
public:
    static constexpr int32_t kMaxTargets = 26;
    static constexpr int32_t kPersonalities = 5;
    // Tuning-archive slot of "CPUCharacter1.txt"; the others follow.
    static constexpr uint32_t kFirstPersonalitySlot = 39;
    // The weights of a personality: the keyed ones in key order, then the utility weight of
    // kind 45 and the falling risk, which have no key.
    enum Weight : uint32_t {
        kPellumDamage, kNearMiss, kPellumDied, kBarrelHit, kCrateHit, kFlame, kSentryGunHit, kHumanPellum,
        kStrongestTeam, kFriendlyPellum, kRevenge, kFriendlyRevenge, kBully, kLowAmmo, kLongshot, kBounces,
        kCheeky, kBendy, kRange, kLandVolume, kCrateCollect, kPellumDrowned, kMinefield, kSentryGun,
        kElectromagnet, kDanger, kScoreError, kMaxAimError, kMinAimError, kTimeOut, kKeyedWeights,
        kGravestone = kKeyedWeights, kFallingRisk, kWeights
    };
    static const char* const s_apWeightKeys[kKeyedWeights];
    static const float s_afDefaultWeights[kWeights];

    struct Target {
        Pellum* pPellum;
        float fX, fY;  // the aim point: the creature raised by 5
    };

    AIShotSearch(const AIShotSearch&) = delete;
    AIShotSearch& operator=(const AIShotSearch&) = delete;

    static AIShotSearch* GetInstance();

    // Every record preset with the defaults, then its file parsed: a key the file lacks keeps
    // its default. Without the tuning service every record keeps the defaults.
    void LoadPersonalities();
    const float* GetWeights(int32_t personality) const;
    // One weight of the personality set (as its file would set it).
    void SetWeight(int32_t personality, uint32_t key, float value);
    // The weights of the computer team's personality.
    const float* GetWeights() const;

    // The enemies of the creature that are in play with health, at most 26; false for none.
    bool BuildTargetList(Pellum* pShooter);
    int32_t GetTargetCount() const { return m_nTargets; }
    const Target& GetTarget(int32_t n) const { return m_aTargets[n]; }

    // Cleared (kind -1) with a fresh random seed.
    void ResetBestShot();
    AIShot& GetBestShot() { return m_Best; }

    // True when the kind has nothing to try.
    bool BeginWeapon(int32_t kind);
    // One step; true when the kind's candidates are over.
    bool StepWeapon(int32_t kind);

    // The straight line from the shooter to the target: angle and facing, the angle folded into
    // -90 to 90 with the facing turned left; true when it lies within the weapon's aim range.
    static bool AimStraight(AIShot* pShot);
    // Launch velocity and power for the shot's angle and facing to reach its target; false, the
    // shot's power and velocity unchanged, without a solution in the weapon's speed range.
    static bool SolveBallistic(AIShot* pShot);
    // The personality's aim error added to the angle before the shot is aimed (not for kinds 2,
    // 3, 4, 7 and 37), clamped into the weapon's aim range.
    void ApplyAimError(AIShot* pShot);
    // The first target, in list order, in a clear line of sight from the point, and the distance.
    bool FindVisibleTarget(const float* pPoint, float* pDistance) const;
    // A crate in play at least 80 from the computer's creature, drawn with the computer player's
    // own generator from all there are; false when there is none.
    bool PickRandomCrate(float* pX, float* pY) const;

    // The score of hitting a creature by the amount.
    float ScoreCreatureHit(bool friendly, const Pellum* pPellum, float amount) const;
    // The candidate in flight scored from its trial record; the best shot when it beats it.
    void EvaluateTrial();
    // The candidate scored by where it leaves the creature.
    void EvaluateByPosition();
    // One step of the planner for the movement candidate: on its first step the candidate is
    // scored by where it leaves the creature and the planner's search started, and it is over
    // at once when that score does not beat the best shot or the search cannot start; then a
    // search step each time. A way found and kept by the planner makes the candidate the best
    // shot. True when the candidate is over.
    bool StepPathPlanner(AIPathPlanner* pPlanner);
    // Solid samples along the candidate's path, 5 units apart.
    int32_t CountLandSamples() const;

    AIShot& GetTrialShot() { return m_Trial; }
    AIShotTrial& GetTrialRecord() { return m_Record; }
    // Candidates finished for the kind under test, and trial flights started since the search
    // was made (a hook for counting).
    int32_t GetFinishedCount() const { return m_nFinished; }
    uint32_t GetFlightCount() const { return m_uFlights; }
    // Steps asked of the kinds so far.
    int32_t m_nSteps = 0;

private:
    AIShotSearch();
    // The next candidate of the kind into the trial shot; false when the kind has no more.
    bool NextCandidate(int32_t kind);
    // The rope's, jetpack's and teleport's candidates: from where the creature stands to each
    // crate in play at least 80 away, then to one free surface spot more than 80 away; at most
    // 21.
    bool NextRelocation(int32_t kind);
    void StartCandidate(int32_t kind);
    bool RandomNode(bool raised);
    // The target's aim point and creature as the candidate's.
    void AimAt(const Target& t);
    bool RandomTarget();
    float RandomAngle(int32_t kind) const;
    bool NodePoint(int32_t node, bool raised);
    void SetupTrial();
    // True when the candidate's flight, and its knock-back, are over and it is scored.
    bool StepTrial();
    // The sentry gun's and the electromagnet's own terms, where they are set down.
    void ScoreSetDown();
    // The boomerang's term for a crate it takes on the way.
    void ScoreCrateTaken();
    void Consider();
    Pellum* Shooter() const;

    Target m_aTargets[kMaxTargets] = {};
    int32_t m_nTargets = 0;
    int32_t m_nCandidate = -1, m_nSecond = 0, m_nNode = 0, m_nFinished = 0;
    uint32_t m_uSerial = 0, m_uFlights = 0;
    int32_t m_nFlightState = 0;  // 0 flying, 1 knock-back
    bool m_bPlanning = false;    // the movement candidate's planner search is under way
    AIShot m_Best;
    AIShot m_Trial;
    AIShotTrial m_Record;
    float m_afWeights[kPersonalities][kWeights] = {};
};
