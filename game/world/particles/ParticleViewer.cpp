/*
 * Reads a list of effect file names and shows the current one as a text line beside a model that
 * gives the scale. The birth message runs Start, which reads the list, tries the text lines and
 * loads the model. Two things may have to wait, the font and the camera, so TimedUpdate retries
 * both on each call until they are there. SetLine stores the text apart from the line object,
 * which lets the two arrive in either order.
 */
#include "game/world/particles/ParticleViewer.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "game/framework/ParserMan.h"
#include "game/world/Camera.h"
#include "game/world/CameraMan.h"
#include "src/app/TaskManager.h"
#include "src/core/storage/XFile.h"
#include "src/qimhelp/ResourceShortcuts.h"

QIM_DEFINE_GUID(CLSID_ParticleViewer, 0x3723E6C4, 0x8F5C, 0x49E2, 0x8C, 0x49, 0xF7, 0xE1, 0x18, 0x1F, 0x12, 0x6C);

QIM_BEGIN_INTERFACE_MAP(ParticleViewer)
QIM_CHAIN_ENTRY(Service)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_SERVICE_CLASS(ParticleViewer, Service, &CLSID_ParticleViewer, nullptr)

namespace {

constexpr const char* kOverflowMessage = "Too many Particle Effect Files";
constexpr const char* kModelName = "frimbo";
constexpr int32_t kAlignLeft = 4;
constexpr uint8_t kOwnScene = 255;
const XMath::XVector3f kModelPosition = {250.0f, 200.0f, 0.0f};
constexpr float kCameraDistance = 300.0f;

}  // namespace

ParticleViewer::ParticleViewer() = default;
ParticleViewer::~ParticleViewer() = default;

HRESULT ParticleViewer::HandleMessage(Message* pMessage)
{
    // The base class takes the birth first; when it refuses, Start is skipped and no list, text or
    // model is loaded.
    if (pMessage->m_uId == kMsgTaskBirth) {
        if (QIM_FAILED(Service::HandleMessage(pMessage))) return E_FAIL;
        Start();
        return S_OK;
    }
    return Service::HandleMessage(pMessage);
}

void ParticleViewer::Start()
{
    m_nCurrentEffect = 0;
    m_eViewMode = 0;
    ReadEffectList(kListName);
    CreateTextLines();
    // The camera may not exist yet at birth, so placing it is left to TimedUpdate, which clears
    // this flag once done.
    m_bCameraPending = 1;

    m_pModel = static_cast<BaseMesh*>(CreateTaskObject(CLSID_BaseMesh));
    if (m_pModel) {
        m_pModel->Init();
        m_pModel->SetMesh(kModelName);
        m_pModel->LoadMesh(kOwnScene);
    }
    XMeshInstance* model = m_pModel ? m_pModel->GetInstance() : nullptr;
    if (!model) std::printf("ParticleViewer: no model %s\n", kModelName);
    // Without a parser manager the scale stays 1; otherwise the key has to be registered before
    // ParseFile runs, and the result is applied only after it.
    float scale = 1.0f;
    if (g_pParserMan) {
        g_pParserMan->AddFloatKey("Pellum Scale", &scale, 1);
        g_pParserMan->ParseFile(static_cast<uint32_t>(FindTuningFile("Pellum.txt")));
    }
    if (model) {
        model->SetPosition(&kModelPosition, 0);
        model->SetVisible(true);
        const XMath::XVector3f s = {scale, scale, scale};
        model->SetScale(&s, 0);
    }
    m_nAnimCount = model ? model->GetAnimCount() : 0;
}

// The font comes with the language bundle, which the start-up may not have loaded yet when the
// viewer is born: the lines are made once it is there.
void ParticleViewer::CreateTextLines()
{
    // The first slot stands for the whole column: once it is filled, later calls return here.
    // After a failed creation m_bNoText ends the retries, so the message is printed once and not
    // on each update.
    if (m_apTextLines[0] || m_bNoText || !QimHelp::FindResourceDescriptor("Font")) return;
    for (uint32_t i = 0; i < kTextLines; ++i) {
        QimPtr<IXResourceInstance> made;
        if (QIM_FAILED(QimHelp::CreateResourceInstance("Font", made.Receive(), kOwnScene)) || !made ||
            made->GetKind() != kResourceText) {
            std::printf("ParticleViewer: the font makes no text; the text lines are left out\n");
            m_bNoText = 1;
            break;
        }
        XTextInstance* line = static_cast<XTextInstance*>(made.get());
        m_apTextLines[i] = line;
        line->SetAlignment(kAlignLeft);
        // Shows what SetLine stored before the line existed, so no text set early is lost.
        line->SetTextUTF8(m_aLineText[i].c_str());
        const XMath::XVector3f at = {20.0f, 240.0f - 15.0f * float(i), 0.0f};
        line->SetPosition(&at, 0);
        line->SetVisible(true);
        line->SetColour({255, 255, 255, 255});
        const XMath::XVector3f scale = {10.0f, 10.0f, 10.0f};
        line->SetScale(&scale, 0);
    }
}

