// The class ids of the scene unit's container classes (CLSID_ and the class name), and the
// unit "XS" itself.
#pragma once
#include "src/core/object/XUnit.h"
#include "src/scene/SceneClassTable.h"

#define QIM_SCENE_DECLARE_CLSID(Class, Parent, ...) QIM_DECLARE_GUID(CLSID_##Class);
QIM_SCENE_CONTAINER_CLASSES(QIM_SCENE_DECLARE_CLSID)
#undef QIM_SCENE_DECLARE_CLSID

extern XUnitInfo g_XSUnit;
