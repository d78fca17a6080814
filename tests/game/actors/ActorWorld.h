// The world of the actor tests and of the scripted actor match: over a test landscape of the
// caller's (0.5 world units per pixel, painted by the caller), the collision manager and the
// landscape manager (taken over when they already exist), the game-setup store with the teams,
// activities, explosions, optional water with its bubbles, the players and statistics, the
// crate manager, the stand-in creature, weapon, display and camera managers, and the turn logic, all in a
// task tree on the running task service, from a seed. A pad script then plays it tick by tick.
// The input root's and the recording body's classes must be queued with the game's.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "game/actors/crates/CrateMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/WeaponMan.h"
#include "game/framework/input/PadState.h"
#include "game/hud/HudMan.h"
#include "game/world/Camera.h"

class ActivityMan;
class CollisionMan;
class ExplosionMan;
class GameDataMan;
class LandscapeMan;
class PlayerMan;
class RecordingBody;
class StatsMan;
class TaskObject;
class TestLandscape;
class TurnLogic;
class WaterMan;

struct ActorWorldConfig {
    std::vector<uint32_t> teams = {2, 2};  // creatures per team
    bool bWater = false;
    float fWind = -10.0f;  // strictly between -1 and 1 it fixes every turn's wind, else drawn
    uint32_t uSeed = 20261228;
    // Set: the creature manager of the match is made, places its creatures on the landscape
    // and ticks them; else the creatures stand where the world puts them, out of the physics.
    bool bRealPellums = false;
    // Set: the match's weapon manager is made whole (its held weapon and its pools) in the tree.
    bool bWeapons = false;
    // Set: every team is the computer's, with the first personality.
    bool bComputer = false;
    // Set: the match plays by the store's default scheme, not the actor tests' short one.
    bool bDefaultScheme = false;
};

class ActorWorld {
public:
    ActorWorld(const ActorWorldConfig& config, TestLandscape& land, GameDataMan& store);
    ~ActorWorld();

    // A body of the type and collision flags with a box of half extents hw, hh, awake at (x, y)
    // in the task tree, so that it ticks and is saved with the match.
    RecordingBody* AddBody(uint32_t type, uint32_t flags, float x, float y, float hw = 1, float hh = 1);

    // The pad of tick n (from 0) of the local player.
    using PadScript = std::function<RawPadState(uint32_t tick)>;
    // Plays the script for n ticks; the snapshot checksum of the match tree after each tick, 0
    // for the ticks of a hand-over, whose turn snapshot takes the task service's one request.
    std::vector<uint32_t> Play(const PadScript& script, uint32_t ticks);

    TurnLogic& Turn() const { return *m_pTurn; }
    PellumMan& Pellums() const { return *PellumMan::GetInstance(); }
    CrateMan& Crates() const { return *m_pCrates; }

    PellumMan m_pellums;
    WeaponMan m_weapons;
    HudMan m_hud;
    Camera m_camera;

private:
    std::unique_ptr<LandscapeMan> m_pOwnLandMan;
    QimPtr<CollisionMan> m_pOwnCollisions;
    QimPtr<TaskObject> m_pRoot;
    QimPtr<ActivityMan> m_pActivities;
    QimPtr<ExplosionMan> m_pExplosions;
    QimPtr<WaterMan> m_pWater;
    QimPtr<PlayerMan> m_pPlayers;
    QimPtr<StatsMan> m_pStats;
    QimPtr<PellumMan> m_pRealPellums;
    QimPtr<WeaponMan> m_pRealWeapons;
    QimPtr<CrateMan> m_pCrates;
    QimPtr<TurnLogic> m_pTurn;
    std::vector<QimPtr<RecordingBody>> m_bodies;
};
