/*
 * Turns two tables of model descriptions into scene graphs, writes them into one bundle in memory
 * and loads that into a graphical resource manager. Each table row goes through NewMesh, which
 * makes a graph set of geometry and, where the row asks for them, clips, and wraps it in a
 * descriptor; MeshBundleBytes gathers the descriptors and serialises them. The scene classes have
 * to be registered first, because graph sets and the manager are made by class id. The cull action
 * is held in a file-wide pointer and must outlive the manager, so ReleaseMeshBundleState comes
 * last.
 */
#include "tests/game/world/mesh/MeshBundle.h"

#include "tests/scene/animation/PaperClipFixture.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/app/resources/XNullDescriptor.h"
#include "src/app/resources/mesh/XMeshDescriptor.h"
#include "src/core/object/QimPtr.h"
#include "src/core/object/Qimmo.h"
#include "src/core/serial/XBinaryObjectOut.h"
#include "src/core/text/XMemoryStream.h"
#include "src/scene/SceneModule.h"
#include "src/scene/actions/XActionClass.h"
#include "src/scene/actions/XCullSortAction.h"
#include "src/scene/animation/HalfFloat.h"
#include "src/scene/animation/XAnimClipLibrary.h"
#include "src/scene/animation/XAnimData.h"
#include "src/scene/geometry/XGeoSet.h"
#include "src/scene/geometry/XVertexDataSet.h"
#include "src/scene/graph/XGraphSet.h"
#include "src/scene/nodes/XGroupCores.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/nodes/XTransform.h"
#include "src/scene/shading/XShader.h"
#include "src/scene/shading/XStateManager.h"
#include "tests/support/ObjectFileBytes.h"

namespace {

// One clip, during which the arm's x goes from "from" to "to" in "duration" seconds. Equal ends
// hold the arm still, as 7 and 7 do in "Breathe". A model with hands takes only the name.
struct Clip {
    const char* name;
    float duration, from, to;
};

// One row of the model table. The mark becomes the x of the model's root.
struct Model {
    const char* name;
    float mark;
    std::vector<Clip> clips;
    bool paper = false;
    bool square = false;  // a square to draw instead of the empty shape, in one colour per instance
    const char* anchor = nullptr;  // a node at kAnchorAt within the model
    // A cut-out model whose two nodes are the hands "Hand1" and "Hand2"; its clips are the
    // puppet's clip under each name.
    bool hands = false;
};

// The rows are filled by position, so a new field of Model belongs at the end: in "Pellum" the
// fourth value sets paper, in "Tile" the fifth sets square. Marks 25 to 27 are taken by kPages,
// and a repeated mark would make two models look the same to the tests.
const Model kModels[] = {
    {"Crate", 1, {{"Wave", 2, 0, 10}, {"Spin", 1, 0, 4}, {"Breathe", 1, 7, 7}}},
    {"Marker", 2, {{"Base", 1, 3, 3}, {"Pop", 0.5f, 0, 1}}},
    {"Rock", 3, {}},
    {"Jungle", 4, {{"Idle", 1, 1, 1}}},
    {"JungleLite", 5, {{"Idle", 1, 1, 1}}},
    {"Hawaii", 6, {{"Idle", 1, 1, 1}}},
    {"Cheese", 7, {{"Idle", 1, 1, 1}}},
    {"CheeseLite", 8, {{"Idle", 1, 1, 1}}},
    {"Pellum", 9, {}, true},
    {"Tile", 0, {{"Slide", 1, 0, 0.5f}}, false, true},
    {"Splash_Sport", 10, {{"Go", 0.5f, 0, 1}}},
    {"Splash_Medieval", 11, {{"Go", 0.5f, 0, 1}}},
    {"Sport", 12, {{"Idle", 1, 1, 1}, {"SD", 2, 0, 10}, {"SDLoop", 1, 20, 21}}, false, true, "LocVolcDarkSmoke"},
    {"Logo", 13, {{"Idle", 1, 0, 1}, {"Intro", 2.5f, 0, 1}}},
    {"MenuToBlack", 0, {{"Fade", 1, 0, 0}}, false, true},
    {"Star", 14, {}},
    {"PromoLogo", 15, {{"Spin", 1, 0, 1}}},
    {"CheeseHiFi", 16, {{"Idle", 1, 1, 1}}},
    {"frimbo", 17,
     {{"Walk", 1, 0, 1}, {"Jump", 0.5f, 0, 1}, {"JumpStart", 0.75f, 0, 1}, {"Turn", 0.5f, 0, 1}, {"TurnJetpack", 0.4f, 0, 1},
      {"Recover", 0.6f, 0, 1}, {"Win3", 1, 0, 1}, {"Breathe", 1, 0, 1}, {"WalkShallow", 1, 0, 1}}},
    {"Replay", 18, {{"Replay", 1, 0, 1}}},
    {"Jetpack", 19, {{"FireJetpack", 0.5f, 0, 1}, {"TurnJetpack", 0.4f, 0, 1}, {"Afterburn", 1, 0, 1}}, false, false, nullptr,
     true},
    {"PellumParachute", 20,
     {{"FireParachuteStart", 0.5f, 0, 1}, {"FireParachuteLoop", 1, 0, 1}, {"FireParachuteEnd", 0.5f, 0, 1}}},
    {"SurrenderHeld", 21,
     {{"Base", 1, 0, 1}, {"DrawSurrender", 0.5f, 0, 1}, {"HoldSurrender", 1, 0, 1}, {"FireSurrender", 0.5f, 0, 1}},
     false, false, nullptr, true},
    {"G1", 22, {{"GraveBob", 1, 0, 1}}},
    {"G2", 23, {{"GraveBob", 1, 0, 1}}},
    {"ScreenDarken", 24, {{"Base", 1, 1, 1}, {"FadeIn", 1, 0, 1}, {"FadeOut", 1, 0, 1}}},
    {"HudWindBar", 28,
     {{"Base", 1, 1, 1}, {"Fan", 1, 0, 1}, {"WindBarGlowAnim", 1, 0, 1}, {"Left1", 1, 0, 1}, {"Left2", 1, 0, 1},
      {"Left3", 1, 0, 1}, {"Left4", 1, 0, 1}, {"Right1", 1, 0, 1}, {"Right2", 1, 0, 1}, {"Right3", 1, 0, 1},
      {"Right4", 1, 0, 1}}},
};

// The weapon panel's phone pages: "Base" and, for each button number of the page, "Button%.2d"
// and "Unavailable%.2d" (page C without "Unavailable16").
struct Page {
    const char* name;
    float mark;
    std::vector<int> buttons;
};

// Every number gives two clips beside "Base", so pages A and B have 1 + 2 * 21 = 43 clips, and
// page C has 1 + 2 * 7 - 1 = 14.
const Page kPages[] = {
    {"WeaponButtonsA", 25, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}},
    {"WeaponButtonsB", 26, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}},
    {"WeaponButtonsC", 27, {1, 2, 8, 9, 10, 15, 16}},
};

