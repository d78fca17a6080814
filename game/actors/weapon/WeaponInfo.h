// The weapon kinds and the property record of each of the 37 weapons: names, models and clips,
// aiming and power limits, the firing rhythm, the physics of the rounds and the size and
// strength of their explosions. The weapon manager owns the records, fills them with the
// built-in defaults of their kinds and lets each weapon's tuning file override what it tunes;
// everything else only reads them.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "src/core/text/XString.h"

// A weapon or utility: -1 none, 0 to 36 the weapons (they have records), 37 to 48 the
// utilities. The tables per kind (ammunition, turn delays, texts) have 49 entries.
struct WeaponKind {
    enum : int32_t {
        None = -1,
        Bazooka = 0,
        HomingMissile,
        Grenade,
        ClusterBomb,
        BananaBomb,
        Dynamite,
        AirStrike,
        Shotgun,
        Uzi,
        FirePunch,
        DragonBall,
        Prod,
        BlowTorch,
        Mine,
        Sheep,
        Kamikaze,
        ConcreteDonkey,
        BunkerBuster,
        HolyHandGrenade,
        GasPump,
        SuperBunkerBuster,
        GasStrike,
        Earthquake,
        SentryGun,
        Totem,
        Ferret,
        MarkedForDeath,
        Termite,
        Boomerang,
        BaseballBat,
        SuperSheep,
        PetrolBomb,
        Steal,
        BuffaloOfLies,
        Vorsheen,
        NapalmStrike,
        Electromagnet,
        Rope,
        Girder,
        JetPack,
        Teleport,
        Parachute,
        SkipGo,
        Surrender,
        PneumaticDrill,
        LightningStrike,
        BridgeKit,
        Invisibility,
        EmergencyTeleport,
    };
    static constexpr int32_t kWeapons = 37;
    static constexpr int32_t kKinds = 49;

    // The text key of the kind ("Text.Bazooka"); null outside 0-48.
    static const char* GetTextKey(int32_t kind);

    // A set of kinds as a bit mask, and whether a kind (any value, -1 included) is in one.
    static constexpr uint64_t Set(std::initializer_list<int32_t> kinds)
    {
        uint64_t mask = 0;
        for (int32_t k : kinds) mask |= uint64_t{1} << k;
        return mask;
    }
    static constexpr bool InSet(uint64_t set, int32_t kind) { return kind >= 0 && kind < 64 && (set >> kind & 1) != 0; }
};

// Bits of WeaponInfo::m_uInfoFlags.
constexpr uint8_t WIF_FUSE_SETTING = 0x02;   // the player's fuse setting replaces the fuse time
constexpr uint8_t WIF_RAISED_MUZZLE = 0x04;  // fired from the shoulder

// The properties of one kind of round; a weapon has one block for its round and one for the
// subrounds its round bursts into. Times in seconds.
struct RoundParams {
    float m_fOuterDamageRadius = 0;
    float m_fInnerDamageRadius = 0;
    float m_fMaxDamage = 0;
    float m_fMinDamage = 0;
    float m_fOuterPushRadius = 0;
    float m_fInnerPushRadius = 0;
    float m_fMaxPush = 0;
    float m_fMinPush = 0;
    float m_fLandscapeCutRadius = 0;
    int32_t m_nImpactMode = 0;  // 1: detonates on touching anything
    float m_fFuseTime = 0;      // from launch; 0 no fuse
    float m_fRadius = 0;        // collision radius
    float m_fMass = 0;
    float m_fRestitution = 0;
    int32_t m_nOrientationMode = 0;  // 0 none, 2 roll, 3 along the velocity
    int32_t m_nNumFires = 0;
    uint8_t m_uFireLifespan = 0;

    bool operator==(const RoundParams&) const = default;
};

// The property record of a weapon kind. Constructed zeroed with empty strings; SetDefaults and
// the weapon's tuning file fill it.
struct WeaponInfo {
    // The built-in defaults of kind 0-36; any other kind leaves the record as it is.
    void SetDefaults(int32_t kind);

    int32_t m_nKind = 0;
    XString m_strName;
    XString m_strHeldModel;
    XString m_strRoundModel;
    XString m_strSubroundModel;
    XString m_strDrawAnim, m_strAimAnim, m_strHoldAnim, m_strFireAnim;
    int32_t m_nFireSpeech = 0;
    float m_fMinShotPower = 0, m_fMaxShotPower = 0;
    float m_fMinAimAngle = 0, m_fMaxAimAngle = 0;  // degrees
    float m_fInitialAimAngle = 0;
    float m_fPowerUpTime = 0;
    float m_fFireDelay = 0;
    float m_fRoundInterval = 0;
    uint8_t m_uInfoFlags = 0;
    int32_t m_nShotsPerTurn = 0;
    int32_t m_nRoundsPerShot = 0;
    float m_fShotInterval = 0;
    float m_fWindFactor = 0, m_fAirResistance = 0, m_fGravityFactor = 0;
    float m_fFriction = 0;  // kept, read by nothing
    float m_fMagnetFactor = 0;
    float m_fMaxRange = 0, m_fSpreadAngle = 0;
    int32_t m_nCameraZoomLevel = 0;  // kept, read by nothing
    RoundParams m_Round;
    int32_t m_nNumSubrounds = 0;
    float m_fSubroundMinSpeed = 0, m_fSubroundMaxSpeed = 0;
    RoundParams m_Subround;
};
