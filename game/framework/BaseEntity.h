// The base of every entity of the game (creatures, rounds, crates, meshes, effects, screens).
#pragma once
#include "game/framework/TaskObject.h"

QIM_DECLARE_GUID(CLSID_BaseEntity);

class BaseEntity : public TaskObject {
    QIM_DECLARE_CLASS(BaseEntity)
public:
    uint32_t Update(uint32_t) override { return 1; }
};
