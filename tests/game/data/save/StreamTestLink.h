// A data class that holds objects of its own class, for the depth and cycle cases of the
// container stream, with kinds the profile classes lack: a vector and an unstreamable pointer.
#pragma once
#include "game/data/GameDataClassTable.h"
#include "src/core/math/XMathVectors.h"
#include "src/core/object/QimPtr.h"

QIM_DECLARE_GUID(CLSID_StreamTestLink);
extern const XSubType g_SubType_StreamTestLink;

class StreamTestLink : public XContainer {
    QIM_DECLARE_CONTAINER(StreamTestLink)
public:
    StreamTestLink() = default;
    QIM_DATA_VALUE(int32_t, Value, m_nValue)
    QIM_DATA_VALUE(uint64_t, Big, m_uBig)
    QIM_DATA_VALUE(void*, Tag, m_pTag)
    const XMath::XVector3f* GetPosition() const { return &m_Position; }
    void SetPosition(const XMath::XVector3f* p) { m_Position = *p; }

    int32_t m_nValue = 0;
    uint64_t m_uBig = 0;
    void* m_pTag = nullptr;
    XMath::XVector3f m_Position{};
    XMFArray<StreamTestLink*> m_Children;
};

// Links 1 to n, each the only child of the one before.
QimPtr<StreamTestLink> MakeLinkChain(uint32_t n);
// The next link of a chain, or null.
StreamTestLink* NextLink(StreamTestLink* pLink);
