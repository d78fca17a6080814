// Uploading and drawing the chunks of the device landscape.
#include <algorithm>
#include <cstring>

#include "game/data/setup/DeviceQueries.h"
#include "game/world/Camera.h"
#include "game/world/landscape/iPhoneLandscape.h"
#include "game/world/liquids/CustomDraw.h"
#include "src/XSOGLES/XglApi.h"
#include "src/XSOGLES/XglES.h"
#include "src/scene/geometry/XGeoSet.h"
#include "src/scene/nodes/XTransform.h"

namespace {

// A world point through a column-major matrix to normalised device coordinates.
void Project(const float* m, float x, float y, float* pX, float* pY)
{
    const float cx = m[0] * x + m[4] * y + m[12];
    const float cy = m[1] * x + m[5] * y + m[13];
    const float cw = m[3] * x + m[7] * y + m[15];
    const float w = cw != 0 ? cw : 1.0f;
    *pX = cx / w;
    *pY = cy / w;
}

// Whether the segment a..b (in either order) meets -limit..limit.
bool Overlaps(float a, float b, float limit) { return std::max(a, b) >= -limit && std::min(a, b) <= limit; }

}  // namespace

void iPhoneLandscape::ForgetTexturesOfOtherContexts()
{
    const uint32_t context = XglES::CurrentContext();
    if (context == 0 || context == s_uTexturesContext) return;
    // GL ended the names with the context that made them; the same numbers may now name this
    // context's own textures, which an upload would overwrite. Every chunk gets a new name.
    std::memset(s_aTextures, 0, sizeof(s_aTextures));
    s_uTexturesContext = context;
}

void iPhoneLandscape::UploadChunk(uint32_t index)
{
    if (index >= m_nChunkCount || index >= kMaxTextures) return;
    ForgetTexturesOfOtherContexts();
    if (s_aTextures[index] == 0) g_gl.GenTextures(1, &s_aTextures[index]);
    g_gl.BindTexture(xgl::TEXTURE_2D, s_aTextures[index]);
    g_gl.PixelStorei(xgl::UNPACK_ALIGNMENT, 4);
    g_gl.TexImage2D(xgl::TEXTURE_2D, 0, static_cast<int32_t>(xgl::RGBA), kChunkSize, kChunkSize, 0, xgl::RGBA,
                    xgl::UNSIGNED_BYTE, m_ppChunks[index]);
    g_gl.TexParameteri(xgl::TEXTURE_2D, xgl::TEXTURE_MIN_FILTER, static_cast<int32_t>(xgl::LINEAR));
    g_gl.TexParameteri(xgl::TEXTURE_2D, xgl::TEXTURE_MAG_FILTER, static_cast<int32_t>(xgl::LINEAR));
    g_gl.TexParameteri(xgl::TEXTURE_2D, xgl::TEXTURE_WRAP_S, static_cast<int32_t>(xgl::CLAMP_TO_EDGE));
    g_gl.TexParameteri(xgl::TEXTURE_2D, xgl::TEXTURE_WRAP_T, static_cast<int32_t>(xgl::CLAMP_TO_EDGE));
    m_pChunkDirty[index] = 0;
}

void iPhoneLandscape::Draw(const float* pLocalToClip, const XMath::XVector3f& eye)
{
    if (!m_pNode || m_ppChunks.empty() || !pLocalToClip || !g_pGLState) return;
    QimPtr<XPCBitmapLandscape> hold = m_pNode;
    if (g_pLandscapeTransform) {
        g_pLandscapeTransform->SetScale({1, 1, 1});
        g_pLandscapeTransform->SetTranslate(m_vOrigin);
    }
    float a = 1, b = 1;
    GetAspectScale(&a, &b);
    const double limit = double(b) * 40000.0 * ((double(eye.z) - 160.0) / 180.0 * 1.5 + 1.25);

    // Texturing and the arrays through the state cache, so that the draws after the landscape
    // find GL as the cache says.
    XglESState& state = *g_pGLState;
    XglES::WantOneTexturedUnit();
    XglES::Enable(kXglAlphaTest);
    g_gl.AlphaFunc(xgl::GREATER, 0.1f);
    XglES::Enable(kXglBlend);
    g_gl.BlendFunc(xgl::SRC_ALPHA, xgl::ONE_MINUS_SRC_ALPHA);
    m_nDrawPending = 0;
    ForgetTexturesOfOtherContexts();

    const auto& strips = m_pNode->GetGeometryChunks();
    for (uint32_t j = 0; j < m_nChunksDown; ++j)
        for (uint32_t i = 0; i < m_nChunksAcross; ++i) {
            const uint32_t index = j * m_nChunksAcross + i;
            if (index >= m_nChunkCount || index >= strips.GetCount()) continue;
            // Only chunks the view shows.
            const float left = float(i) * m_fChunkWorldWidth, top = float(m_nChunksDown - j) * m_fChunkWorldHeight;
            float x0, y0, x1, y1;
            Project(pLocalToClip, left, top - m_fChunkWorldHeight, &x0, &y0);
            Project(pLocalToClip, left + m_fChunkWorldWidth, top, &x1, &y1);
            if (!Overlaps(x0, x1, 1.05f) || !Overlaps(y0, y1, 1.05f)) continue;
            const double dx = double(left - eye.x), dy = double(top - eye.y);
            if (!(dx * dx + dy * dy < limit)) continue;
            if (m_pChunkDirty[index] || s_aTextures[index] == 0)
                UploadChunk(index);
            else
                g_gl.BindTexture(xgl::TEXTURE_2D, s_aTextures[index]);
            const XTriangleStripSet* strip = strips[index];
            const auto* coords = static_cast<const XCoord3sSet*>(strip->GetCoordSet());
            const auto* uv = static_cast<const XTexCoord2fSet*>(strip->GetTexCoordSet());
            g_gl.VertexPointer(3, xgl::SHORT, 0, coords->GetElements().GetData());
            g_gl.TexCoordPointer(2, xgl::FLOAT, 0, uv->GetElements().GetData());
            XglES::Flush();
            g_gl.DrawArrays(xgl::TRIANGLE_STRIP, 0, 5);
        }
    state.wanted.clientArrays[kXglVertexArray] = 0;
    XglES::DisableTexCoordArray();
    XglES::Disable(kXglAlphaTest);
    XglES::Enable(kXglBlend);
}

HRESULT iPhoneLandscape::DrawCallback(XActionBase* pAction, XContainer*)
{
    iPhoneLandscape* land = g_pIPhoneLandscape;
    if (!land || !land->m_pNode || !(land->m_bDrawEnabled || land->m_nDrawPending != 0)) return S_OK;
    // The empty shape loads the node's matrices: their product takes the chunks to the screen.
    if (pAction && land->m_pDrawShape) BeginOwnDrawing(pAction, land->m_pDrawShape);
    float projection[16], modelView[16], localToClip[16];
    g_gl.GetFloatv(xgl::PROJECTION_MATRIX, projection);
    g_gl.GetFloatv(xgl::MODELVIEW_MATRIX, modelView);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += projection[k * 4 + r] * modelView[c * 4 + k];
            localToClip[c * 4 + r] = sum;
        }
    // Without a match camera the chunks are chosen as from the far zoom distance.
    const Camera* camera = Camera::GetInstance();
    land->Draw(localToClip, camera ? camera->GetEyePosition() : XMath::XVector3f{0.0f, 0.0f, 340.0f});
    return S_OK;
}
