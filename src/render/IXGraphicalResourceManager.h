// What the render manager asks of the graphical resource manager, the service that owns the
// scene layers: per layer a root node, a pre-bound flag and the bins; the range of layers a
// frame draws; the per-frame update of the resource instances. The render manager fetches it
// as the service of CLSID_XGraphicalResourceManager and works without it (no layers).
#pragma once
#include "QimObject.h"

struct IXCullSortAction;
class XContainer;

QIM_DECLARE_GUID(IID_IXGraphicalResourceManager);
QIM_DECLARE_GUID(CLSID_XGraphicalResourceManager);

struct IXGraphicalResourceManager : IUnknown {
    // Stores the action and configures its bins for the layers; 0 or a failure.
    virtual HRESULT SetCullSortAction(IXCullSortAction* pAction) = 0;
    // Advances the resource instances by the seconds since the last frame.
    virtual HRESULT Update(float seconds) = 0;
    virtual uint8_t GetFirstLayer() = 0;
    virtual uint8_t GetLastLayer() = 0;
    // The layer's root node or null, no reference added.
    virtual XContainer* GetLayerRoot(const uint8_t* pLayer) = 0;
    virtual uint32_t GetLayerPreBound(uint32_t layer) = 0;

protected:
    ~IXGraphicalResourceManager() = default;
};
