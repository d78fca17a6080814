// The fixture font that fontc makes at build time from support/fonts/TwoPageFont.txt: DejaVu
// Sans Bold in 16-pixel cells on 64-pixel pages. Page 0 holds ' ', '?' and 'A' to 'O' (glyph ids
// 0x0000 to 0x0010), page 1 'P' and U+2605 (0x0100, 0x0101); CharacterMap entry 0 is '?'.
// Header only: the tests that use it link the application module.
#pragma once
#include <fstream>
#include <iterator>
#include <string>

#include "src/app/resources/text/XTextDescriptor.h"
#include "src/core/object/QimPtr.h"
#include "src/core/serial/ObjectFileLoading.h"
#include "src/scene/graph/XGraphSet.h"

inline std::string ReadTestFontBytes()
{
    std::ifstream in(QIM_TEST_FONT, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The bundle's one descriptor, as read (not bound).
inline QimPtr<XTextDescriptor> LoadTestFontDescriptor()
{
    const std::string bytes = ReadTestFontBytes();
    QimPtr<IXSerializable> root;
    if (LoadObjectFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), root.Receive()) < 0 || !root) return {};
    void* p = nullptr;
    if (root->QueryInterface(IID_IXGraphSet, &p) < 0) return {};
    QimPtr<IXGraphSet> set;
    set.Attach(static_cast<IXGraphSet*>(p));
    QimPtr<IXSerializable> graph;
    GUID type;
    if (set->GetGraphCount() != 1 || set->GetGraph(0, &type, graph.Receive(), nullptr) < 0 || !graph ||
        graph->GetClass() != XTextDescriptor::GetClassObject())
        return {};
    return QimPtr<XTextDescriptor>(static_cast<XTextDescriptor*>(static_cast<IXBaseResourceDescriptor*>(graph.get())));
}
