/*
 * Holds the built-in figures of the weapon kinds and copies one kind's set into a WeaponInfo
 * record. The figures sit in parallel constant tables indexed by the kind number, so the row order
 * is the link between them; the subrounds alone are in a short list searched by kind. SetDefaults
 * takes the kind's row from each table and lets the two Blocks write themselves into the record's
 * round and subround parameters. It overwrites what the record held, except a cut radius the row
 * leaves unset, so values from tuning files have to be applied after it. The text keys are looked
 * up separately and cover more kinds than the weapon tables.
 */
#include "game/actors/weapon/WeaponInfo.h"

namespace {

// Indexed by kind, so the order must follow the kind numbers. The first 37 keys run parallel to
// the weapon tables below; the twelve from Text.Rope on belong to kinds without a row there. A key
// cannot be built from a weapon's name: kind 21 is Text.PoisonStrike here but GasStrike in kLooks,
// and kind 24 is Text.Worship but Totem.
const char* const kTextKeys[WeaponKind::kKinds] = {
    "Text.Bazooka", "Text.HomingMissile", "Text.Grenade", "Text.ClusterBomb", "Text.BananaBomb", "Text.Dynamite",
    "Text.AirStrike", "Text.Shotgun", "Text.Uzi", "Text.FirePunch", "Text.DragonBall", "Text.Prod",
    "Text.BlowTorch", "Text.Mine", "Text.Sheep", "Text.Kamikaze", "Text.ConcreteDonkey", "Text.BunkerBuster",
    "Text.HolyHandGrenade", "Text.GasPump", "Text.SuperBunkerBuster", "Text.PoisonStrike", "Text.Earthquake",
    "Text.SentryGun", "Text.Worship", "Text.Ferrets", "Text.MarkedForDeath", "Text.Termites", "Text.Boomerang",
    "Text.BaseballBat", "Text.SuperSheep", "Text.PetrolBomb", "Text.Steal", "Text.BuffaloOfLies", "Text.Vorsheen",
    "Text.NapalmStrike", "Text.Electromagnet", "Text.Rope", "Text.Girder", "Text.JetPack", "Text.Teleport",
    "Text.Parachute", "Text.SkipGo", "Text.Surrender", "Text.PneumaticDrill", "Text.LightningStrike",
    "Text.BridgeKit", "Text.Invisibility", "Text.EmergencyTeleport",
};

// Names, models and the creature's clips; "" for none.
struct Looks {
    // Rows are filled by position and all eight members have the same type, so two swapped strings
    // still compile and only show as a wrong model or clip.
    const char *pName, *pHeld, *pRound, *pSubround, *pDraw, *pAim, *pHold, *pFire;
};
// A row dropped from the middle still compiles: each later kind moves up by one and the last entry
// is left with null pointers instead of empty strings. Insert or remove a kind at the same place
// in all four kWeapons tables and in kTextKeys.
const Looks kLooks[WeaponKind::kWeapons] = {
    {"Bazooka", "BazookaHeld", "BazookaShell", "", "Draw", "", "", ""},
    {"HomingMissile", "HomingHeld", "HomingShell", "", "Draw", "Aim", "", ""},
    {"Grenade", "GrenadeHeld", "Grenade", "", "Draw", "", "", ""},
    {"ClusterBomb", "ClusterHeld", "Cluster", "ClusterFrag", "Draw", "", "", ""},
    {"BananaBomb", "BananaHeld", "Banana", "Banana", "Draw", "Aim", "", ""},
    {"Dynamite", "DynamiteHeld", "Dynamite", "", "DrawDynamite", "", "HoldDynamite", ""},
    {"AirStrike", "AirStrikeHeld", "AirstrikeShell", "", "DrawAirstrike", "", "HoldAirstrike", ""},
    {"Shotgun", "ShotgunHeld", "", "", "Draw", "Aim", "", ""},
    {"Uzi", "UziHeld", "", "", "Draw", "Aim", "", ""},
    {"FirePunch", "FirepunchHeld", "FirePunchRound", "", "DrawFirepunch", "", "HoldFirepunch", "FireFirepunch"},
    {"DragonBall", "DragonballHeld", "DragonBall", "", "DrawDragonball", "", "HoldDragonball", "FireDragonball"},
    {"Prod", "", "", "", "DrawProd", "", "HoldProd", "FireProd"},
    {"BlowTorch", "BlowtorchHeld", "", "", "DrawBlowtorch", "", "", "FireBlowtorch"},
    {"Mine", "LandmineHeld", "Landmine", "", "DrawLandmine", "", "HoldLandmine", ""},
    {"Sheep", "SheepHeld", "Sheep", "", "DrawSheep", "", "HoldSheep", ""},
    {"Kamikaze", "KamikazeHeld", "", "", "DrawKamikaze", "", "HoldKamikaze", ""},
    {"ConcreteDonkey", "AirStrikeHeld", "ConcreteDonkey", "", "DrawAirstrike", "", "", ""},
    {"BunkerBuster", "AirStrikeHeld", "bunkerbomb", "", "DrawAirstrike", "", "HoldAirstrike", ""},
    {"HolyHandGrenade", "HolyHandGrenadeHeld", "HolyHandGrenade", "", "Draw", "", "", ""},
    {"GasPump", "GasPumpHeld", "", "", "Draw", "Aim", "", ""},
    {"SuperBunkerBuster", "AirStrikeHeld", "bunkerbomb", "", "DrawAirstrike", "", "HoldAirstrike", ""},
    {"GasStrike", "AirStrikeHeld", "AirstrikeShell", "", "DrawAirstrike", "", "HoldAirstrike", ""},
    {"Earthquake", "AirStrikeHeld", "", "", "DrawAirstrike", "", "HoldAirstrike", ""},
    {"SentryGun", "SentrygunHeld", "", "", "DrawSentry", "", "HoldSentry", "FireSentry"},
    {"Totem", "", "WorshipDark", "WorshipLight", "", "", "", ""},
    {"Ferret", "FerretHeld", "Ferret", "", "DrawFerret", "", "HoldFerret", ""},
    {"MarkedForDeath", "AirStrikeHeld", "", "", "DrawAirstrike", "", "HoldAirstrike", ""},
    {"Termite", "TermiteHeld", "", "", "DrawTermite", "", "HoldTermite", ""},
    {"Boomerang", "BoomerangHeld", "Boomerang", "", "Draw", "Aim", "", ""},
    {"BaseballBat", "BaseballBatHeld", "", "", "DrawBaseballBat", "Aim", "", "FireBaseballBat"},
    {"SuperSheep", "SheepHeld", "Sheep", "", "DrawSheep", "", "HoldSheep", ""},
    {"PetrolBomb", "PetrolbombHeld", "Petrolbomb", "", "Draw", "Aim", "", ""},
    {"Steal", "", "", "", "", "", "", ""},
    {"BuffaloOfLies", "BuffaloHeld", "Buffalo", "", "DrawBuffalo", "", "HoldBuffalo", "FireBuffalo"},
    {"Vorsheen", "AirStrikeHeld", "Meteor", "", "DrawAirstrike", "", "HoldAirstrike", ""},
    {"NapalmStrike", "AirStrikeHeld", "AirstrikeShell", "", "DrawAirstrike", "", "HoldAirstrike", ""},
    {"Electromagnet", "RedMagnetHeld", "Magnet", "", "DrawMagnet", "", "HoldMagnet", "FireMagnet"},
};

// Short names that keep the rows below narrow. The flags column is eight bits wide, so a flag
// above 128 would not fit.
constexpr uint8_t F = WIF_FUSE_SETTING, R = WIF_RAISED_MUZZLE;

// Power and aim limits, timing, flags and counts.
struct Firing {
    // Limits are given minimum first here, the reverse of Block, where the maximum comes first.
    int32_t nSpeech;
    // The aim limits are in degrees, with 0 level and upwards positive, and the weapon clamps its
    // aim into them. Equal limits therefore pin the aim: Dynamite with 0 and 0 always fires level,
    // while Grenade with 0 to 130 starts at 30, cannot aim below level and can pass the vertical.
    float fMinPower, fMaxPower, fMinAim, fMaxAim, fInitialAim, fPowerUp, fFireDelay, fRoundInterval;
    uint8_t uFlags;
    // Shots and rounds are separate counts. Shotgun has 2 shots of 1 round, with 1 between the
    // shots; AirStrike has 1 shot of 5 rounds, 0.05 apart.
    int32_t nShots, nRoundsPerShot;
    float fShotInterval;
};
// Two kinds to a line, in the order of kLooks. The eight kinds with a power-up time of 1 are also
// those whose power starts at 10; Dynamite, with equal limits of 15 and no power-up time, has one
// fixed power.
const Firing kFiring[WeaponKind::kWeapons] = {
    {13, 10, 200, -130, 130, 0, 1, 0, 0, R, 1, 1, 2},     {13, 10, 200, -130, 130, 0, 1, 0, 0, R, 1, 1, 2},
    {18, 10, 150, 0, 130, 30, 1, 0, 0, F, 1, 1, 1},       {13, 10, 150, 0, 130, 30, 1, 0, 0, F, 1, 1, 1},
    {13, 10, 150, 0, 130, 30, 1, 0, 0, F, 1, 1, 1},       {-1, 15, 15, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0},
    {13, 0, 0, 0, 0, 0, 0, 0, 0.05f, 0, 1, 5, 2},         {13, 0, 10, -130, 130, 0, 0, 0.5f, 0, R, 2, 1, 1},
    {13, 0, 10, -130, 130, 0, 0, 0, 0, R, 1, 1, 1},       {14, 30, 30, 0, 0, 0, 0, 0.1f, 0, 0, 1, 1, 0},
    {9, 100, 100, 0, 0, 0, 0, 1.25f, 0, 0, 1, 1, 0},      {-1, 0, 0, 0, 0, 0, 0, 0.1667f, 0, 0, 1, 1, 1},
    {-1, 0, 0, -45, 45, 0, 0, 0, 0, R, 1, 1, 0},          {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0},
    {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1},             {27, 150, 150, -130, 130, 0, 0, 0, 0, R, 1, 1, 2},
    {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1},             {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1},
    {18, 10, 150, 0, 130, 30, 1, 0, 0, 0, 1, 1, 1},       {-1, 0, 0, -130, 130, 0, 0, 0, 0, 0, 1, 1, 0},
    {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1},             {13, 0, 0, 0, 0, 0, 0, 0, 0.015f, 0, 1, 5, 2},
    {13, 0, 0, 0, 0, 0, 0, 0, 0.05f, 0, 1, 1, 2},         {-1, 0, 0, 0, 0, 0, 0, 0.25f, 0, 0, 1, 1, 0.2f},
    {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0},             {-1, 0, 0, 0, 0, 0, 0, 0, 0.6f, 0, 1, 3, 1},
    {13, 0, 0, 0, 0, 0, 0, 0, 0.05f, 0, 1, 1, 2},         {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0},
    {-1, 10, 150, -130, 130, 30, 1, 0, 0, 0, 1, 1, 1},    {-1, 0, 0, -45, 45, 0, 0, 0.125f, 0, 0, 1, 1, 1},
    {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1},             {18, 10, 120, -130, 130, 30, 1, 0, 0, 0, 1, 1, 1},
    {13, 0, 0, 0, 0, 0, 0, 0, 0.05f, 0, 1, 1, 2},         {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1},
    {13, 0, 0, 0, 0, 0, 0, 0, 0.05f, 0, 1, 1, 2},         {13, 0, 0, 0, 0, 0, 0, 0, 0.05f, 0, 1, 5, 2},
    {-1, 0, 0, 0, 0, 0, 0, 0.25f, 0, 0, 1, 1, 0},
};

// The flight of the rounds.
struct Flight {
    // The first five are stored as factors or coefficients, so 0 switches an influence off and 1
    // leaves it at full strength where the member is a factor.
    float fWind, fAirResistance, fGravity, fFriction, fMagnets, fMaxRange, fSpread;
};
// Three kinds to a line. Range and spread are set together or not at all: Shotgun has 50 and 90,
// Uzi 500 and 15, and FirePunch, Prod and BaseballBat have 10 with a wide angle. The other kinds
// have 0 for both.
const Flight kFlight[WeaponKind::kWeapons] = {
    {1, 0.001f, 1, 0.02f, 1, 0, 0},      {0, 0.001f, 0.5f, 0.02f, 1, 0, 0},   {1, 0.001f, 1, 0.02f, 1, 0, 0},
    {0, 0.001f, 1, 0.02f, 1, 0, 0},      {0, 0.001f, 1, 0.02f, 1, 0, 0},      {0, 0.0001f, 1, 0.02f, 1, 0, 0},
    {0, 0, 0.5f, 0.02f, 1, 0, 0},        {1, 0.0001f, 1, 0.02f, 0, 50, 90},   {0, 0.0001f, 0, 0.02f, 0, 500, 15},
    {0, 0.0001f, 1, 0.02f, 0, 10, 180},  {0, 0.0001f, 0, 0.02f, 0, 0, 0},     {1, 0.0001f, 1, 0.02f, 0, 10, 60},
    {1, 0.0001f, 1, 0.02f, 0, 0, 0},     {0, 0.0001f, 1, 0.02f, 1, 0, 0},     {0, 0.001f, 1, 0.02f, 1, 0, 0},
    {0, 0.001f, 0, 0.02f, 0, 0, 0},      {0, 0.001f, 1, 0.02f, 0, 0, 0},      {0, 0.001f, 1, 0.02f, 1, 0, 0},
    {1, 0.001f, 1, 0.02f, 1, 0, 0},      {1, 0.0001f, 1, 0.02f, 0, 0, 0},     {0, 0.001f, 1, 0.02f, 1, 0, 0},
    {0, 0, 0.5f, 0.02f, 1, 0, 0},        {0, 0, 1, 0.02f, 1, 0, 0},           {0, 0.001f, 1, 0.02f, 0, 0, 0},
    {0, 0.0001f, 1, 0.02f, 1, 0, 0},     {0, 0.001f, 1, 0.02f, 1, 0, 0},      {0, 0, 1, 0.02f, 1, 0, 0},
    {1, 0.0001f, 1, 0.02f, 0, 0, 0},     {0, 0.001f, 1, 0.02f, 0, 0, 0},      {1, 0.0001f, 1, 0.02f, 0, 10, 60},
    {0, 0.001f, 1, 0.02f, 1, 0, 0},      {1, 0.001f, 1, 0.02f, 0, 0, 0},      {0, 0, 1, 0.02f, 1, 0, 0},
    {0, 0.001f, 1, 0.02f, 0, 0, 0},      {0, 0, 1, 0.02f, 1, 0, 0},           {0, 0, 0.5f, 0.02f, 1, 0, 0},
    {0, 0.0001f, 1, 0.02f, 0, 0, 0},
};

// A cut radius the defaults leave to the tuning files.
constexpr float kUnset = -1.0f;

// One block: damage, push, cut radius, impact mode, fuse, radius, mass, restitution,
// orientation mode, fires and their lifespan code.
struct Block {
    // Four figures for damage, then the same four for push: outer radius, inner radius, maximum,
    // minimum. Dynamite's row thus reads as damage from 70 down to 0 with radii 10 and 7, and push
    // from 140 down to 50 with the same radii.
    float fOuterDamage, fInnerDamage, fMaxDamage, fMinDamage, fOuterPush, fInnerPush, fMaxPush, fMinPush, fCut;
    // An integer between float columns also guards the row: a fraction that slips into this place
    // is refused by the compiler as a narrowing conversion.
    int32_t nImpact;
    float fFuse, fRadius, fMass, fRestitution;
    int32_t nOrientation, nFires;
    // A code in one byte, not a time, so it must stay within 0 to 255.
    uint8_t uLifespan;

