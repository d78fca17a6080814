// One input of the weapon-state fuzzer, shared by the libFuzzer target and the test that
// replays its corpus: the first byte chooses the block (the weapon manager, a mine, a cluster
// bomb, the bazooka shell, the held weapon, the shotgun, uzi, bat, prod or fire punch round, a
// lit flame or the homing missile; the shell, the direct-fire rounds and the missile in play),
// the rest is laid over its good block in a weapon
// manager made whole on a 128 x 128 landscape. A block the check refuses is not loaded and
// changes nothing; an accepted one is loaded, restored, ticked and saved again. Any crash,
// sanitizer report or leak is a failure.
#pragma once
#include <cstddef>
#include <cstdint>

void RunWeaponStateFuzzInput(const uint8_t* pData, size_t size);
