/*
 * Plays three scripted matches on a landscape and records what happened, so that runs can be
 * compared. Each scenario paints its ground, builds a world on it and drives it with a script that
 * gives the pad's state for a tick. The returned run joins the checksums from playing with text
 * lines about positions, states and messages. Floats are printed with nine significant digits,
 * enough to tell any two different values apart.
 */
#include "tests/game/actors/ActorScenarios.h"

#include <cstdio>

#include "game/actors/WeaponMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/weapon/WeaponInfo.h"
#include "game/match/physics/CollisionRecord.h"
#include "game/data/logic/TurnLogic.h"
#include "game/framework/AppLink.h"
#include "tests/game/actors/ActorWorld.h"
#include "tests/game/physics/RecordingBody.h"
#include "tests/game/world/TestLandscape.h"

ScenarioRun PlayDriftingBoxes(TestLandscape& land, GameDataMan& store)
{
    // Paint counts down from the top, two steps to a world unit. The heights noted here need a
    // landscape 128 steps high: (128 - 112) / 2 = 8 for the floor and (128 - 48) / 2 = 40 for the
    // wall's top.
    land.Paint(0, 112, 256, 16, 255);  // the floor: world y below 8
    land.Paint(200, 48, 16, 64, 255);  // a wall: world x 100 to 108, y 8 to 40
    ActorWorldConfig config;
    config.bWater = true;
    ActorWorld world(config, land, store);
    const auto script = [](uint32_t tick) {
        RawPadState pad;
        pad.uSource = kPadSourceLocal;
        if (tick == 20) pad.uButtons = kPadTap;  // ends the hot seat
        return pad;
    };
    ScenarioRun run;
    run.crcs = world.Play(script, 40);
    // Dropped in the first turn's wind.
    const float factors[3] = {0, 1, 2};
    // The boxes differ in their wind factor and start 25 apart, at x 30, 55 and 80, all left of
    // the wall.
    RecordingBody* boxes[3];
    for (int i = 0; i < 3; ++i) {
        boxes[i] = world.AddBody(kCollideCrate, kCollideLandscape | kCollideCrate, 30.0f + 25.0f * float(i),
                                 50.0f + 5.0f * float(i));
        boxes[i]->GetState().windFactor.v = factors[i];
    }
    // Forty is added so that the script's count runs on from the first part; otherwise the tap of
    // tick 20 would come again.
    const std::vector<uint32_t> rest = world.Play([&](uint32_t tick) { return script(tick + 40); }, 260);
    run.crcs.insert(run.crcs.end(), rest.begin(), rest.end());
    for (RecordingBody* b : boxes) {
        char line[96];
        std::snprintf(line, sizeof line, "box at %.9g %.9g, %zu contacts", double(b->GetPosition()[0]),
                      double(b->GetPosition()[1]), b->m_Log.size());
        run.calls.push_back(line);
    }
    for (const auto& [text, style] : world.m_hud.m_Messages) run.calls.push_back("message " + text);
    run.calls.push_back("commentaries " + std::to_string(world.m_hud.m_nCommentaries));
    char wind[48];
    std::snprintf(wind, sizeof wind, "wind %.9g", double(world.Turn().GetWind()));
    run.calls.push_back(wind);
    return run;
}

ScenarioRun PlayPellumPlacement(TestLandscape& land, GameDataMan& store)
{
    // The heights noted here need a landscape 256 steps high: (256 - 136) / 2 = 60 for the ground,
    // and (256 - 104) / 2 = 76 for the hill.
    land.Paint(0, 136, 256, 120, 255);  // the ground: world y below 60, above the water's start
    land.Paint(96, 104, 64, 32, 255);   // a hill: world x 48 to 80, y 60 to 76
    ActorWorldConfig config;
    config.teams = {3, 3};
    config.bRealPellums = true;
    ActorWorld world(config, land, store);
    ScenarioRun run;
    // Called before the first tick and after the last, so the run shows both where the creatures
    // were put and where they stood 200 ticks later.
    const auto place = [&](const char* when) {
        PellumMan& pellums = world.Pellums();
        for (uint32_t i = 0; i < pellums.GetNumPellums(); ++i) {
            const Pellum* p = pellums.GetPellum(i);
            char line[112];
            std::snprintf(line, sizeof line, "%s: pellum %u of team %d at %.9g %.9g, state %X", when, i, p->GetTeam(),
                          double(p->GetPosition()[0]), double(p->GetPosition()[1]), p->GetStateWord());
            run.calls.push_back(line);
        }
    };
    place("placed");
    run.crcs = world.Play(
        [](uint32_t tick) {
            RawPadState pad;
            pad.uSource = kPadSourceLocal;
            if (tick == 20) pad.uButtons = kPadTap;  // ends the hot seat
            return pad;
        },
        200);
    place("settled");
    return run;
}