    // Writes every parameter of the block except an unset cut radius, so nothing else of an
    // earlier kind survives in p.
    void ApplyTo(RoundParams& p) const
    {
        p.m_fOuterDamageRadius = fOuterDamage, p.m_fInnerDamageRadius = fInnerDamage;
        p.m_fMaxDamage = fMaxDamage, p.m_fMinDamage = fMinDamage;
        p.m_fOuterPushRadius = fOuterPush, p.m_fInnerPushRadius = fInnerPush;
        p.m_fMaxPush = fMaxPush, p.m_fMinPush = fMinPush;
        // The comparison is exact, which works because the rows hold the very same constant. A cut
        // radius of 0 is a real value and is written; only kUnset keeps what p already has.
        if (fCut != kUnset) p.m_fLandscapeCutRadius = fCut;
        p.m_nImpactMode = nImpact, p.m_fFuseTime = fFuse, p.m_fRadius = fRadius, p.m_fMass = fMass;
        p.m_fRestitution = fRestitution, p.m_nOrientationMode = nOrientation;
        p.m_nNumFires = nFires, p.m_uFireLifespan = uLifespan;
    }
};
// Stands in the ninth column of the blocks, the cut radius.
constexpr float U = kUnset;
// One kind to a line, in the order of kLooks. Only BuffaloOfLies (20), NapalmStrike (14) and
// Electromagnet (16) bring their own cut radius. Sheep and SuperSheep have equal rows here and in
// the other tables apart from the name, so these defaults do not tell them apart.
const Block kRound[WeaponKind::kWeapons] = {
    {10, 2, 30, 0, 10, 2, 10, 0, U, 1, 3, 0.25f, 2, 0.5f, 3, 0, 0},
    {10, 2, 30, 0, 10, 2, 40, 0, U, 1, 10, 0.25f, 2, 0.5f, 3, 0, 0},
    {10, 2, 30, 0, 10, 2, 10, 0, U, 0, 3, 1, 1, 0.8f, 2, 0, 0},
    {10, 2, 30, 0, 10, 2, 10, 0, U, 0, 3, 2.5f, 1, 0.8f, 2, 0, 0},
    {10, 2, 50, 0, 10, 2, 80, 0, U, 0, 3, 2.5f, 1, 1, 2, 0, 0},
    {10, 7, 70, 0, 10, 7, 140, 50, U, 0, 3, 2, 1, 0.5f, 0, 0, 0},
    {10, 2, 30, 0, 10, 2, 10, 0, U, 1, 0, 2.5f, 2, 0.5f, 3, 0, 0},
    {0, 0, 10, 1, 0, 0, 150, 0, U, -1, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 8, 4, 0, 0, 8, 4, U, -1, 1.5f, 0, 0, 0, 0, 0, 0},
    {0, 0, 30, 30, 0, 0, 100, 100, U, -1, 0, 0, 0, 0, 0, 0, 0},
    {5, 0, 30, 30, 2, 0, 140, 60, U, 1, 0.5f, 3, 1, 0, 3, 0, 0},
    {0, 0, 0, 0, 0, 0, 30, 30, U, -1, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 1, 0, 0, 0, 4, 0, U, -1, 0, 0, 0, 0, 0, 0, 0},
    {15, 7, 70, 0, 15, 7, 160, 80, U, 0, 3, 2, 1, 0.8f, 2, 0, 0},
    {20, 10, 75, 0, 20, 10, 80, 0, U, 0, 20, 2, 1, 0.5f, 0, 0, 0},
    {20, 50, 30, 0, 20, 50, 50, 0, U, 1, 0.6f, 3, 2, 0, 1, 0, 0},
    {20, 6, 60, 0, 20, 6, 20, 0, U, 0, 0, 2.5f, 100, 0.8f, 0, 0, 0},
    {20, 6, 60, 0, 20, 6, 20, 0, U, 0, 0, 8, 10, 0.8f, 3, 0, 0},
    {10, 2, 30, 0, 10, 2, 10, 0, U, 0, 0, 2.5f, 1, 0.8f, 2, 0, 0},
    {0, 0, 1, 0, 0, 0, 4, 0, U, -1, 0, 0, 0, 0, 0, 0, 0},
    {30, 20, 60, 0, 30, 20, 20, 0, U, 0, 0, 8, 10, 0.8f, 3, 0, 0},
    {10, 10, 10, 10, 0, 0, 0, 0, U, 1, 0, 2.5f, 2, 0.5f, 3, 0, 0},
    {10, 2, 30, 0, 10, 2, 10, 0, U, -1, 0, 2, 2, 0.5f, 3, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, U, 0, 0, 0, 0, 0, 3, 0, 0},
    {15, 7, 70, 0, 15, 7, 160, 80, U, 0, 3, 2, 1, 0.8f, 2, 0, 0},
    {10, 5, 25, 0, 10, 5, 40, 0, U, 0, 20, 2, 1, 0.5f, 0, 0, 0},
    {10, 2, 30, 0, 10, 2, 10, 0, U, 1, 0, 2, 2, 0.5f, 3, 0, 0},
    {0, 0, 1, 0, 0, 0, 4, 0, U, -1, 0, 0, 0, 0, 0, 0, 0},
    {10, 2, 30, 0, 10, 2, 10, 0, U, 0, 0, 0.5f, 1, 0.8f, 2, 0, 0},
    {0, 0, 40, 40, 0, 0, 200, 200, U, -1, 0, 0, 0, 0, 0, 0, 0},
    {20, 10, 75, 0, 20, 10, 80, 0, U, 0, 20, 2, 1, 0.5f, 0, 0, 0},
    {10, 2, 30, 0, 10, 2, 10, 0, U, 1, 0, 0.5f, 1, 0.8f, 2, 6, 105},
    {10, 2, 30, 0, 10, 2, 10, 0, U, 1, 0, 2, 2, 0.5f, 3, 0, 0},
    {20, 5, 25, 10, 10, 5, 134, 82, 20, 0, 20, 2, 1, 0.5f, 0, 0, 0},
    {10, 2, 30, 0, 10, 2, 10, 0, U, 1, 0, 2, 2, 0.5f, 3, 0, 0},
    {10, 2, 30, 0, 10, 2, 10, 0, 14, 1, 2.25f, 2.5f, 2, 0.5f, 3, 3, 1},
    {16, 7, 45, 25, 16, 7, 100, 70, 16, 0, 0, 2, 50, 0.8f, 2, 0, 0},
};

// The subround blocks that are not the zero block.
constexpr Block kNoSubround = {0, 0, 0, 0, 0, 0, 0, 0, U, -1, 0, 0, 0, 0, 0, 0, 0};
// Carries its kind explicitly because the list is sparse and its position means nothing.
struct Subround {
    int32_t nKind, nCount;
    float fMinSpeed, fMaxSpeed;
    Block block;
};
// Each kind may appear once. GasStrike has a count of 0 and still needs its entry, since its block
// with the radii of 40 is copied into the record all the same.
const Subround kSubrounds[] = {
    {WeaponKind::ClusterBomb, 5, 50, 100, {6, 2, 10, 0, 6, 2, 10, 0, U, 1, 3, 2, 1, 0.8f, 2, 0, 0}},
    {WeaponKind::BananaBomb, 5, 30, 60, {5, 1, 20, 0, 5, 1, 20, 0, U, 1, 0, 2, 1, 1, 2, 0, 0}},
    {WeaponKind::GasStrike, 0, 0, 0, {40, 40, 0, 0, 40, 0, 0, 0, U, -1, 0, 0, 0, 0, 0, 0, 0}},
};

}  // namespace

