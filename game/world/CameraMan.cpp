/*
 * Passes input and the scene camera straight on to its one child camera; without a child both are
 * dropped. Init builds that child, and a later Init replaces it. SetSceneCamera reaches just the
 * camera present at the call, so it has to follow Init, and be repeated after a further one.
 */
#include "game/world/CameraMan.h"

#include "game/framework/TaskMan.h"

QIM_DEFINE_GUID(CLSID_CameraMan, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x61, 0x14);

QIM_BEGIN_INTERFACE_MAP(CameraMan)
QIM_CHAIN_ENTRY(BaseManager)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(CameraMan, BaseManager, &CLSID_CameraMan)

CameraMan* g_pCameraMan = nullptr;

CameraMan::CameraMan() { g_pCameraMan = this; }

CameraMan::~CameraMan()
{
    if (g_pCameraMan == this) g_pCameraMan = nullptr;
}

CameraMan* CameraMan::GetInstance() { return g_pCameraMan; }

void CameraMan::SetSceneCamera(IXCamera* pCamera)
{
    if (m_pCamera) m_pCamera->SetSceneCamera(pCamera);
}

uint32_t CameraMan::Update(uint32_t time)
{
    BaseManager::Update(time);
    return 20;
}

void CameraMan::HandleInput(uint32_t time, uint32_t playerId, uint32_t extra)
{
    if (m_pCamera) m_pCamera->HandleInput(time, playerId, extra);
}

void CameraMan::Init()
{
    QimPtr<Camera> camera = static_cast<Camera*>(CreateTaskObject(CLSID_Camera));
    // If creation fails, an earlier camera stays in use.
    if (!camera) return;
    // A second camera beside the first would frame, save and restore a view nobody sees.
    if (m_pCamera && g_pTaskMan) g_pTaskMan->RemoveTask(this, m_pCamera.get());
    m_pCamera = camera;
    // Initialised before AddTask, so the task manager is never handed an uninitialised camera.
    m_pCamera->Init();
    if (g_pTaskMan) g_pTaskMan->AddTask(this, m_pCamera.get());
}