// Relative to the model's root, whose x is the mark: in "Sport", with mark 12, the node ends up at
// x 12 + 10 = 22 in the instance.
constexpr XMath::XVector3f kAnchorAt = {10, 20, 30};

// The two-node puppet with its second node as the hat locator, turned by 45 degrees and
// scaled by 181/128 in the base pose, at (3, 5, 0); the clip's frame 1 turns it by a right
// angle (an exact 0 in its matrix).
QimPtr<XPaperClipLibrary> Puppet()
{
    QimPtr<XPaperClipLibrary> library = TwoNodeLibrary();
    library->GetPaperNodes()[1]->SetName("HatLocator");
    auto& frames = library->GetPaperClips()[0]->GetFrameData();
    // Only seven values from index 8 on are replaced; the other frame data stays as TwoNodeLibrary
    // made it. The values are in 128ths: 181 / 128 = 1.4140625 for the turn and scale, 384 / 128 =
    // 3 and 640 / 128 = 5 for the position.
    int16_t* locator = frames.MakeWritable(frames.GetCount()) + 8;
    for (int16_t v : {181, -181, 181, 181, 384, 640, 0}) *locator++ = v;
    return library;
}

QimPtr<XPaperClipLibrary> Hands(const Model& m)
{
    QimPtr<XPaperClipLibrary> library = TwoNodeLibrary();
    library->GetPaperNodes()[0]->SetName("Hand1");
    library->GetPaperNodes()[1]->SetName("Hand2");
    XMFArray<XPaperClip*>& clips = library->GetPaperClips();
    // Reads the first clip unchecked, so a model with hands needs at least one.
    clips[0]->SetName(m.clips[0].name);
    for (size_t i = 1; i < m.clips.size(); ++i) {
        // Each further clip comes from a library of its own, since a clip object has one name and
        // renaming a shared one would rename it everywhere.
        QimPtr<XPaperClipLibrary> other = TwoNodeLibrary();
        XPaperClip* clip = other->GetPaperClips()[0];
        clip->SetName(m.clips[i].name);
        clips.Append(clip);
    }
    library->SetNumPaperClips(static_cast<uint32_t>(m.clips.size()));
    return library;
}

// Half floats hold 11 significant bits: times such as 0.5 and 2.5 are exact, but 0.4 is not, so
// the last key of a 0.4 s clip lies slightly off the clip's duration.
XAnimKey Key(float t, float v) { return {FloatToHalf(t), FloatToHalf(v), 0, 0, 0, 0}; }

