// The three kinds of engine task. Their class objects place them in the task manager's pools:
// services (long-lived singletons), logic entities and entities.
#pragma once
#include "src/app/BaseTask.h"
#include "src/app/XTaskClasses.h"

QIM_DECLARE_GUID(CLSID_Service);
QIM_DECLARE_GUID(CLSID_LogicEntity);
QIM_DECLARE_GUID(CLSID_Entity);

class Service : public BaseTask {
    QIM_DECLARE_CLASS(Service)
public:
    uint32_t Update(uint32_t) override { return kTaskEveryFrame; }
};

class LogicEntity : public BaseTask {
    QIM_DECLARE_CLASS(LogicEntity)
};

class Entity : public BaseTask {
    QIM_DECLARE_CLASS(Entity)
};
