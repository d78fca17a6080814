// A celebrating, sulking or idling creature of the end-of-match screens: a "frimbo" model under
// a window of the screen with six clips. Once started it plays one clip after another, each
// once: its first clip while its repeats last, then a random one of the other five (which
// sets the repeats to 1), so that the first clip alternates with the others. The choice draws
// from the local generator: the screens' ticks never move the match logic's random numbers.
#pragma once
#include <cstdint>

#include "game/world/BaseMesh.h"

class BaseEntity;
struct IXResourceInstance;

class ResultsPellum {
public:
    static constexpr uint32_t kClips = 6;
    static constexpr float kScale = 6.0f;

    // A model of a screen's box: made as a child task of the owner, loaded in the scene layer,
    // placed, turned, scaled alike on every axis, shown and hung under the node. Null when no
    // mesh can be made; a mesh without its drawable when the model is missing.
    static QimPtr<BaseMesh> MakeModel(const char* pModel, BaseEntity* pOwner, IXResourceInstance* pNode, uint8_t scene,
                                      const XMath::XVector3f& position, const XMath::XVector3f& rotation, float scale);
    // Takes the model out of the owner's tasks.
    static void ReleaseModel(BaseEntity* pOwner, BaseMesh* pMesh);

    // The "frimbo" figure at the place; wearing the team slot's skin when the slot is not
    // negative. Clips all -1, no repeats, no delay.
    void Make(BaseEntity* pOwner, IXResourceInstance* pNode, uint8_t scene, const XMath::XVector3f& position,
              const XMath::XVector3f& rotation, int32_t skinSlot, float scale = kScale);
    // The clips by name (a name the model lacks gives -1, which plays nothing).
    void SetClips(const char* const (&names)[kClips]);
    // All six the clip index.
    void SetAllClips(int32_t clip);
    // The winning team's victory dance from the creature manager, when it has a clip for it.
    // True when it did.
    bool SetVictoryDance(uint32_t dance);
    // Whether the dance begins with a plain stance rather than the dance itself.
    static bool DanceStartsStill(uint32_t dance);

    // The tick at the clock: the start is taken on the first tick (delay ms later), the model
    // advances, and once started it plays the next clip when the last has ended.
    void Update(uint32_t now);
    // Lets go of the model and the owner's task.
    void Release(BaseEntity* pOwner);

    QimPtr<BaseMesh> pMesh;
    int32_t anClips[kClips] = {-1, -1, -1, -1, -1, -1};
    int32_t nRepeats = 0;
    uint32_t uDelay = 0;
    uint32_t uStartTime = 0;  // 0: not yet taken
    uint8_t bStarted = 0;
};
