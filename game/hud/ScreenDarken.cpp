/*
 * Plays two clips of one mesh as a small state machine: Darken and Lighten choose the fade and
 * restart its progress at 0, and Update carries it on until it ends in kDark or kIdle. Load must
 * have succeeded first; before that the fades return at once and Update moves only its clock.
 * m_pMesh holds the mesh and m_pMeshInUse is a plain alias of it, so the two are set and cleared
 * together.
 */
#include "game/hud/ScreenDarken.h"

#include <algorithm>
#include <new>

#include "game/world/BaseMesh.h"
#include "src/app/resources/mesh/XMeshInstance.h"
#include "src/core/object/QimAlloc.h"
#include "src/core/object/QimDebug.h"

ScreenDarken* g_pScreenDarken = nullptr;

ScreenDarken& ScreenDarken::Get()
{
    if (!g_pScreenDarken) g_pScreenDarken = new (QimMalloc(sizeof(ScreenDarken))) ScreenDarken;
    return *g_pScreenDarken;
}

int32_t ScreenDarken::FindClip(const char* pName)
{
    uint32_t index = 0;
    if (m_pMeshInUse->FindAnimClip(pName, &index) >= 0) return static_cast<int32_t>(index);
    WriteDebugOutputF("ScreenDarken: the mesh has no clip \"%s\"\n", pName);
    return -1;
}

void ScreenDarken::SetClip(int32_t clip, float time, float weight)
{
    if (m_pMeshInUse && clip >= 0) m_pMeshInUse->SetAnimClipState(static_cast<uint32_t>(clip), time, weight);
}

void ScreenDarken::Load()
{
    if (m_bLoaded) return;
    m_pMesh = CreateMeshInstance("ScreenDarken", kScene);
    if (!m_pMesh) {
        WriteDebugOutput("ScreenDarken: no \"ScreenDarken\" mesh to load\n");
        return;
    }
    m_pMeshInUse = m_pMesh.get();
    const XMath::XVector3f position = {240.0f, 136.0f, 0.0f}, scale = {1.0f, 1.0f, 1.0f};
    m_pMeshInUse->SetPosition(&position, 0);
    m_pMeshInUse->SetScale(&scale, 0);
    m_pMeshInUse->SetVisible(false);
    m_nBaseClip = FindClip("Base");
    SetClip(m_nBaseClip, 1.0f, 1.0f);
    m_nFadeInClip = FindClip("FadeIn");
    SetClip(m_nFadeInClip, 0.0f, 0.0f);
    m_nFadeOutClip = FindClip("FadeOut");
    SetClip(m_nFadeOutClip, 0.0f, 0.0f);
    m_nState = kIdle;
    // Set only at the end, so a load that found no mesh is tried again on the next call.
    m_bLoaded = true;
}

void ScreenDarken::Unload()
{
    m_pMesh = nullptr;
    m_pMeshInUse = nullptr;
    m_bLoaded = false;
    m_nState = kNotLoaded;
    m_nBaseClip = m_nFadeInClip = m_nFadeOutClip = -1;
    m_fProgress = 0.0f;
    m_uTime = m_uPreviousTime = 0;
}

void ScreenDarken::Darken()
{
    if (!m_pMeshInUse) return;
    m_nState = kDarkening;
    m_pMeshInUse->SetVisible(true);
    m_fProgress = 0.0f;
    SetClip(m_nFadeOutClip, 0.0f, 1.0f);
}

void ScreenDarken::Lighten(bool immediately)
{
    if (!m_pMeshInUse) return;
    m_nState = kLightening;
    m_fProgress = 0.0f;
    SetClip(m_nFadeInClip, 0.0f, 1.0f);
    if (!immediately) return;
    // Lies past kLightenEnd, so the Update below clamps it to 0.9, hides the mesh and goes idle in
    // one step. That call also moves the clock on by 20 ms.
    m_fProgress = 1.0f;
    Update();
}

void ScreenDarken::Update()
{
    m_uPreviousTime = m_uTime;
    m_uTime += kStepMs;
    // 2.0 * 20 / 1000 is 0.04 a step: darkening takes about 25 steps, half a second, and
    // lightening 23.
    const float step = kFadeRate * static_cast<float>(m_uTime - m_uPreviousTime) / 1000.0f;
    if (m_nState == kDarkening) {
        m_fProgress = std::min(m_fProgress + step, 1.0f);
        SetClip(m_nFadeInClip, m_fProgress, 1.0f);
        // The exact comparison works because std::min returns the limit itself once the progress
        // passes it.
        if (m_fProgress == 1.0f) m_nState = kDark;
    } else if (m_nState == kLightening) {
        m_fProgress = std::min(m_fProgress + step, kLightenEnd);
        SetClip(m_nFadeOutClip, m_fProgress, 1.0f);
        if (m_fProgress == kLightenEnd) {
            m_nState = kIdle;
            if (m_pMeshInUse) m_pMeshInUse->SetVisible(false);
        }
    }
}
