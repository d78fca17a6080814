// The container classes of the particle unit "XSPx", parents first: class, parent, class id.
// The class ids, class objects and the unit's queue are made from this one list.
#pragma once
#include "src/core/object/XUnit.h"

#define QIM_PARTICLE_CONTAINER_CLASSES(X)                                                                                 \
    X(XParticleEmitter, XGeometry, 0xAB187FB2, 0x8A29, 0x4967, 0xAD, 0xC6, 0x2A, 0x7D, 0xA1, 0x65, 0x5A, 0x48)            \
    X(XBasicEmitter, XParticleEmitter, 0x8A4F8E0A, 0x77C1, 0x4385, 0xB2, 0x9D, 0x97, 0xEC, 0xEB, 0xE7, 0xDC, 0x9D)        \
    X(XMissileTrailEmitter, XParticleEmitter, 0x1B52AA40, 0xCA14, 0x4827, 0xB1, 0x7C, 0x31, 0x95, 0xF7, 0x50, 0x75, 0x52) \
    X(XRainEmitter, XParticleEmitter, 0x90053BBC, 0x8E40, 0x452F, 0x98, 0xC7, 0x7A, 0x2A, 0x16, 0x54, 0x2A, 0x50)         \
    X(XSnowEmitter, XParticleEmitter, 0x11148CB6, 0x0C02, 0x46F8, 0x88, 0xEE, 0x75, 0x97, 0x27, 0x58, 0xA7, 0xB0)         \
    X(XRespawningParticleEmitter, XParticleEmitter, 0x0063F1F5, 0x5B60, 0x4D92, 0x9F, 0x91, 0xB9, 0x8F, 0x32, 0x52,       \
      0x11, 0x93)                                                                                                         \
    X(XMultipleAnimSetEmitter, XParticleEmitter, 0x98A17F96, 0xE83B, 0x4C15, 0xAA, 0x7F, 0x3E, 0x9B, 0x74, 0xDD, 0x14,    \
      0xE4)

#define QIM_PARTICLE_DECLARE_CLSID(Class, Parent, ...) QIM_DECLARE_GUID(CLSID_##Class);
QIM_PARTICLE_CONTAINER_CLASSES(QIM_PARTICLE_DECLARE_CLSID)
#undef QIM_PARTICLE_DECLARE_CLSID

extern XUnitInfo g_XSPxUnit;
