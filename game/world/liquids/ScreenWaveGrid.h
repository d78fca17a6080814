// A screen-sized grid of 64-pixel cells whose vertices two sine waves push sideways: drawn over
// the screen copy, it makes the picture behind the water shimmer. The buffers are sized from
// the screen the grid is made for, so any window size works.
#pragma once
#include <cstdint>
#include <vector>

#include "src/core/math/XMathVectors.h"

class ScreenWaveGrid {
public:
    static constexpr uint32_t kCellSize = 64;

    struct Wave {
        float fPhase;
        float fFrequency;
        float fAmplitude;
        float fSpeed;
    };
    struct Vertex {
        float u, v, x, y, z;
    };

    ScreenWaveGrid(uint32_t width, uint32_t height);

    // Advances the waves to the frame clock (ms) and builds the frame's vertices in the
    // screen's normalised coordinates.
    void Build(uint32_t clock);
    // Draws the built vertices over the texture as one strip, with the current matrices.
    void Draw(uint32_t texture) const;

    uint32_t GetColumns() const { return m_nColumns; }
    uint32_t GetRows() const { return m_nRows; }
    uint32_t GetVertexCount() const { return m_nVertices; }
    const Wave& GetColumnWave() const { return m_ColumnWave; }
    const Wave& GetRowWave() const { return m_RowWave; }
    // Pixel coordinates of the last build.
    const Vertex* GetVertices() const { return m_Vertices.data(); }
    // Normalised positions and texture coordinates of the last build.
    const XMath::XCoord3f* GetPositions() const { return m_Positions.data(); }
    const XMath::XCoord2f* GetTexCoords() const { return m_TexCoords.data(); }

private:
    void Animate(float step);

    uint32_t m_uWidth;
    uint32_t m_uHeight;
    uint32_t m_nColumns;
    uint32_t m_nRows;
    uint32_t m_nVertices;
    uint32_t m_uLastClock = 0;
    Wave m_ColumnWave = {0.0f, 16.0f, 2.0f, 0.009f};
    Wave m_RowWave = {0.1f, 30.0f, 2.0f, 0.007f};
    std::vector<float> m_afHeights;     // (columns + 1) x (rows + 1), row by row
    std::vector<float> m_afColumnWave;  // columns + 1
    std::vector<float> m_afRowWave;     // rows + 1
    std::vector<Vertex> m_Vertices;
    std::vector<XMath::XCoord3f> m_Positions;
    std::vector<XMath::XCoord2f> m_TexCoords;
};
