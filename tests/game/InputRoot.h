// The root of a test match tree: hands the tick's input on to its children, as the game's flow
// does. Its class is to be queued with the game's classes.
#pragma once
#include "game/framework/BaseEntity.h"

QIM_DECLARE_GUID(CLSID_InputRoot);

class InputRoot : public BaseEntity {
    QIM_DECLARE_CLASS(InputRoot)
public:
    void HandleInput(uint32_t time, uint32_t flags, uint32_t extra) override;
};
