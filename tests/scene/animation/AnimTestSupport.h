// Helpers of the animation tests: libraries built by hand, keys from plain floats, and the
// object-file fuzzer's seeds.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "src/core/object/QimClass.h"
#include "src/core/object/QimPtr.h"
#include "src/core/serial/XBinaryObjectOut.h"
#include "src/core/serial/XContainer.h"
#include "src/core/text/XMemoryStream.h"
#include "src/scene/animation/HalfFloat.h"
#include "src/scene/animation/XAnimClipLibrary.h"
#include "tests/support/ObjectFileBytes.h"

// time, value, in-tangent x and y, out-tangent x and y.
inline XAnimKey Key(float t, float v, float inX = 0, float inY = 0, float outX = 0, float outY = 0)
{
    return {FloatToHalf(t), FloatToHalf(v), FloatToHalf(inX), FloatToHalf(inY), FloatToHalf(outX), FloatToHalf(outY)};
}

inline uint16_t CurveFlags(uint16_t bits, uint32_t pre, uint32_t post)
{
    return static_cast<uint16_t>(bits | pre << kAnimCurvePreShift | post << kAnimCurvePostShift);
}

// The index of the field among all the fields of the object's class (the entries' FieldIndex).
inline uint8_t FieldIndex(XContainer* pObject, const char* pName)
{
    XContainerClass* c = pObject->GetContainerClass();
    for (uint32_t i = 0; i < c->GetAllFieldCount(); ++i)
        if (std::strcmp(c->GetField(i)->GetName(), pName) == 0) return static_cast<uint8_t>(i);
    ADD_FAILURE() << pName;
    return 0;
}

inline QimPtr<XAnimClipLibrary> NewLibrary()
{
    QimPtr<XAnimClipLibrary> library(QimNewObject<XAnimClipLibrary>());
    return library;
}

inline void SetEntry(IXAnimClipLibrary* pLibrary, uint32_t i, const char* pPath, uint8_t field, uint8_t component,
                     uint16_t flags = 0)
{
    XAnimEntry* e = pLibrary->GetEntry(i);
    e->NodePath = pPath;
    e->FieldIndex = field;
    e->Component = component;
    e->Flags = flags;
}

// The file the writer makes of the graph.
inline std::string WriteObjectFile(IXSerializable* pRoot)
{
    return ObjectFileBytes(pRoot);
}

// A seed of the object-file fuzzer's corpus.
inline std::string ReadFuzzSeed(const char* pName)
{
    const std::filesystem::path corpus =
        std::filesystem::path(__FILE__).parent_path() / "../../../fuzz/corpus/load_object_from_memory";
    std::ifstream in(corpus / pName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
