/*
 * Turns the frame clock into a picture distortion in three steps: Animate moves two sine waves and
 * sums them into one offset per grid corner, Build shifts the vertices sideways by these offsets,
 * and Draw sends the result to GL. Texture coordinates stay on the regular grid while positions
 * move, and that difference is what bends the picture. Build has to run before Draw, which only
 * reads the arrays it filled.
 */
#include "game/world/liquids/ScreenWaveGrid.h"

#include "src/XSOGLES/XglApi.h"
#include "src/XSOGLES/XglES.h"
#include "src/core/math/XMath.h"

namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kStepPerMs = 0.023f;
constexpr float kWaveSpacing = 0.1f;

// Rounds up, so a partly covered cell counts: 1000 pixels give 16 cells, 1024 also 16.
uint32_t Cells(uint32_t pixels) { return (pixels + ScreenWaveGrid::kCellSize - 1) / ScreenWaveGrid::kCellSize; }

}  // namespace

// A zero size becomes 1, which keeps Build from dividing by zero. Each row takes 2 * columns + 4
// vertices, so 1024 x 768 needs 36 * 12 = 432. The initialisers use earlier members, so the
// declaration order matters.
ScreenWaveGrid::ScreenWaveGrid(uint32_t width, uint32_t height)
    : m_uWidth(width ? width : 1), m_uHeight(height ? height : 1), m_nColumns(Cells(m_uWidth)), m_nRows(Cells(m_uHeight)),
      m_nVertices((2 * m_nColumns + 4) * m_nRows), m_afHeights(size_t(m_nColumns + 1) * (m_nRows + 1), 0.0f),
      m_afColumnWave(m_nColumns + 1, 0.0f), m_afRowWave(m_nRows + 1, 0.0f), m_Vertices(m_nVertices),
      m_Positions(m_nVertices), m_TexCoords(m_nVertices)
{
}

void ScreenWaveGrid::Animate(float step)
{
    for (Wave* wave : {&m_ColumnWave, &m_RowWave}) {
        // Taking whole turns off the phase causes no jump only because the frequencies, 16 and 30,
        // are whole numbers: the sine's argument then also changes by whole turns.
        wave->fPhase += wave->fSpeed * step;
        while (wave->fPhase > kTwoPi) wave->fPhase -= kTwoPi;
    }
    float sine, cosine;
    for (uint32_t k = 0; k <= m_nColumns; ++k) {
        XMath::SinCos((kWaveSpacing * float(k) + m_ColumnWave.fPhase) * m_ColumnWave.fFrequency, sine, cosine);
        m_afColumnWave[k] = m_ColumnWave.fAmplitude * sine;
    }
    for (uint32_t j = 0; j <= m_nRows; ++j) {
        XMath::SinCos((kWaveSpacing * float(j) + m_RowWave.fPhase) * m_RowWave.fFrequency, sine, cosine);
        m_afRowWave[j] = m_RowWave.fAmplitude * sine;
    }
    float* g = m_afHeights.data();
    for (uint32_t j = 0; j <= m_nRows; ++j)
        for (uint32_t k = 0; k <= m_nColumns; ++k) *g++ = m_afRowWave[j] + m_afColumnWave[k];
}

void ScreenWaveGrid::Build(uint32_t clock)
{
    // A clock that stands still or runs backwards gives step 0, so the waves pause. 100 ms give a
    // step of 2.3.
    const float step = clock > m_uLastClock ? float(clock - m_uLastClock) * kStepPerMs : 0.0f;
    m_uLastClock = clock;
    Animate(step);

    const float cell = float(kCellSize), w = float(m_uWidth), h = float(m_uHeight);
    const uint32_t stride = m_nColumns + 1;
    Vertex* out = m_Vertices.data();
    for (uint32_t j = 0; j < m_nRows; ++j) {
        const float* low = &m_afHeights[size_t(j) * stride];
        const float* high = low + stride;
        const float y0 = cell * float(j), y1 = y0 + cell;
        const float vLow = float(j) * cell / h, vHigh = vLow + cell / h;
        *out++ = {0, vLow, -low[0], y0, 0};
        *out++ = {0, vLow, -low[0], y0, 0};
        *out++ = {0, vHigh, -high[0], y1, 0};
        // Inner columns only. The first and last vertices of each row are doubled, and the
        // resulting empty triangles join the rows into one strip. The right edge stays fixed at
        // the screen width.
        for (uint32_t k = 1; k < m_nColumns; ++k) {
            const float x = cell * float(k), u = float(k) * cell / w;
            *out++ = {u, vLow, x - low[k], y0, 0};
            *out++ = {u, vHigh, x - high[k], y1, 0};
        }
        *out++ = {1, vLow, w, y0, 0};
        *out++ = {1, vHigh, w, y1, 0};
        *out++ = {1, vHigh, w, y1, 0};
    }

    // The engine's screen copy holds the whole frame in its texture: the grid's texture
    // coordinates span it as they span the screen.
    const float right = m_Vertices[m_nVertices - 1].x, halfHeight = h / 2.0f;
    // Maps pixels to -1..1: on a 1024 x 768 screen, x 512 becomes 0 and y 192 becomes -0.5.
    for (uint32_t i = 0; i < m_nVertices; ++i) {
        const Vertex& v = m_Vertices[i];
        m_Positions[i] = {(v.x / right - 0.5f) * 2.0f, v.y / halfHeight - 1.0f, v.z};
        m_TexCoords[i] = {v.u, v.v};
    }
}

void ScreenWaveGrid::Draw(uint32_t texture) const
{
    if (!g_pGLState || m_nVertices == 0) return;
    XglES::WantOneTexturedUnit();
    // An array left enabled would be read through a pointer set by other drawing.
    g_pGLState->wanted.clientArrays[kXglColorArray] = 0;
    g_pGLState->wanted.clientArrays[kXglNormalArray] = 0;
    g_gl.BindTexture(xgl::TEXTURE_2D, texture);
    g_gl.VertexPointer(3, xgl::FLOAT, 0, m_Positions.data());
    g_gl.TexCoordPointer(2, xgl::FLOAT, 0, m_TexCoords.data());
    // Sends the wanted state to GL, so it has to precede the draw call.
    XglES::Flush();
    g_gl.DrawArrays(xgl::TRIANGLE_STRIP, 0, static_cast<int32_t>(m_nVertices));
}
