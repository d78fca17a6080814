/*
 * Keeps descriptors findable by name in a trie whose nodes come from a fixed array and a stack of
 * free indices. Insert, Find and Remove turn the name into codes with Map, then walk from the
 * root, one code per level. A descriptor rests at the first empty leaf on its path and moves down
 * when another name needs that path. Bare pointers are stored and names are read back through
 * them, so an indexed descriptor must stay alive with its name unchanged.
 */
#include "src/app/resources/XNameIndex.h"

#include <cstring>

#include "src/app/resources/XBaseResourceDescriptor.h"

XNameIndex::XNameIndex() { Clear(); }

uint8_t XNameIndex::Code(uint8_t c)
{
    if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 'a');
    if (c >= 'A' && c <= 'Z') return static_cast<uint8_t>(c - 'A');
    if (c >= '0' && c <= '9') return static_cast<uint8_t>(26 + c - '0');
    if (c == ' ' || c == '.' || c == '_') return 36;
    if (c == 0) return kEnd;
    return 0xFF;
}

bool XNameIndex::Map(const char* pName, uint8_t* pCodes, uint32_t* pLength)
{
    uint32_t n = 0;
    for (; pName[n]; ++n) {
        // A 255-byte name passes and puts its end code in pCodes[255]; a longer one is refused, so
        // callers provide kMaxNameLength + 1 entries.
        if (n >= kMaxNameLength) return false;
        pCodes[n] = Code(static_cast<uint8_t>(pName[n]));
        if (pCodes[n] == 0xFF) return false;
    }
    pCodes[n] = kEnd;
    *pLength = n;
    return true;
}

void XNameIndex::Clear()
{
    for (uint16_t i = 0; i < kNodeCount; ++i) m_freeStack[i] = i;
    m_uFree = kNodeCount;
    m_uRoot = TakeNode();
}

uint16_t XNameIndex::TakeNode()
{
    const uint16_t n = m_freeStack[--m_uFree];
    Node& node = m_nodes[n];
    node.pDescriptor = nullptr;
    // Filling with 0xFF bytes makes each 16-bit slot 0xFFFF, which is kNone.
    std::memset(node.children, 0xFF, sizeof(node.children));
    node.uChildCount = 0;
    return n;
}

void XNameIndex::FreeSubtree(uint16_t node)
{
    for (uint16_t child : m_nodes[node].children)
        if (child != kNone) FreeSubtree(child);
    m_freeStack[m_uFree++] = node;
}

// The resident's name must be longer than depth, because the end code 38 lies past the 37 child
// slots. Insert calls this on leaves only, so no existing child link is overwritten.
void XNameIndex::PushDown(uint16_t node, uint32_t depth)
{
    Node& n = m_nodes[node];
    const uint8_t code = Code(static_cast<uint8_t>(n.pDescriptor->GetName()[depth]));
    const uint16_t child = TakeNode();
    m_nodes[child].pDescriptor = n.pDescriptor;
    n.children[code] = child;
    ++n.uChildCount;
    n.pDescriptor = nullptr;
}

// With "Tree" alone at the root, inserting "Trek" pushes Tree down through t, r and e, then parts
// them: Tree goes under e and Trek under k, five new nodes in all. The check beforehand asks for 2
// * (4 + 1) = 10.
HRESULT XNameIndex::Insert(IXBaseResourceDescriptor* pDescriptor)
{
    uint8_t codes[kMaxNameLength + 1];
    uint32_t length = 0;
    if (!Map(pDescriptor->GetName(), codes, &length)) return E_INVALIDARG;
    // Each level takes at most two nodes (a push-down and a new child), so this many free
    // nodes keep an insert from stopping half done.
    if (m_uFree < 2 * (length + 1)) return E_FAIL;
    uint16_t node = m_uRoot;
    uint32_t depth = 0;
    for (;;) {
        Node& n = m_nodes[node];
        if (n.uChildCount == 0 && !n.pDescriptor) {
            n.pDescriptor = pDescriptor;
            return S_OK;
        }
        const uint8_t code = codes[depth];
        if (code == kEnd) {
            if (!n.pDescriptor) {
                n.pDescriptor = pDescriptor;
                return S_OK;
            }
            if (std::strlen(n.pDescriptor->GetName()) == depth) return E_FAIL;
            PushDown(node, depth);
            m_nodes[node].pDescriptor = pDescriptor;
            return S_OK;
        }
        if (n.children[code] != kNone) {
            node = n.children[code];
            ++depth;
        } else if (!n.pDescriptor || std::strlen(n.pDescriptor->GetName()) <= depth) {
            const uint16_t child = TakeNode();
            m_nodes[node].children[code] = child;
            ++m_nodes[node].uChildCount;
            node = child;
            ++depth;
        } else {
            PushDown(node, depth);
        }
    }
}

IXBaseResourceDescriptor* XNameIndex::Find(const char* pName) const
{
    uint8_t codes[kMaxNameLength + 1];
    uint32_t length = 0;
    if (!pName || !Map(pName, codes, &length)) return nullptr;
    uint16_t node = m_uRoot;
    for (uint32_t depth = 0;; ++depth) {
        const Node& n = m_nodes[node];
        if (codes[depth] == kEnd) return n.pDescriptor;
        const uint16_t child = n.children[codes[depth]];
        // With "Tree" alone at the root, "tree" stops here at once and fails the comparison.
        if (child == kNone)
            return n.pDescriptor && std::strcmp(n.pDescriptor->GetName(), pName) == 0 ? n.pDescriptor : nullptr;
        node = child;
    }
}

HRESULT XNameIndex::Remove(const char* pName)
{
    uint8_t codes[kMaxNameLength + 1];
    uint32_t length = 0;
    if (!pName || !Map(pName, codes, &length)) return 1;
    uint16_t path[kMaxNameLength + 2];
    uint32_t depth = 0;
    path[0] = m_uRoot;
    // The walk also stops at a leaf, since a descriptor may sit above the end of its name; the
    // full comparison below then decides.
    while (m_nodes[path[depth]].uChildCount && codes[depth] != kEnd) {
        const uint16_t child = m_nodes[path[depth]].children[codes[depth]];
        if (child == kNone) return 1;
        path[++depth] = child;
    }
    Node& end = m_nodes[path[depth]];
    if (!end.pDescriptor || std::strcmp(end.pDescriptor->GetName(), pName) != 0) return 1;
    end.pDescriptor = nullptr;
    // Empty nodes on the way back up go back to the free stack.
    for (; depth > 0; --depth) {
        const Node& n = m_nodes[path[depth]];
        // The climb ends at the first node still in use; the root is kept even when empty.
        if (n.pDescriptor || n.uChildCount) break;
        Node& parent = m_nodes[path[depth - 1]];
        FreeSubtree(path[depth]);
        parent.children[codes[depth - 1]] = kNone;
        --parent.uChildCount;
    }
    return S_OK;
}
