// Reading one whole object graph from a binary object file, by path or from a block of memory.
#pragma once
#include "src/core/serial/IXSerializable.h"

struct IXObjectInputStream;

// A new binary object reader (count 0), or null.
IXObjectInputStream* CreateBinaryObjectIn();
// Opens the path through the default storage and reads its graph; with the engine setting
// "QIM.FileBuffering" absent or non-zero through a buffered stream, with 0 straight from the
// file. The file layer's failure comes back before anything is created. *ppObject receives
// the root (counted), or null after any failure.
HRESULT LoadObjectFromFile(const char* pPath, IXSerializable** ppObject);
// As LoadObjectFromFile with the buffering given instead of read from the settings.
HRESULT LoadObjectFromFileBuffered(const char* pPath, uint32_t buffering, IXSerializable** ppObject);
// Reads the graph from a copy of the block: the caller may free it as soon as this returns.
HRESULT LoadObjectFromMemory(const void* pData, uint32_t length, IXSerializable** ppObject);
