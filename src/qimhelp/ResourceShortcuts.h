// Shortcuts to the graphical resource manager service; each answers E_FAIL (or null) when
// the service cannot be had.
#pragma once
#include "src/app/resources/IXGraphicalResourceManager.h"

namespace QimHelp {

// Scene 255 puts the instance in its descriptor's own bin.
HRESULT CreateResourceInstance(const char* pName, IXResourceInstance** ppInstance, uint8_t scene = 255,
                               uint32_t flags = 0);
IXBaseResourceDescriptor* FindResourceDescriptor(const char* pName);  // no reference added
// The manager itself; no reference added.
IXGraphicalResourceManager* GetResourceManager();
HRESULT LoadBundle(const char* pName);
HRESULT UnloadBundle(const char* pName);

}  // namespace QimHelp
