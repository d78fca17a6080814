// Pad-script scenarios of the actor world, played alike by the actor tests and the scripted
// match program: each builds its world on the landscape and store given, plays, and returns
// each tick's snapshot checksum with the calls the stand-ins took.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class GameDataMan;
class TestLandscape;

struct ScenarioRun {
    std::vector<uint32_t> crcs;  // one a tick
    std::vector<std::string> calls;
};

// A 256 x 128 landscape with a floor and a wall, water, two teams of two: the hot seat is
// tapped away, and after 40 ticks three boxes of wind factors 0, 1 and 2 fall, drift in the
// first turn's wind and bubble, up to tick 300. The landscape must be new (256 x 128 at 0.5
// units per pixel).
ScenarioRun PlayDriftingBoxes(TestLandscape& land, GameDataMan& store);

// A 256 x 256 landscape with ground and a hill, two teams of three placed by the creature
// manager from the world's seed; the hot seat is tapped away and the creatures drop and settle
// for 200 ticks. The calls are each creature's place after the placement and at the end.
ScenarioRun PlayPellumPlacement(TestLandscape& land, GameDataMan& store);

// A 256 x 256 landscape with flat ground, two teams of one creature with the match's weapons:
// the hot seat is tapped away, the creature whose turn it is walks towards the other, jumps,
// draws the bazooka, aims and fires at it; the other, on its last health, is blasted, slides
// and dies, leaving its gravestone. The calls are the creatures' places, states and health
// at the shot and at the end, and the turn logic's state.
ScenarioRun PlayWalkAndFire(TestLandscape& land, GameDataMan& store);
