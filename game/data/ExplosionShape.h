// The hole shapes of explosions, until the game-setup store loads its shape set: one round
// 32 x 32 shape, the same in every match (so network peers always agree).
#pragma once
#include <cstdint>

// The byte mask of the shape, row after row; a byte above 8 marks a pixel to cut.
const uint8_t* GetExplosionShape(uint32_t* pWidth, uint32_t* pHeight);
