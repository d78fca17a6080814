// The base of the game's singleton managers (game flow, creatures, weapons, display ...).
#pragma once
#include "game/framework/TaskObject.h"

QIM_DECLARE_GUID(CLSID_BaseManager);

class BaseManager : public TaskObject {
    QIM_DECLARE_CLASS(BaseManager)
public:
    uint32_t Update(uint32_t) override { return 1; }
};
