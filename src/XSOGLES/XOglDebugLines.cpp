#include "src/XSOGLES/XOglDebugLines.h"

#include <cstring>

#include "src/XSOGLES/XglApi.h"
#include "src/XSOGLES/XglES.h"
#include "src/scene/shading/RenderStateAttributes.h"

XOglDebugLineBatch::XOglDebugLineBatch(XStateManager* pStateManager) : m_pStateManager(pStateManager)
{
    g_gl.Disable(xgl::BLEND);
    g_gl.Enable(xgl::DEPTH_TEST);
    g_gl.Disable(xgl::LIGHTING);
    g_gl.DepthFunc(xgl::LEQUAL);
    if (!g_pGLState) return;
    // Through the cache, so that it knows: texturing and every array but the vertices off.
    XglESState& s = *g_pGLState;
    m_wanted = s.wanted;
    m_uUnitsInUse = s.UnitsInUse();
    std::memset(s.wanted.clientArrays, 0, sizeof s.wanted.clientArrays);
    s.wanted.clientArrays[kXglVertexArray] = 1;
    XglES::SetTextureUnitsInUse(0);
    XglES::Flush();
}

XOglDebugLineBatch::~XOglDebugLineBatch()
{
    if (g_pGLState) {
        // What the draw action last asked for stays asked for; the next flush sends the
        // difference from what GL now has.
        g_pGLState->wanted = m_wanted;
        XglES::SetTextureUnitsInUse(m_uUnitsInUse);
    }
    if (m_pStateManager) {
        m_pStateManager->InvalidateSlotOfClass(XBlendModeGL::GetClassObject());
        m_pStateManager->InvalidateSlotOfClass(XDepthTest::GetClassObject());
        m_pStateManager->InvalidateSlotOfClass(XLightingEnable::GetClassObject());
    }
}

void XOglDebugLineBatch::Draw(float x1, float y1, float x2, float y2, const uint8_t rgba[4])
{
    const float vertices[6] = {x1, y1, kDepth, x2, y2, kDepth};
    g_gl.Color4f(rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, rgba[3] / 255.0f);
    g_gl.VertexPointer(3, xgl::FLOAT, 0, vertices);
    g_gl.DrawArrays(xgl::LINES, 0, 2);
}
