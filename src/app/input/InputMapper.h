// An entity that listens to the input service from its birth on and consumes its button
// messages.
#pragma once
#include "src/app/TaskKinds.h"

QIM_DECLARE_GUID(CLSID_InputMapper);

class InputMapper : public Entity {
    QIM_DECLARE_CLASS(InputMapper)
public:
    ~InputMapper();
    HRESULT HandleMessage(Message* pMessage) override;

private:
    TaskListener m_node;
};