void ParticleViewer::ReadEffectList(const char* pFileName)
{
    XString path;
    path.Format("%s%s", kListFolder, pFileName);
    XFile file;
    XStreamStat stat{};
    std::vector<char> bytes;
    if (QIM_SUCCEEDED(file.Open(path.c_str(), kStorageRead)) && QIM_SUCCEEDED(file.Stat(&stat))) {
        bytes.resize(stat.uSize);
        uint32_t read = 0;
        // A failed or short read drops the bytes already received, so a partly read list counts as
        // an empty one.
        if (stat.uSize > 0 && (QIM_FAILED(file.Read(bytes.data(), stat.uSize, &read)) || read != stat.uSize)) bytes.clear();
    } else {
        std::printf("ParticleViewer: no effect list %s\n", path.c_str());
    }
    ParseEffectList(bytes.data(), bytes.size());
}

// Keeps its place as an offset to the next unread line. For "a.txt\r\n/b.txt" the first line ends
// at offset 5, start moves to 6 and past the line feed to 7; the second line begins with "/" and
// is dropped, leaving one file. Text with line feeds alone is a single line. Each call counts from
// zero again.
void ParticleViewer::ParseEffectList(const char* pBytes, size_t size)
{
    m_nEffectFiles = 0;
    size_t start = 0;
    while (start < size) {
        size_t end = start;
        while (end < size && pBytes[end] != '\r') ++end;
        const std::string_view line(pBytes + start, end - start);
        // Steps over the carriage return; for a last line without one, start becomes size + 1,
        // which ends the loop.
        start = end + 1;
        if (start < size && pBytes[start] == '\n') ++start;
        if (line.empty() || line[0] == '/' || line.find(".txt") == std::string_view::npos) continue;
        m_aEffectFiles[m_nEffectFiles++] = XString(line.data(), static_cast<int>(line.size()));
        // Tested after the store, so the last write goes to index 39, and the 40th file raises the
        // flag even when no other follows.
        if (m_nEffectFiles == kMaxEffectFiles) {
            m_bListOverflow = 1;
            m_Message = kOverflowMessage;
            return;
        }
    }
}

void ParticleViewer::SetLine(uint32_t i, const XString& text)
{
    m_aLineText[i] = text;
    if (m_apTextLines[i]) m_apTextLines[i]->SetTextUTF8(text.c_str());
}

uint32_t ParticleViewer::TimedUpdate(uint32_t now)
{
    CreateTextLines();
    if (m_pModel) m_pModel->Update(now);
    Camera* camera = g_pCameraMan ? g_pCameraMan->GetCamera() : nullptr;
    // Done once: clearing the flag leaves the camera free to be moved afterwards. The centre is
    // the model's own x and y, 250 and 200.
    if (m_bCameraPending && camera) {
        camera->m_vCentre = {kModelPosition.x, kModelPosition.y};
        camera->m_fDistance = kCameraDistance;
        camera->m_bSnap = 1;
        m_bCameraPending = 0;
    }
    if (m_eViewMode == 0) {
        XString text;
        // An empty list must not be indexed; the line then reads "Effect " with no name.
        text.Format("Effect %s", m_nEffectFiles ? m_aEffectFiles[m_nCurrentEffect].c_str() : "");
        SetLine(0, text);
    }
    return 20;
}

// False also covers a missing task manager and a refused AddTask, not just a failed creation.
bool StartParticleViewer()
{
    BaseTask* task = CreateTask(CLSID_ParticleViewer);
    if (!task || !g_pTaskManager) return false;
    QimPtr<BaseTask> hold = task;
    return g_pTaskManager->AddTask(task, kRootTaskHandle) != kInvalidTaskHandle;
}
