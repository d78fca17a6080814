/*
 * Holds two constant tables of key names with default values, and a lookup that tells whether a
 * name stands in either of them.
 */
#include "game/framework/PersonalityKeys.h"

// The table and its count in the header have to change together: a row too many does not compile,
// but a row too few leaves a null pName at the end, which the lookup below would compare against.
const PersonalityKey kShotPersonalityKeys[kShotPersonalityKeyCount] = {
    {"PellumDamageScore", 1.0f},     {"NearMissScore", 0.01f},         {"PellumDiedScore", 150.0f},
    {"BarrelHitBonus", 20.0f},       {"CrateHitBonus", 10.0f},         {"FlameBonus", 10.0f},
    {"SentryGunHitBonus", 20.0f},    {"HumanPellumBonus", 1.0f},       {"StrongestTeamBonus", 0.5f},
    {"FriendlyPellumPenalty", -3.0f}, {"RevengeBonus", 0.5f},          {"FriendlyRevengeBonus", 0.0f},
    {"BullyBonus", 0.0f},            {"LowAmmoPenalty", -12.0f},       {"LongshotPenalty", -0.5f},
    {"BouncesPenalty", -0.5f},       {"CheekyBastardPenalty", -0.5f},  {"BendyPenalty", -0.1f},
    {"RangePenalty", -0.1f},         {"LandVolumePenalty", 0.01f},     {"CrateCollectScore", 20.0f},
    {"PellumDrownedScore", 150.0f},  {"MinefieldScore", 40.0f},        {"SentryGunScore", 10.0f},
    {"ElectromagnetScore", 0.0f},    {"DangerPenalty", -40.0f},        {"ScoreError", 0.1f},
    {"MaxAimError", 2.0f},           {"MinAimError", 0.0f},            {"TimeOut", 8.0f},
};

// Defaults belong to a list, not to a name: "LowAmmoPenalty" starts at -20 here and at -12 in the
// shot list.
const PersonalityKey kPositionPersonalityKeys[kPositionPersonalityKeyCount] = {
    {"SuddenDeathRiskScore", -50.0f},  {"OverheadCoverScore", 1.0f},     {"DangerOfDrowningScore", -10.0f},
    {"DangerOfFallingScore", -5.0f},   {"CloseToBarrelScore", -10.0f},   {"CloseToMineScore", -1000.0f},
    {"CloseToTeammateScore", -5.0f},   {"CloseToFlameScore", -1000.0f},  {"CloseToSentryGunScore", -1000.0f},
    {"CloseToMagnetScore", -50.0f},    {"ExplosionRiskScore", -1000.0f}, {"HealthCrateScore", 20.0f},
    {"WeaponCrateScore", 20.0f},       {"UtilityCrateScore", 20.0f},     {"LowAmmoPenalty", -20.0f},
    {"NewVisibleTargetScore", 1.0f},   {"DarksidingScore", 0.0f},        {"VorsheenScore", 0.0f},
};

// Compares whole names, case included, so "timeout" is no key although "TimeOut" is. An empty name
// matches nothing.
bool IsPersonalityKey(std::string_view name)
{
    for (const PersonalityKey& k : kShotPersonalityKeys)
        if (name == k.pName) return true;
    for (const PersonalityKey& k : kPositionPersonalityKeys)
        if (name == k.pName) return true;
    return false;
}
