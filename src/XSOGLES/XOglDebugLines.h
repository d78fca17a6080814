// Debug line segments drawn straight through GL on top of a frame, outside the draw action.
// While a batch lives, blending, lighting and 2-D texturing are off, the depth test is on
// with less-or-equal, and only the vertex array is on. The GL state cache is kept true to
// what GL then has, and when the batch ends, the state manager forgets the blend, depth and
// lighting state it sent, so the next draw sends its own again.
#pragma once
#include <cstdint>

#include "src/XSOGLES/XglES.h"
#include "src/scene/shading/XStateManager.h"

class XOglDebugLineBatch {
public:
    static constexpr float kDepth = 200.0f;

    // The state manager may be null.
    explicit XOglDebugLineBatch(XStateManager* pStateManager);
    XOglDebugLineBatch(const XOglDebugLineBatch&) = delete;
    XOglDebugLineBatch& operator=(const XOglDebugLineBatch&) = delete;
    ~XOglDebugLineBatch();

    // One segment from (x1, y1) to (x2, y2) at depth kDepth in the colour (bytes / 255).
    void Draw(float x1, float y1, float x2, float y2, const uint8_t rgba[4]);

private:
    XStateManager* m_pStateManager;
    XglESBlock m_wanted{};
    uint32_t m_uUnitsInUse = 0;
};
