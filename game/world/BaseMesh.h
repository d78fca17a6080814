// An animated model as the water manager's splashes see it, until the meshes are built: the
// mesh name it was given, whether an instance is loaded, where it was put and the clip playing.
// A clip plays until FinishClip says it has ended.
#pragma once
#include <cstdint>
#include <string>

#include "XMathVectors.h"

class BaseMesh {
public:
    void SetMesh(const char* pName) { m_Mesh = pName; }
    const std::string& GetMesh() const { return m_Mesh; }
    void LoadMesh(uint8_t scene)
    {
        m_bLoaded = true;
        m_uScene = scene;
        ++m_nLoads;
    }
    void ReleaseInstance()
    {
        m_bLoaded = false;
        m_nClip = -1;
    }
    bool HasInstance() const { return m_bLoaded; }
    void SetPosition(const XMath::XVector3f& v) { m_vPosition = v; }
    void SetScale(float scale) { m_fScale = scale; }
    // Every mesh has the one clip "Go", index 0.
    int32_t FindAnim(const char* pName) const { return m_Mesh.empty() || std::string(pName) != "Go" ? -1 : 0; }
    void PlayAnim(int32_t clip, bool, float, float) { m_nClip = clip; }
    // -1 once the clip has ended.
    int32_t GetCurrentClip() const { return m_nClip; }
    void FinishClip() { m_nClip = -1; }

    std::string m_Mesh;
    bool m_bLoaded = false;
    uint8_t m_uScene = 0;
    int32_t m_nLoads = 0;
    int32_t m_nClip = -1;
    XMath::XVector3f m_vPosition = {0, 0, 0};
    float m_fScale = 1.0f;
};
