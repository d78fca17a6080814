// The bytes of an object file of the root, as the engine's binary writer makes it: what the
// tests load their fixtures from. Empty when the writer refuses the graph.
#pragma once
#include <string>

#include "src/core/object/QimPtr.h"
#include "src/core/serial/XBinaryObjectOut.h"
#include "src/core/text/XMemoryStream.h"

inline std::string ObjectFileBytes(IXSerializable* pRoot)
{
    QimPtr<XMemoryStream> stream = XMemoryStream::Create();
    QimPtr<XBinaryObjectOut> writer = QimNewObject<XBinaryObjectOut>();
    writer->SetStream(stream);
    if (writer->WriteObject(pRoot, nullptr) < 0) return {};
    XStreamBuffer buffer = {};
    XStreamStat stat = {};
    stream->GetBuffer(&buffer);
    stream->Stat(&stat);
    return std::string(reinterpret_cast<const char*>(buffer.pBytes), stat.uSize);
}
