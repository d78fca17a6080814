/*
 * Defines the self-nesting data class for the stream tests by listing its fields in a table, and
 * builds and walks chains of it. The Children entry names the class's own subtype, which is what
 * lets links nest to any depth.
 */
#include "tests/game/data/save/StreamTestLink.h"

#include "tests/game/data/GameDataTest.h"

QIM_DEFINE_GUID(CLSID_StreamTestLink, 0x5A1E0C11, 0x44E0, 0x4B6B, 0x9C, 0x11, 0x27, 0x0D, 0x6E, 0x51, 0x3A, 0x90);
constinit const XSubType g_SubType_StreamTestLink = {"StreamTestLink", nullptr, nullptr};

QIM_BEGIN_FIELDS(StreamTestLink)
QIM_FIELD(Int32, Value, m_nValue, 0)
QIM_FIELD(Uint64, Big, m_uBig, 0)
QIM_FIELD(Pointer, Tag, m_pTag)
QIM_FIELD(Vector3f, Position, m_Position)
QIM_ARRAY_FIELD_EX(Ctr, Children, m_Children, 0, &g_SubType_StreamTestLink, nullptr)
QIM_END_FIELDS()
QIM_IMPLEMENT_CONTAINER_CLASS(StreamTestLink, XContainer, &CLSID_StreamTestLink)

QimPtr<StreamTestLink> MakeLinkChain(uint32_t n)
{
    // Only the first link is returned, and n = 0 gives null. For n = 3 the values are 1, 2 and 3
    // from the outside in.
    QimPtr<StreamTestLink> first;
    StreamTestLink* last = nullptr;
    for (uint32_t i = 1; i <= n; ++i) {
        StreamTestLink* link = NewData<StreamTestLink>();
        link->SetValue(static_cast<int32_t>(i));
        if (last)
            last->m_Children.Append(link);
        else
            first = link;
        last = link;
    }
    return first;
}

StreamTestLink* NextLink(StreamTestLink* pLink)
{
    return pLink->m_Children.GetCount() ? pLink->m_Children[0] : nullptr;
}
