/*
 * Keeps a view matrix, a projection matrix and an inverse of each up to date for one camera.
 * Setters for eye, target and up only store a point and mark the view stale; the look-at matrix
 * and both inverses are computed when a getter next needs them, while the projection is rebuilt at
 * once from its parameters. A scene camera node feeds the same state, replacing projection and
 * view directly. Projecting and unprojecting points go through the getters, so they see pending
 * changes.
 */
#include "src/scene/XCamera.h"

#include <cmath>

#include "src/core/object/QimClass.h"
#include "src/scene/SceneClassIds.h"
#include "src/scene/XScene.h"
#include "src/scene/nodes/XSceneCamera.h"

QIM_DEFINE_GUID(IID_IXCamera, 0x7C3A5E10, 0x2B61, 0x4F0D, 0x9E, 0x47, 0x15, 0xA2, 0x6C, 0x30, 0x00, 0x01);
QIM_DEFINE_GUID(CLSID_XCamera, 0x7C3A5E10, 0x2B61, 0x4F0D, 0x9E, 0x47, 0x15, 0xA2, 0x6C, 0x30, 0x01, 0x01);

QIM_BEGIN_INTERFACE_MAP(XCamera)
QIM_INTERFACE_ENTRY(IID_IXCamera, IXCamera)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS_EX(QimClass, XCamera, XCamera, &CLSID_XCamera, kClassKindPlain, nullptr, &QimCreateObject<XCamera>,
                       &g_XSUnit, 0)

using XMath::XMatrix43f;
using XMath::XMatrix4f;
using XMath::XVector3f;

