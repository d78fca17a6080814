// A draw action for the tests: its handlers for attributes and texture stages log what the
// render-state manager hands them (class name and a name the test gave the object).
// RecordingLeafAction logs only attributes, images and texture generators, so that shaders
// and stages are walked by the default handlers.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "src/scene/actions/XAction.h"
#include "src/scene/actions/XActionClass.h"
#include "src/scene/shading/XStateManager.h"

QIM_DECLARE_GUID(CLSID_RecordingDrawAction);
QIM_DECLARE_GUID(CLSID_RecordingLeafAction);

class RecordingDrawAction : public QimActionImpl<IXAction> {
    QIM_DECLARE_CLASS(RecordingDrawAction)
public:
    RecordingDrawAction() = default;
};

class RecordingLeafAction : public QimActionImpl<IXAction> {
    QIM_DECLARE_CLASS(RecordingLeafAction)
public:
    RecordingLeafAction() = default;
};

// What the handlers saw, one entry per send: "<class> <name>", the name from Names() or "?".
std::vector<std::string>& SentLog();
std::map<const void*, std::string>& Names();

void QueueRecordingActions();
