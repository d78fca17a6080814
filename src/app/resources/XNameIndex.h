// The name index of the graphical resource manager: a trie over a 38-code alphabet (letters of
// either case, digits, and blank, '.' and '_' as one code) in a fixed pool of nodes, so names
// that differ only in case or in those three characters lead to the same nodes. A descriptor
// sits as high as its name allows; a search that leaves the spelled-out paths accepts the
// descriptor it stops at only when the names are equal byte for byte.
#pragma once
#include <cstdint>

#include "src/core/object/QimTypes.h"

struct IXBaseResourceDescriptor;

class XNameIndex {
public:
    static constexpr uint16_t kNodeCount = 2500;
    static constexpr uint32_t kMaxNameLength = 255;
    static constexpr uint16_t kNone = 0xFFFF;

    XNameIndex();
    XNameIndex(const XNameIndex&) = delete;
    XNameIndex& operator=(const XNameIndex&) = delete;

    // 0; E_FAIL when the name is already there (folded alike); E_INVALIDARG for a character
    // outside the alphabet or a name past 255 bytes, or when the nodes left might
    // not hold it (E_FAIL). A refused insert leaves the index as it was.
    HRESULT Insert(IXBaseResourceDescriptor* pDescriptor);
    // The descriptor (no reference added) or null; E_INVALIDARG cases give null.
    IXBaseResourceDescriptor* Find(const char* pName) const;
    // 0 when the descriptor of that exact name went; 1 when there is none.
    HRESULT Remove(const char* pName);
    // Every node back on the free stack.
    void Clear();
    uint32_t GetFreeCount() const { return m_uFree; }

    // The code of a byte: 0-25 letters, 26-35 digits, 36 blank '.' '_', 38 the end, 0xFF none.
    static uint8_t Code(uint8_t c);

private:
    static constexpr uint8_t kEnd = 38;
    static constexpr uint8_t kChildSlots = 37;
    struct Node {
        IXBaseResourceDescriptor* pDescriptor;  // not counted
        uint16_t children[kChildSlots];
        uint8_t uChildCount;
    };
    // Codes of the name with the end code after them; false past 255 bytes or for a byte
    // outside the alphabet.
    static bool Map(const char* pName, uint8_t* pCodes, uint32_t* pLength);
    uint16_t TakeNode();
    void FreeSubtree(uint16_t node);
    // Moves the node's descriptor one level down, under the code of its name at the depth.
    void PushDown(uint16_t node, uint32_t depth);

    Node m_nodes[kNodeCount];
    uint16_t m_freeStack[kNodeCount];
    uint16_t m_uFree = 0;
    uint16_t m_uRoot = kNone;
};
