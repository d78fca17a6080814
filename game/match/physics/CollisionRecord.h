// One collision box of a physical entity, as the collision manager keeps it (52 bytes, part of
// the snapshot wire format).
#pragma once
#include <cstdint>

// Collision type bits (the type of a record; the other bits of a flags word select them).
constexpr uint32_t kCollideLandscape = 0x1;
constexpr uint32_t kCollideCreature = 0x2;
constexpr uint32_t kCollideRound = 0x4;
constexpr uint32_t kCollideCrate = 0x8;
constexpr uint32_t kCollideBarrel = 0x10;
constexpr uint32_t kCollideGravestone = 0x20;
constexpr uint32_t kCollidePhantom = 0x40;
constexpr uint32_t kCollideMine = 0x80;
constexpr uint32_t kCollideDonkey = 0x100;
constexpr uint32_t kCollideSentryGun = 0x200;
constexpr uint32_t kCollideFlame = 0x2000;
constexpr uint32_t kCollideTotem = 0x4000;
constexpr uint32_t kCollideMagnet = 0x8000;

struct CollisionRecord {
    int32_t nOwner;  // index in the manager's entity table
    uint32_t uType;
    uint32_t uFlags;  // bit 0 the landscape, the other bits the types collided with
    float vCentre[3];
    float vOffset[3];  // centre minus owner position
    float fRadius;     // bounding sphere, from the half extents
    float fHalfWidth;
    float fHalfHeight;
    uint8_t uOwnerByte;
    uint8_t bEnabled;
    uint8_t bFrozen;  // while the owner is suspended
    uint8_t uReserved;
};
static_assert(sizeof(CollisionRecord) == 52);

// A state-block member between two guard words.
template <class T>
struct Guarded {
    uint32_t uGuard;
    T v;
    uint32_t uGuardEnd;
};
