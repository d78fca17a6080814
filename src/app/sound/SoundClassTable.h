// The sound module's data classes, in the order the module queues them: class, parent, class
// id. Their class ids, class objects and queue entries are generated from this one list.
#pragma once
#include "src/core/serial/XContainer.h"

#define QIM_SOUND_CLASSES(X)                                                                                     \
    X(SoundBankContainer, XContainer, 0x5B0E3A01, 0x7C3D, 0x4F21, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x03, 0x07, 0x01) \
    X(SoundBankHeader, XContainer, 0x5B0E3A01, 0x7C3D, 0x4F21, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x03, 0x07, 0x02)    \
    X(SoundHeader, XContainer, 0x5B0E3A01, 0x7C3D, 0x4F21, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x03, 0x07, 0x03)        \
    X(SoundInstanceContainer, XContainer, 0x5B0E3A01, 0x7C3D, 0x4F21, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x03, 0x07, 0x04)

#define QIM_SOUND_DECLARE(Class, ...) QIM_DECLARE_GUID(CLSID_##Class);
QIM_SOUND_CLASSES(QIM_SOUND_DECLARE)
#undef QIM_SOUND_DECLARE
