// The look of one theme: landscape colour, liquid, background placement and the ambient
// particle emitters of its background. Plain fixed-size values, copied whole.
#pragma once
#include <cstdint>

struct AmbientEmitterDesc {
    char SpriteSet[32];
    // A node of the background scene whose position is added to the emitter's; empty for none.
    char AnchorNode[32];
    // Words 0 and 1 are colours (R, G, B, A bytes), word 2 the scene layer, words 3 to 22 the
    // emitter's float values in the order the theme background hands them on.
    uint32_t auWords[23];
    uint8_t auFlags[4];
};

struct ThemeRecord {
    char Name[64];
    AmbientEmitterDesc Emitters[8];
    uint8_t LandscapeColour[4];
    // How many of Emitters this device class shows.
    uint32_t NumEmitters;
    // -1: the landscape pictures lie in the theme's own folder.
    int32_t LandscapeFolder;
    // Lava instead of water.
    uint32_t bLava;
    float vBackgroundOffset[3];
    float fBackgroundScale;
    uint32_t uReserved;
};