// Null for a kind outside the list, including the -1 of an unarmed weapon, so callers have to
// check. The string is a constant and is not to be freed.
const char* WeaponKind::GetTextKey(int32_t kind) { return kind >= 0 && kind < kKinds ? kTextKeys[kind] : nullptr; }

void WeaponInfo::SetDefaults(int32_t kind)
{
    // A kind without a weapon row leaves the record wholly untouched, its m_nKind included, and
    // reports nothing. This also keeps the table lookups below within bounds.
    if (kind < 0 || kind >= WeaponKind::kWeapons) return;
    m_nKind = kind;
    const Looks& l = kLooks[kind];
    m_strName = l.pName, m_strHeldModel = l.pHeld, m_strRoundModel = l.pRound, m_strSubroundModel = l.pSubround;
    m_strDrawAnim = l.pDraw, m_strAimAnim = l.pAim, m_strHoldAnim = l.pHold, m_strFireAnim = l.pFire;
    const Firing& f = kFiring[kind];
    m_nFireSpeech = f.nSpeech;
    m_fMinShotPower = f.fMinPower, m_fMaxShotPower = f.fMaxPower;
    m_fMinAimAngle = f.fMinAim, m_fMaxAimAngle = f.fMaxAim, m_fInitialAimAngle = f.fInitialAim;
    m_fPowerUpTime = f.fPowerUp, m_fFireDelay = f.fFireDelay, m_fRoundInterval = f.fRoundInterval;
    m_uInfoFlags = f.uFlags;
    m_nShotsPerTurn = f.nShots, m_nRoundsPerShot = f.nRoundsPerShot, m_fShotInterval = f.fShotInterval;
    const Flight& g = kFlight[kind];
    m_fWindFactor = g.fWind, m_fAirResistance = g.fAirResistance, m_fGravityFactor = g.fGravity;
    m_fFriction = g.fFriction, m_fMagnetFactor = g.fMagnets, m_fMaxRange = g.fMaxRange, m_fSpreadAngle = g.fSpread;
    kRound[kind].ApplyTo(m_Round);
    // Cleared first because most kinds have no entry in the list: a record that was ClusterBomb
    // and becomes Bazooka would otherwise keep its 5 subrounds and their speeds of 50 to 100.
    m_nNumSubrounds = 0, m_fSubroundMinSpeed = m_fSubroundMaxSpeed = 0;
    const Block* sub = &kNoSubround;
    // Bound by reference because sub keeps the address of the block after the loop; with a copy it
    // would point to a dead object. There is no early exit, so the last of two entries for a kind
    // would win.
    for (const Subround& s : kSubrounds)
        if (s.nKind == kind) {
            m_nNumSubrounds = s.nCount, m_fSubroundMinSpeed = s.fMinSpeed, m_fSubroundMaxSpeed = s.fMaxSpeed;
            sub = &s.block;
        }
    // Applied for every kind, so one without subrounds gets the zero block with impact mode -1 in
    // place of old figures. No subround block sets a cut radius, so the one in m_Subround always
    // stays as it was.
    sub->ApplyTo(m_Subround);
}
