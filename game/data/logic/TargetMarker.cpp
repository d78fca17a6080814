/*
 * Drives a marker's mesh instance while keeping a copy of what it was told. The setters store the
 * value first and pass it on if there is an instance, so they work before Load and without a
 * model.
 */
#include "game/data/logic/TargetMarker.h"

#include "game/world/BaseMesh.h"
#include "src/app/resources/mesh/XMeshInstance.h"

TargetMarker::~TargetMarker() { Release(); }

void TargetMarker::Load()
{
    if (bLoaded) return;
    // Set before the model is made, so a failed creation is not tried again until Release.
    bLoaded = true;
    pInstance = CreateMeshInstance(pName, 255);
    if (!pInstance) return;
    // Scale, colour and visibility set before loading are replayed onto the new instance; position
    // and clip are not.
    SetScale(vScale[0], vScale[1], vScale[2]);
    SetColour(vColour[0], vColour[1], vColour[2], vColour[3]);
    Show(bShown);
}

void TargetMarker::Release()
{
    pInstance = nullptr;
    bLoaded = bShown = false;
    for (float& v : vScreen) v = 0.0f;
    for (float& v : vScale) v = 1.0f;
    for (float& v : vColour) v = 1.0f;
    pClip = nullptr;
    fClipSpeed = 0.0f;
    bLoop = false;
    nClipsPlayed = 0;
}

void TargetMarker::Show(bool shown)
{
    bShown = shown;
    if (pInstance) pInstance->SetVisible(shown);
}

void TargetMarker::Place(const float* pScreen)
{
    for (int i = 0; i < 3; ++i) vScreen[i] = pScreen[i];
    const XMath::XVector3f at = {vScreen[0], vScreen[1], vScreen[2]};
    if (pInstance) pInstance->SetPosition(&at, 0);
}

void TargetMarker::SetScale(float x, float y, float z)
{
    vScale[0] = x, vScale[1] = y, vScale[2] = z;
    const XMath::XVector3f scale = {x, y, z};
    if (pInstance) pInstance->SetScale(&scale, 0);
}

void TargetMarker::SetColour(float r, float g, float b, float a)
{
    vColour[0] = r, vColour[1] = g, vColour[2] = b, vColour[3] = a;
    if (pInstance) pInstance->SetColour(r, g, b, a);
}

void TargetMarker::PlayClip(const char* pClipName, float speed, bool loop)
{
    pClip = pClipName;
    fClipSpeed = speed;
    bLoop = loop;
    ++nClipsPlayed;
    // The instance plays at 1 / duration clip seconds a second.
    int32_t id = kMeshNoAnim;
    // The call takes a duration, so speed 2 passes 0.5. The test for a positive speed also
    // prevents a division by zero.
    if (pInstance && speed > 0.0f) pInstance->PlayAnimByName(pClipName, loop ? kMeshPlayLoop : 0, 1.0f / speed, &id);
}
