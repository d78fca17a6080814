// A mesh that also wears a hat: the hat resource follows the cut-out model's node "HatLocator"
// (position, turn and size), placed anew every tick.
#pragma once
#include "game/world/BaseMesh.h"

QIM_DECLARE_GUID(CLSID_BasePellumMesh);

class BasePellumMesh : public BaseMesh {
    QIM_DECLARE_CLASS(BasePellumMesh)
public:
    static constexpr int32_t kNoHat = -1;
    // The hat's own depth scale: the engine takes no instance flattened to nothing.
    static constexpr float kHatDepthScale = 1.0f;

    uint32_t Update(uint32_t now) override;

    QimPtr<IXResourceInstance> m_pHat;  // null until made
    int32_t m_nHat = kNoHat;            // set by the creature that owns the mesh
    int32_t m_nHatLocator = -1;         // the node "HatLocator" of the model's cut-out animation

private:
    void PlaceHat();
};