namespace {

float Dot(const XVector3f& a, const XVector3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// a - s b
XVector3f SubtractScaled(const XVector3f& a, float s, const XVector3f& b)
{
    return {a.x - s * b.x, a.y - s * b.y, a.z - s * b.z};
}

// Vectors shorter than this count as zero in BuildLookAt, which tests the length before it
// normalizes.
constexpr float kShortest = 1e-6f;

XVector3f TransformPoint(const XMatrix43f& m, const XVector3f& p)
{
    XMath::XCoord3f c = m.TransformPoint({p.x, p.y, p.z});
    return {c.x, c.y, c.z};
}

}  // namespace

// The flags start set, so the first GetViewMatrix builds from the default points; eye at the
// origin, target (0, 0, -1) and up (0, 1, 0) give the identity again.
XCamera::XCamera()
{
    m_view.SetIdentity();
    m_inverseView.SetIdentity();
    m_projection.SetIdentity();
    m_inverseProjection = XMatrix43f::kIdentity;
}

// The axes of the view space: z from the target to the eye, y the up vector made
// perpendicular to it, x = y x z. An eye on the target looks along -z, as a new camera does.
void XCamera::BuildLookAt()
{
    XVector3f z = SubtractScaled(m_eye, 1.0f, m_target);
    if (std::sqrt(Dot(z, z)) < kShortest)
        z = {0.0f, 0.0f, 1.0f};
    else
        z.Normalize();

    // Removing the part along z leaves nothing when up is parallel to the view direction. The y
    // axis is tried next, then the z axis, and z cannot be parallel to both. Looking straight
    // down, z = (0, 1, 0) cancels the first two, the third gives y = (0, 0, 1) and x becomes (-1,
    // 0, 0).
    XVector3f u = SubtractScaled(m_up, Dot(m_up, z), z);
    if (std::sqrt(Dot(u, u)) < kShortest) u = SubtractScaled({0.0f, 1.0f, 0.0f}, z.y, z);
    if (std::sqrt(Dot(u, u)) < kShortest) u = SubtractScaled({0.0f, 0.0f, 1.0f}, z.z, z);
    XVector3f y = u;
    y.Normalize();
    const XVector3f x = {y.y * z.z - y.z * z.y, y.z * z.x - z.z * y.x, y.x * z.y - z.x * y.y};

    // The axes fill the columns because points are row vectors; the fourth row moves the eye to
    // the origin.
    const XVector3f* axes[3] = {&x, &y, &z};
    for (int j = 0; j < 3; ++j) {
        m_view.m[0][j] = axes[j]->x;
        m_view.m[1][j] = axes[j]->y;
        m_view.m[2][j] = axes[j]->z;
        m_view.m[3][j] = -Dot(m_eye, *axes[j]);
    }
}

// The pointer refers to the member itself, so its contents change with later updates of the view.
const XMatrix4f* XCamera::GetViewMatrix()
{
    if (m_bViewDirty) {
        BuildLookAt();
        m_bViewDirty = false;
    }
    return &m_view;
}

const XMatrix4f* XCamera::GetInverseViewMatrix()
{
    if (m_bInverseViewDirty) {
        // Going through GetViewMatrix builds a pending look-at first; reading m_view here could
        // invert a stale matrix.
        XMatrix4f::Invert(m_inverseView, *GetViewMatrix());
        m_bInverseViewDirty = false;
    }
    return &m_inverseView;
}

HRESULT XCamera::SetViewMatrix(const XMatrix4f* pMatrix)
{
    if (!pMatrix) return E_POINTER;
    m_view = *pMatrix;
    m_bInverseViewDirty = true;
    return S_OK;
}

const XMatrix43f* XCamera::GetInverseProjectionMatrix()
{
    if (m_bInverseProjectionDirty) {
        XMatrix43f reduced;
        XMatrix43f::FromMatrix4f(reduced, m_projection);
        XMatrix43f::Invert(m_inverseProjection, reduced);
        m_bInverseProjectionDirty = false;
    }
    return &m_inverseProjection;
}

HRESULT XCamera::SetProjectionParameters(const XProjectionParameters* pParameters)
{
    if (!pParameters) return E_POINTER;
    const XProjectionParameters& p = *pParameters;
    const float width = p.Right - p.Left, height = p.Top - p.Bottom, depth = p.Far - p.Near;
    // Differences of finite extents are finite unless they overflow; NaN fails every test.
    if (!(std::isfinite(width) && std::isfinite(height) && std::isfinite(depth)) || width == 0.0f ||
        height == 0.0f || depth == 0.0f)
        return E_INVALIDARG;
    m_parameters = p;

    // Row-major indices: m[4 * row + column], so 12 to 14 are the translation and 11 feeds w.
    float* m = &m_projection.m[0][0];
    for (int i = 0; i < 16; ++i) m[i] = 0.0f;
    m[0] = 2.0f / width;
    m[5] = 2.0f / height;
    if (p.Orthographic) {
        m[10] = -2.0f / depth;
        m[12] = -(p.Right + p.Left) / width;
        m[13] = -(p.Top + p.Bottom) / height;
        m[14] = -(p.Far + p.Near) / depth;
        m[15] = 1.0f;
    } else {
        // The extents hold at distance 1, so near does not scale them. With w = -z, near 1 and far
        // 3 give m[10] = -2 and m[14] = -3: z = -1 maps to -1 / 1 = -1, and z = -3 to 3 / 3 = 1.
        m[8] = (p.Right + p.Left) / width;
        m[9] = (p.Top + p.Bottom) / height;
        m[10] = -(p.Far + p.Near) / depth;
        m[11] = -1.0f;
        m[14] = -2.0f * p.Far * p.Near / depth;
    }
    m_bInverseProjectionDirty = true;
    return S_OK;
}

// Both flags are needed, since GetInverseViewMatrix tests only its own. Setting several points
// costs one rebuild.
void XCamera::MoveViewPoint(XVector3f& point, const XVector3f* pValue)
{
    point = *pValue;
    m_bViewDirty = true;
    m_bInverseViewDirty = true;
}

HRESULT XCamera::SetEyePosition(const XVector3f* pEye)
{
    if (!pEye) return E_POINTER;
    MoveViewPoint(m_eye, pEye);
    return S_OK;
}

HRESULT XCamera::SetTargetPosition(const XVector3f* pTarget)
{
    if (!pTarget) return E_POINTER;
    MoveViewPoint(m_target, pTarget);
    return S_OK;
}

HRESULT XCamera::SetUpVector(const XVector3f* pUp)
{
    if (!pUp) return E_POINTER;
    MoveViewPoint(m_up, pUp);
    return S_OK;
}

// Aperture in inches, focal length in millimetres: the extents at unit distance are
// +-aperture x 25.4 / (2 x focal length).
HRESULT XCamera::SetFromSceneCamera(XSceneCamera* pCamera, XContainer* pRoot, IXScene* pScene)
{
    if (!pCamera || !pScene) return E_INVALIDARG;
    // An aperture of 1 inch with a focal length of 12.7 mm gives a scale of 1 and extents of -1 to
    // 1.
    const float scale = 0.5f * 25.4f / pCamera->GetFocalLength();
    const XMath::XVector2f& aperture = pCamera->GetAperture();
    const XProjectionParameters parameters = {-aperture.x * scale, aperture.x * scale, -aperture.y * scale,
                                              aperture.y * scale,  pCamera->GetNearClip(), pCamera->GetFarClip(),
                                              0};
    HRESULT hr = SetProjectionParameters(&parameters);
    if (hr < 0) return hr;

    const XMatrix43f* world = nullptr;
    hr = pScene->GetCameraMatrix(pCamera, pRoot, &world);
    if (hr < 0) return hr;
    XMatrix4f extended;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 3; ++j) extended.m[i][j] = world->m[i][j];
        extended.m[i][3] = i == 3 ? 1.0f : 0.0f;
    }
    hr = XMatrix4f::InvertAffine(m_view, extended);
    if (hr < 0) return hr;
    // Drops any pending look-at, which would otherwise overwrite this view. Eye, target and up
    // keep their old values, and setting one of them later rebuilds the view from those.
    m_bViewDirty = false;
    m_bInverseViewDirty = true;
    return S_OK;
}

// Takes projected coordinates before the division by z, so x and y from ProjectPoint must be
// multiplied by its z first.
HRESULT XCamera::UnprojectPoint(const XVector3f* pIn, XVector3f* pOut)
{
    if (!pIn || !pOut) return E_POINTER;
    XMatrix43f inverseView;
    XMatrix43f::FromMatrix4f(inverseView, *GetInverseViewMatrix());
    *pOut = TransformPoint(inverseView, TransformPoint(*GetInverseProjectionMatrix(), *pIn));
    return S_OK;
}

HRESULT XCamera::ProjectPoint(const XVector3f* pIn, XVector3f* pOut)
{
    if (!pIn || !pOut) return E_POINTER;
    XMatrix43f view, projection;
    XMatrix43f::FromMatrix4f(view, *GetViewMatrix());
    XMatrix43f::FromMatrix4f(projection, m_projection);
    const XVector3f c = TransformPoint(projection, TransformPoint(view, *pIn));
    *pOut = {c.x / c.z, c.y / c.z, c.z};
    return S_OK;
}
