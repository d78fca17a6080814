// The pool of front-end callbacks as the start-up sees it, until the front-end framework is
// built: the service the start-up creates by class id, holding nothing yet.
#pragma once
#include "src/app/TaskKinds.h"

QIM_DECLARE_GUID(CLSID_CallbackPool);

class CallbackPool : public Service {
    QIM_DECLARE_CLASS(CallbackPool)
public:
    uint32_t TimedUpdate(uint32_t) override { return kTaskStop; }
    uint32_t FrameUpdate(uint32_t) override { return kTaskStop; }
};
