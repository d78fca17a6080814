// The match landscape as the snapshots see it: a solid-pixel mask of 64 bytes per cell of
// 32 x 16 pixels, saved into and restored from a byte buffer. The landscape classes that draw,
// carve and query it build on this base.
#pragma once
#include <cstdint>

class BaseLandscape {
public:
    static constexpr uint32_t kMaskBytesPerCell = 64;

    virtual ~BaseLandscape() = default;
    virtual uint32_t GetCellCount() const = 0;
    // Copies the mask into the buffer when the capacity suffices and returns the byte count,
    // else 0. The flag asks for one further landscape hook.
    virtual uint32_t SaveMask(uint8_t* pBuffer, uint32_t capacity, uint32_t flag) = 0;
    // Restores the mask when the size suffices: 1, or 0 with nothing changed.
    virtual uint32_t LoadMask(const uint8_t* pBuffer, uint32_t size, uint32_t flag) = 0;
};

// Holds the match landscape; made by the game logic for a match.
class LandscapeMan {
public:
    explicit LandscapeMan(BaseLandscape* pLandscape);
    ~LandscapeMan();

    BaseLandscape* GetLandscape() const { return m_pLandscape; }
    uint32_t GetCellCount() const { return m_pLandscape ? m_pLandscape->GetCellCount() : 0; }

private:
    BaseLandscape* m_pLandscape;
};

// The match's landscape manager (null outside a match).
extern LandscapeMan* g_pLandscapeMan;
