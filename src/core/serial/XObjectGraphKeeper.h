// An input hook that keeps every object a read makes; when it goes, the objects let go of each
// other first (as the reader makes a failed load's objects do), so that a graph whose objects
// hold each other is freed too once its user has let go of it. For programs that load graphs
// from outside files and must not keep what those files make (tools, fuzzers).
#pragma once
#include <vector>

#include "src/core/serial/IXObjectStream.h"

class XObjectGraphKeeper final : public IXObjectInputHook {
public:
    XObjectGraphKeeper() = default;
    ~XObjectGraphKeeper();
    XObjectGraphKeeper(const XObjectGraphKeeper&) = delete;
    XObjectGraphKeeper& operator=(const XObjectGraphKeeper&) = delete;

    HRESULT HandleObjectReadEvent(uint32_t, IXSerializable* pObject) override;
    HRESULT HandleReservedEvent(uint32_t, IXSerializable*) override { return S_OK; }
    HRESULT HandleUnknownFieldEvent(IXSerializable*, const char*) override { return S_OK; }
    HRESULT HandleMissingFieldEvent(IXSerializable*, const char*) override { return S_OK; }

private:
    std::vector<IXSerializable*> m_objects;  // counted
};