XGroup* NewGroup(const char* pName, XCore* pCore)
{
    XGroup* group = QimNewContainer<XGroup>();
    group->SetName(pName);
    group->SetCore(pCore);
    return group;
}

XTransform* Move(float x, float y = 0, float z = 0)
{
    XTransform* t = QimNewContainer<XTransform>();
    t->SetTranslate({x, y, z});
    return t;
}

QimPtr<IXGraphSet> NewSet()
{
    QimPtr<IUnknown> made = QimCreateInstance(CLSID_XGraphSet);
    void* p = nullptr;
    QimPtr<IXGraphSet> set;
    // QueryInterface returns a reference already counted for the caller. Attach takes it over as
    // it is; a plain assignment would count it twice and leak the set. The result is null when the
    // class cannot be made.
    if (made && made->QueryInterface(IID_IXGraphSet, &p) >= 0) set.Attach(static_cast<IXGraphSet*>(p));
    return set;
}

// Finds the index by name, so the clips do not depend on the order of the class's fields. An
// unknown name also gives 0, the index of the first field, so pass a name the class has.
uint8_t FieldIndex(XContainer* pObject, const char* pName)
{
    XContainerClass* c = pObject->GetContainerClass();
    for (uint32_t i = 0; i < c->GetAllFieldCount(); ++i)
        if (std::strcmp(c->GetField(i)->GetName(), pName) == 0) return static_cast<uint8_t>(i);
    return 0;
}

QimPtr<XMeshDescriptor> NewMesh(const Model& m)
{
    QimPtr<IXGraphSet> set = NewSet();
    XGroup* model = NewGroup("Model", Move(m.mark));
    // The clips move this inner group and never the root, so the root's x keeps showing the mark
    // while a clip plays.
    XGroup* arm = NewGroup("Arm", Move(0));
    XShape* shape = QimNewContainer<XShape>();
    shape->SetName("ArmShape");
    XTriangleSet* triangles = QimNewContainer<XTriangleSet>();
    if (m.square) {
        // Two triangles with six corners of their own, both counter-clockwise seen from +z.
        // Without the square the triangle set stays empty and the shape gets no shader.
        triangles->SetPrimitiveCount(2);
        XCoord3fSet* coords = QimNewContainer<XCoord3fSet>();
        XMath::XCoord3f* p = coords->GetElements().MakeWritable(6);
        const float q = 0.25f;
        for (const XMath::XCoord3f& c : {XMath::XCoord3f{-q, -q, 0}, {q, -q, 0}, {-q, q, 0}, {q, -q, 0}, {q, q, 0}, {-q, q, 0}})
            *p++ = c;
        triangles->SetCoordSet(coords);
        shape->SetShader(QimNewContainer<XSimpleShader>());
    }
    shape->SetGeometry(triangles);
    arm->GetChildren().Append(shape);
    model->GetChildren().Append(arm);
    // Hung on the root beside the arm, so the clips do not move it.
    if (m.anchor) model->GetChildren().Append(NewGroup(m.anchor, Move(kAnchorAt.x, kAnchorAt.y, kAnchorAt.z)));
    set->AddGraph(&GUID_GeometryGraph, model, "Model");
    // Clips of a model with hands go into its cut-out library further down instead.
    if (!m.clips.empty() && !m.hands) {
        QimPtr<XAnimClipLibrary> library(QimNewObject<XAnimClipLibrary>());
        library->SetEntryCount(1);
        XAnimEntry* e = library->GetEntry(0);
        e->NodePath = "Arm";
        // The index is looked up in the arm's transform, not in the group, and goes together with
        // kAnimEntryCore below; component 0 is x.
        e->FieldIndex = FieldIndex(arm->GetCore(), "Translate");
        e->Component = 0;
        e->Flags = kAnimEntryCore;
        for (const Clip& c : m.clips) {
            XAnimCurveArray* curves = nullptr;
            // One curve per clip, to match the library's single entry. "Spin" gets the keys (0, 0)
            // and (1, 4).
            library->AddClipWithCurves({c.name, c.duration}, &curves, 1);
            // Constant before and after the keys (infinity mode 0).
            (*curves)[0] = {kAnimCurveContributes, 0, {Key(0, c.from), Key(c.duration, c.to)}};
        }
        library->Cull();
        set->AddGraph(&GUID_AnimClipLibrary, library.get(), "Clips");
    }
    if (m.paper) set->AddGraph(&GUID_PaperClipLibrary, Puppet().get(), "Puppet");
    if (m.hands) set->AddGraph(&GUID_PaperClipLibrary, Hands(m).get(), "Puppet");
    QimPtr<XMeshDescriptor> d = QimNewObject<XMeshDescriptor>();
    d->SetResourceId(m.name);
    if (m.square) d->SetFlags(kMeshConstColour);
    d->SetGraphSet(set);
    return d;
}

}  // namespace

