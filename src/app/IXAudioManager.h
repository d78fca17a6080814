// The audio manager's interface as the engine application sees it: the application creates the
// manager by class id at start-up, initialises it once and updates it every frame. The manager
// itself is the game's (it owns the sound player and the playing sounds) and adds the sound and
// music operations its callers use.
#pragma once
#include "src/core/object/QimObject.h"

QIM_DECLARE_GUID(IID_IXAudioManager);
QIM_DECLARE_GUID(CLSID_XAudioMan);

struct IXAudioManager : IXTypedObject {
    // The three flags are the application's audio flags; the manager need not use them.
    virtual HRESULT Init(bool first, bool second, bool third) = 0;
    virtual HRESULT Update(uint32_t ms) = 0;

protected:
    ~IXAudioManager() = default;
};
