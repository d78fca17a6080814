// One team skin of the game-setup store: the shader the creature meshes of a team share and the
// texture map whose image is the skin's pixel buffer, repainted whenever the team's look changes.
#pragma once
#include "src/core/object/QimPtr.h"
#include "src/scene/shading/XShader.h"
#include "src/scene/shading/XTextureMap.h"

struct TeamSkinSlot {
    QimPtr<XSimpleShader> pShader;
    QimPtr<XOglTextureMap> pTextureMap;
};
