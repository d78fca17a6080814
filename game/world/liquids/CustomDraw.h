// The entity base of the objects that issue their own GL ES drawing (water, lava, the small
// particle emitters). Each plants XCustomDraw nodes in a scene layer through an instance of the
// custom resource "CustomDraw"; when the draw pass reaches such a node, the GL state cache is
// brought in line with GL and the node's entity draws.
#pragma once
#include <cstdint>

#include "game/framework/BaseEntity.h"
#include "src/core/object/QimPtr.h"

class XActionBase;
class XContainer;
class XCustomDescriptor;
class XCustomDraw;
class XCustomInstance;
class XGroup;
struct IXGraphicalResourceManager;
struct IXResourceInstance;

QIM_DECLARE_GUID(CLSID_CustomDraw);

// Scene layers of the bundles' scene-name table that the custom drawing and the splashes use.
constexpr uint8_t kSceneBackgroundParticles = 2;
constexpr uint8_t kSceneBackgroundSnow = 3;
constexpr uint8_t kScenePellums = 8;
constexpr uint8_t kSceneForegroundParticles = 11;
constexpr uint8_t kScene3DFront = 14;

class CustomDraw : public BaseEntity {
    QIM_DECLARE_CLASS(CustomDraw)
public:
    CustomDraw();
    ~CustomDraw();

    void Init() override {}
    void Shutdown() override {}
    // The entity's drawing at the node's place in the layers, inside the draw pass.
    virtual void Draw(XActionBase* pAction, XCustomDraw* pNode);

    // A node in the scene layer, under a fresh "CustomDraw" instance that the caller keeps
    // (*ppInstance). Null, and no instance, when the resource cannot be made: the bundles do
    // not hold it, or its callbacks were not registered.
    XCustomDraw* CreateDrawNode(IXResourceInstance** ppInstance, uint8_t scene, uint32_t userId);
    // The node lets go of this entity.
    static void ReleaseDrawNode(XCustomDraw* pNode);

    // The callbacks of the custom resource "CustomDraw".
    static HRESULT CreateDescriptorGraph(XCustomDescriptor* pDescriptor);
    static HRESULT CreateInstanceGraph(XCustomInstance* pInstance);
    // The draw action's handler for XCustomDraw nodes.
    static HRESULT DrawHandler(XActionBase* pAction, XContainer* pNode);

    XGroup* GetGroup() const { return m_pGroup; }

private:
    QimPtr<XGroup> m_pGroup;
};

// "CustomDrawCreate" and "CustomDrawInstance".
HRESULT RegisterCustomDrawCallbacks(IXGraphicalResourceManager* pManager);

// The handler of the render manager's main draw action for nodes of the class: one entry
// however often it is registered, and none without a render manager or its draw action.
void RegisterMainDrawHandler(QimClass* pNodeClass, HRESULT (*pfnHandler)(XActionBase*, XContainer*));
// What a handler does before drawing by itself: the node drawn as an empty shape brings in the
// view matrix, and the GL state cache is brought in line with GL.
void BeginOwnDrawing(XActionBase* pAction, XContainer* pNode);
