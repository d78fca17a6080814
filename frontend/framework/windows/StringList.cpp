/*
 * Stores copied strings and their ids at matching indexes in two arrays that grow together. Add
 * finishes each allocation before it changes what depends on it, so a failure leaves the stored
 * entries intact, and the destructor frees the copies before the array that points to them.
 */
#include "frontend/framework/windows/StringList.h"

#include <algorithm>
#include <cstring>

#include "src/core/object/QimAlloc.h"

StringList::~StringList()
{
    for (uint32_t i = 0; i < m_uCount; ++i) QimFree(m_ppStrings[i]);
    QimFree(m_pIds);
    QimFree(m_ppStrings);
}

bool StringList::Add(const char* pText, int32_t id)
{
    if (!pText) pText = "";
    // The capacity runs 0, 1, 2, 3, 4, 6, 9; the added one matters below 2, where half rounds down
    // to nothing.
    if (m_uCount == m_uCapacity) {
        // Both arrays grow together, by half their size, at least by one entry.
        const uint32_t capacity = std::max(m_uCapacity + 1, m_uCapacity + m_uCapacity / 2);
        auto* strings = static_cast<char**>(QimNew(static_cast<int32_t>(capacity * sizeof(char*))));
        auto* ids = static_cast<int32_t*>(QimNew(static_cast<int32_t>(capacity * sizeof(int32_t))));
        // One of the two may have succeeded, so both are freed; the old arrays are still in use.
        if (!strings || !ids) {
            QimFree(strings);
            QimFree(ids);
            return false;
        }
        if (m_uCount) {
            std::memcpy(strings, m_ppStrings, m_uCount * sizeof(char*));
            std::memcpy(ids, m_pIds, m_uCount * sizeof(int32_t));
        }
        // Only the arrays are replaced; the string copies move over by pointer. A pointer taken
        // earlier from GetStrings is stale after this.
        QimFree(m_ppStrings);
        QimFree(m_pIds);
        m_ppStrings = strings;
        m_pIds = ids;
        m_uCapacity = capacity;
    }
    const size_t length = std::strlen(pText) + 1;
    auto* copy = static_cast<char*>(QimNew(static_cast<int32_t>(length)));
    // The arrays may have grown by now, which only leaves spare room.
    if (!copy) return false;
    std::memcpy(copy, pText, length);
    m_ppStrings[m_uCount] = copy;
    m_pIds[m_uCount] = id;
    // Counted last, so that the destructor never meets an entry without its copy.
    ++m_uCount;
    return true;
}