std::string MeshBundleBytes()
{
    QimPtr<IXGraphSet> bundle = NewSet();
    for (const Model& m : kModels) {
        QimPtr<XMeshDescriptor> d = NewMesh(m);
        bundle->AddGraph(&GUID_GeometryGraph, d.get(), m.name);
    }
    for (const Page& page : kPages) {
        std::vector<std::string> names = {"Base"};
        for (int n : page.buttons) {
            // The longest name, "Unavailable21", takes 13 characters and the terminator.
            char name[24];
            std::snprintf(name, sizeof name, "Button%.2d", n);
            names.push_back(name);
            std::snprintf(name, sizeof name, "Unavailable%.2d", n);
            if (std::strcmp(page.name, "WeaponButtonsC") != 0 || n != 16) names.push_back(name);
        }
        Model m{page.name, page.mark, {}};
        // Clip keeps only a pointer to the name, so this runs after the list is complete: growing
        // the vector could move the strings and leave earlier pointers dangling. The list also has
        // to live until NewMesh has copied the names into the graph.
        for (const std::string& name : names) m.clips.push_back({name.c_str(), 1, 0, 1});
        QimPtr<XMeshDescriptor> d = NewMesh(m);
        bundle->AddGraph(&GUID_GeometryGraph, d.get(), m.name);
    }
    for (const char* name : {"Flag", "Hat001", "NULL"}) {
        QimPtr<XNullDescriptor> d = QimNewObject<XNullDescriptor>();
        d->SetResourceId(name);
        bundle->AddGraph(&GUID_GeometryGraph, d.get(), name);
    }

    return ObjectFileBytes(bundle.get());
}

// A name in neither table gives 0, the same as "Tile" and "MenuToBlack", so 0 does not prove that
// a model is missing.
float ModelMark(const char* pName)
{
    for (const Model& m : kModels)
        if (std::strcmp(m.name, pName) == 0) return m.mark;
    for (const Page& page : kPages)
        if (std::strcmp(page.name, pName) == 0) return page.mark;
    return 0.0f;
}

void QueueMeshBundleClasses()
{
    QueueSceneModuleClasses();
    RegisterSceneUnit();
    QimClass::QueueRegistration(XMemoryStream::GetClassObject());
}

namespace {

// The manager does not count its cull action (the render manager owns it in the game), so the
// fixture keeps it until the manager has gone.
QimPtr<IXCullSortAction> s_cullSort;

}  // namespace

QimPtr<XGraphicalResourceManager> NewMeshResourceManager(uint32_t meshes, uint32_t bitmaps, uint32_t texts,
                                                         uint32_t spriteSets)
{
    QimPtr<IUnknown> made = QimCreateInstance(CLSID_XGraphicalResourceManager);
    // The cast steps through IXGraphicalResourceManager so that the IUnknown pointer is taken as
    // that interface's base before going down to the class.
    QimPtr<XGraphicalResourceManager> grm =
        static_cast<XGraphicalResourceManager*>(static_cast<IXGraphicalResourceManager*>(made.get()));
    // Pools are sized before the manager starts and loads. A count of 0 leaves that pool unset,
    // and the first failing call ends the chain.
    if (!grm || grm->SetPoolSize(kResourceMesh, meshes) != S_OK || grm->SetPoolSize(kResourceNull, 2) != S_OK ||
        (bitmaps && grm->SetPoolSize(kResourceBitmap, bitmaps) != S_OK) ||
        (texts && grm->SetPoolSize(kResourceText, texts) != S_OK) ||
        (spriteSets && grm->SetPoolSize(kResourceSpriteSet, spriteSets) != S_OK))
        return nullptr;
    QimPtr<IUnknown> cull = QimCreateInstance(CLSID_XCullSortAction);
    void* p = nullptr;
    if (!cull || cull->QueryInterface(IID_IXCullSortAction, &p) < 0) return nullptr;
    // Lets go of an earlier action before Attach takes the new one. A manager made by an earlier
    // call would lose its action here, so use one manager at a time.
    s_cullSort = nullptr;
    s_cullSort.Attach(static_cast<IXCullSortAction*>(p));
    const std::string bundle = MeshBundleBytes();
    // On failure the cull action stays held, so ReleaseMeshBundleState is still due.
    if (bundle.empty() || grm->Initialise(s_cullSort) != S_OK ||
        grm->LoadBundleEx("meshes", bundle.data(), static_cast<uint32_t>(bundle.size())) != S_OK)
        return nullptr;
    return grm;
}

// This state belongs to the process and outlasts the manager, so a test that made a manager has to
// clear it itself.
void ReleaseMeshBundleState()
{
    s_cullSort = nullptr;
    XActionClass::ReleaseClassTables();
    XStateManagerSingleton::Stop();
}
