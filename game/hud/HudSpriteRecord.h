// The record of one HUD sprite: whether it is drawn, where (its anchor plus an offset that the
// slides move), its size, rotation, colour and frame of its sprite set.
#pragma once
#include <cstdint>

struct HudSpriteRecord {
    uint8_t visible = 0;
    float baseX = 0.0f, baseY = 0.0f;
    float offsetX = 0.0f, offsetY = 0.0f;
    float width = 0.0f, height = 0.0f;
    float rotation = 0.0f;
    uint8_t colour[4] = {255, 255, 255, 255};
    uint8_t frame = 0;
};
