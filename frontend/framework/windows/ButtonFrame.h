// The rounded box behind a text label or a text menu item: a nine-slice frame drawn from one
// sprite set of its owner, whose corners keep their size while the edges and the centre
// stretch. Three layers of nine sprites: the normal look, the pressed look the owner flashes
// for three updates after a tap, and an optional soft shadow 5 units right and below; while
// its owner is selected the frame breathes. A plain record of its widget, driven every frame.
//
// The texture is 128 x 64 pixels: frames 0 to 8 the normal slices, 9 to 17 the pressed ones,
// 18 to 26 (the shadow) the normal ones again; within a layer the sprites run top left to
// bottom right, row by row, and sprite i shows frame i.
#pragma once
#include <cstdint>

class XSpriteSetInstance;

class ButtonFrame {
public:
    static constexpr uint32_t kLayerSprites = 9;
    static constexpr int32_t kFlashUpdates = 3;

    // Binds the frame to the sprite set, gives it 18 sprites and frames (27 with the shadow),
    // fills the frames' texture rectangles and presets the sprites (the pressed layer off, the
    // others shown as asked, white, unrotated), then lays it out once.
    void Init(XSpriteSetInstance* pSprites, float x, float y, float width, float height, bool shown, bool shadow,
              bool selected);
    // Lays the frame out around the centre (x, y) at the size asked: the look first (pressed
    // while flashing, breathing while selected), then, when shown, the nine slices of each layer.
    // Shown clear switches the sprites off and leaves where they lie.
    void Update(float x, float y, float width, float height, bool shown, bool selected);
    // The next three updates show the pressed look.
    void Flash() { m_nFlashCount = kFlashUpdates; }

    XSpriteSetInstance* m_pSprites = nullptr;  // the owner's
    uint8_t m_bShadow = 0;
    int32_t m_nFlashCount = 0;
};