ScenarioRun PlayWalkAndFire(TestLandscape& land, GameDataMan& store)
{
    land.Paint(0, 136, 256, 120, 255);  // the ground: world y below 60, above the water's start
    ActorWorldConfig config;
    config.teams = {1, 1};
    config.bRealPellums = true;
    config.bWeapons = true;
    config.fWind = 0.0f;
    ActorWorld world(config, land, store);
    PellumMan& pellums = world.Pellums();
    // Forty units apart, wherever the seed put them.
    for (uint32_t i = 0; i < 2; ++i) {
        const float at[3] = {40.0f + 40.0f * float(i), 61.0f, 0.0f};
        pellums.GetPellum(i)->SetPosition(at, true);
    }
    // Creatures jump only where the player sees them: the view takes in the whole landscape.
    AppLink::s_fCx = AppLink::s_fCy = 64.0f;
    AppLink::s_fHalfWidth = AppLink::s_fHalfHeight = 100.0f;
    ScenarioRun run;
    const auto report = [&](const char* when) {
        for (uint32_t i = 0; i < pellums.GetNumPellums(); ++i) {
            const Pellum* p = pellums.GetPellum(i);
            char line[128];
            std::snprintf(line, sizeof line, "%s: pellum %u at %.9g %.9g, state %X, health %d, %s", when, i,
                          double(p->GetPosition()[0]), double(p->GetPosition()[1]), p->GetStateWord(), p->GetHealth(),
                          p->IsActive() ? "in play" : "out of play");
            run.calls.push_back(line);
        }
        run.calls.push_back(std::string(when) + ": turn state " + std::to_string(world.Turn().GetState()));
    };
    const auto pad = [](uint32_t buttons) {
        return [buttons](uint32_t) {
            RawPadState raw;
            raw.uSource = kPadSourceLocal;
            raw.uButtons = buttons;
            return raw;
        };
    };
    uint32_t seen = 0;  // every state the target was in after the shot
    const Pellum* target = nullptr;
    const auto play = [&](const ActorWorld::PadScript& script, uint32_t ticks) {
        const std::vector<uint32_t> crcs = world.Play(
            [&](uint32_t tick) {
                // The state word is merged in bit by bit, so a state the target has left again
                // before the end still shows. Until the target is set below, nothing is gathered.
                if (target) seen |= target->GetStateWord();
                return script(tick);
            },
            ticks);
        run.crcs.insert(run.crcs.end(), crcs.begin(), crcs.end());
    };
    // Settled, then the hot seat is tapped away as soon as it shows.
    play(
        [&](uint32_t tick) {
            // The button is down on odd ticks only and let go between, which makes a new press
            // each time while the hot seat lasts.
            return pad(world.Turn().GetState() == kTurnHotSeat && tick % 2 ? uint32_t(kPadTap) : 0u)(tick);
        },
        80);
    report("turn");
    Pellum* shooter = PellumMan::GetCurrentPellum();
    if (!shooter) {
        run.calls.push_back("no creature has the turn");
        return run;
    }
    Pellum* other = pellums.GetPellum(shooter == pellums.GetPellum(0) ? 1 : 0);
    // One point of health is left, so the loss of a single point is enough to use it up.
    other->SetHealth(1);
    // Either creature may have the turn, so the direction comes from where they stand: a shooter
    // at 40 goes right towards 80, one at 80 goes left.
    play(pad(other->GetPosition()[0] > shooter->GetPosition()[0] ? kPadRight : kPadLeft), 40);
    report("walked");
    play(pad(0), 10);
    play(pad(kPadJump), 1);
    play(pad(0), 8);
    report("takeoff");
    play(pad(0), 52);
    report("landed");
    pellums.SetSelectedWeapon(WeaponKind::Bazooka);
    pellums.SelectWeapon();
    play(pad(0), 20);
    play(pad(kPadAimUp), 8);
    play(pad(kPadFire), 18);
    report("fired");
    // Set after the fire button's 18 ticks, so the states gathered are those from its release on.
    target = other;
    play(pad(0), 400);
    report("end");
    char states[48];
    std::snprintf(states, sizeof states, "target states %X", seen);
    run.calls.push_back(states);
    AppLink::s_fCx = AppLink::s_fCy = 0.0f;
    AppLink::s_fHalfWidth = AppLink::s_fHalfHeight = 1.0f;
    return run;
}
