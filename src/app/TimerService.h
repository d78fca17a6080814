// The timer service records the task time of its last update for everyone to read.
#pragma once
#include "src/app/TaskKinds.h"

QIM_DECLARE_GUID(CLSID_TimerService);

class TimerService : public Service {
    QIM_DECLARE_CLASS(TimerService)
public:
    TimerService();

    uint32_t Update(uint32_t time) override;
    uint32_t TimedUpdate(uint32_t time) override;
    uint32_t FrameUpdate(uint32_t) override { return kTaskStop; }
    uint32_t GetUpdateFlags() override { return kTaskTimed | kTaskPerFrame; }

    // The time of the last timed update; 0 before the first.
    static uint32_t GetTime();

    static constexpr uint32_t kPeriod = 10;
};
