// The engine application's interface: its storages, events, time and run state.
#pragma once
#include <cstddef>

#include "src/core/object/QimObject.h"
#include "src/core/storage/IXStorage.h"

QIM_DECLARE_GUID(IID_IXApplication);

// An event handed to the application; only its id is read.
struct XAppEvent {
    uint32_t uSource;
    uint32_t uTime;
    uint16_t uId;
    uint16_t uFlags;
    uint32_t uData;
};
static_assert(offsetof(XAppEvent, uId) == 8);

// Event ids with a meaning to the 3-D application.
constexpr uint16_t kAppEventQuit = 256;
constexpr uint16_t kAppEvent259 = 259;
constexpr uint16_t kAppEvent260 = 260;
constexpr uint16_t kAppEventClose = 512;
constexpr uint16_t kAppEventDisplay = 513;

struct IXApplication : IUnknown {
    // Mounts a folder of the previous default storage, or a ".zip" archive, in front of the
    // application's storages.
    virtual HRESULT MountArchive(const char* pPath) = 0;
    virtual HRESULT AddStorage(IXStorage* pStorage, bool atEnd) = 0;
    virtual uint32_t HandleEvent(const XAppEvent* pEvent) = 0;
    // The previous scale.
    virtual float SetTimeScale(float scale) = 0;
    virtual HRESULT SetTime(uint32_t time) = 0;
    virtual HRESULT Pause() = 0;
    virtual HRESULT Resume() = 0;
    virtual HRESULT Quit() = 0;
    virtual QimClass* GetClass() = 0;

protected:
    ~IXApplication() = default;
};
