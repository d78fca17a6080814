// Markers that the scene-gathering action reports together with the matrix cores above them:
// a camera placed in the scene, and the proxy that finds the world matrix of the node it hangs
// under.
#pragma once
#include "src/scene/nodes/XNode.h"

// The lens: focal length in millimetres, aperture in inches, clip distances.
class XSceneCamera : public XNode {
    QIM_DECLARE_CONTAINER(XSceneCamera)
public:
    XSceneCamera() = default;

    float GetFocalLength() const { return m_fFocalLength; }
    void SetFocalLength(float length) { m_fFocalLength = length; }
    float GetNearClip() const { return m_fNearClip; }
    void SetNearClip(float distance) { m_fNearClip = distance; }
    float GetFarClip() const { return m_fFarClip; }
    void SetFarClip(float distance) { m_fFarClip = distance; }
    const XMath::XVector2f& GetAperture() const { return m_Aperture; }
    void SetAperture(const XMath::XVector2f& aperture) { m_Aperture = aperture; }

private:
    float m_fFocalLength = 0.0f;
    float m_fNearClip = 0.0f;
    float m_fFarClip = 0.0f;
    XMath::XVector2f m_Aperture = {0.0f, 0.0f};
};

class XProxy : public XNode {
    QIM_DECLARE_CONTAINER(XProxy)
public:
    XProxy() = default;
};
