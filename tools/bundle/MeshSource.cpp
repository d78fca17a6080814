/*
 * Turns a hand-written JSON model into a mesh descriptor: a tree of named transform groups with
 * coloured quads, one shader for all of them, and a library of animation curves. The file entry
 * points read and parse the text, then hand it to a builder together with the folder that picture
 * names are relative to. The builder works in a fixed order, because quads need the picture's size
 * and tracks need the finished node names. Checking and building go hand in hand, and the first
 * problem stops the work with a reason that says where it lies. The descriptor is handed out only
 * when everything succeeded.
 */
#include "tools/bundle/MeshSource.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>
#include <vector>

#include "src/app/resources/mesh/XMeshDescriptor.h"
#include "src/core/object/Qimmo.h"
#include "src/scene/animation/HalfFloat.h"
#include "src/scene/animation/XAnimClipLibrary.h"
#include "src/scene/animation/XAnimData.h"
#include "src/scene/geometry/XGeoSet.h"
#include "src/scene/graph/XGraphSet.h"
#include "src/scene/nodes/XGroupCores.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/nodes/XTransform.h"
#include "src/scene/shading/XShader.h"
#include "src/scene/shading/XTextureMap.h"
#include "tools/FontCompiler.h"
#include "tools/bundle/SourceReader.h"
#include "tools/picture/Picture.h"

using nlohmann::json;

namespace {

// Bounds that keep a hand-written model small and its arrays addressable by the reader.
constexpr size_t kMaxNodes = 256;
// At six corners a quad, a node's shape holds at most 6144 vertices.
constexpr size_t kMaxQuadsPerNode = 1024;
constexpr size_t kMaxClips = 256;
constexpr size_t kMaxKeys = 1024;
// The largest finite half float: keys beyond it cannot be stored.
constexpr double kMaxHalf = 65504.0;

// A checked rectangle in the form the vertex arrays take. Both "rect" and "uv" use the same order
// of sides, so one corner index serves both.
struct Quad {
    float rect[4];  // left, bottom, right, top
    float z = 0.0f;
    float uv[4];    // texture coordinates: left, bottom, right, top
    XMath::XColor4ub colour = {255, 255, 255, 255};
};

// The keys of one animated component as (time, value) pairs. Times are already rounded to half
// floats and strictly rising; values are rounded only when the curve is made.
struct Track {
    uint32_t entry = 0;  // in the library's entries
    bool step = false;
    std::vector<std::pair<float, float>> keys;
};

// Within one clip no two tracks share an entry, which ReadClip enforces.
struct Clip {
    std::string name;
    float length;
    std::vector<Track> tracks;
};

// One axis of one transform field of one node, the smallest thing a curve can move. It is the key
// under which clips that move the same component find the same library entry.
struct AnimTarget {
    std::string node;
    uint8_t field;
    uint8_t component;
    bool operator<(const AnimTarget& o) const
    {
        // All three members take part in the order; leaving one out would make different
        // components share one entry in the map.
        return std::tie(node, field, component) < std::tie(o.node, o.field, o.component);
    }
};

// The index is looked up by name in the class's own field list, so it follows the class if its
// fields are reordered.
uint8_t TransformFieldIndex(const char* pName)
{
    auto* c = static_cast<XContainerClass*>(XTransform::GetClassObject());
    for (uint32_t i = 0; i < c->GetAllFieldCount(); ++i)
        if (std::strcmp(c->GetField(i)->GetName(), pName) == 0) return static_cast<uint8_t>(i);
    return 0;
}

bool ReadQuad(SourceReader& r, const json& v, const std::string& where, const Picture* pPicture, Quad* pQuad)
{
    if (!r.Object(v, where, {"Rect", "Z", "Uv", "Colour"})) return false;
    double rect[4], z = 0, colour[4] = {255, 255, 255, 255};
    if (!v.contains("Rect")) return r.Fail(where + " has no \"Rect\"");
    if (!r.Numbers(v["Rect"], where + ": \"Rect\"", 4, -1e6, 1e6, rect)) return false;
    // The comparisons are strict, so a rectangle with no width or height is refused, as is one
    // with its sides swapped.
    if (!(rect[0] < rect[2] && rect[1] < rect[3])) return r.Fail(where + ": \"Rect\" is not [left, bottom, right, top] of some size");
    if (v.contains("Z") && !r.Number(v["Z"], where + ": \"Z\"", -1e6, 1e6, &z)) return false;
    if (v.contains("Colour") && !r.Numbers(v["Colour"], where + ": \"Colour\"", 4, 0, 255, colour)) return false;
    for (int i = 0; i < 4; ++i) pQuad->rect[i] = static_cast<float>(rect[i]);
    pQuad->z = static_cast<float>(z);
    // The range was checked above, so only fractions are left to catch: 127.5 would otherwise be
    // cut to 127 by the cast.
    for (double c : colour)
        if (c != std::floor(c)) return r.Fail(where + ": \"Colour\" holds a value that is not a whole number");
    pQuad->colour = {static_cast<uint8_t>(colour[0]), static_cast<uint8_t>(colour[1]), static_cast<uint8_t>(colour[2]),
                     static_cast<uint8_t>(colour[3])};
    // Without a picture the size counts as 1 by 1, which keeps the divisions below valid and gives
    // the coordinates 0 to 1.
    const double w = pPicture ? pPicture->width : 1, h = pPicture ? pPicture->height : 1;
    double uv[4] = {0, 0, w, h};
    if (v.contains("Uv")) {
        if (!pPicture) return r.Fail(where + ": \"Uv\" without a \"Picture\"");
        if (!r.Numbers(v["Uv"], where + ": \"Uv\"", 4, 0, std::max(w, h), uv)) return false;
        // The check above allows up to the larger side for all four numbers, so right and bottom
        // are now held to their own side: in a 64 by 32 picture a bottom of 40 passes there and
        // fails here.
        if (uv[2] > w || uv[3] > h) return r.Fail(where + ": \"Uv\" reaches outside the picture");
    }
    // Picture rows count from the top, texture coordinates from the bottom.
    pQuad->uv[0] = static_cast<float>(uv[0] / w);
    // The picture's lower edge becomes the smaller coordinate: "Uv" [0, 0, 32, 16] in a 64 by 64
    // picture gives left 0, bottom 1 - 16/64 = 0.75, right 0.5 and top 1.
    pQuad->uv[1] = static_cast<float>(1.0 - uv[3] / h);
    pQuad->uv[2] = static_cast<float>(uv[2] / w);
    pQuad->uv[3] = static_cast<float>(1.0 - uv[1] / h);
    return true;
}

// One shape of the node's quads, two triangles each, sharing the model's shader.
XShape* NewQuadShape(const std::string& nodeName, const std::vector<Quad>& quads, XSimpleShader* pShader, bool textured)
{
    XShape* shape = QimNewContainer<XShape>();
    shape->SetName((nodeName + "Shape").c_str());
    XTriangleSet* triangles = QimNewContainer<XTriangleSet>();
    // Corners are not shared between triangles, so each quad takes six entries in every array. The
    // loop below writes through bare pointers and relies on all arrays having exactly this size.
    const uint32_t n = static_cast<uint32_t>(quads.size()) * 6;
    triangles->SetPrimitiveCount(static_cast<uint32_t>(quads.size()) * 2);
    XCoord3fSet* coords = QimNewContainer<XCoord3fSet>();
    XColor4ubSet* colours = QimNewContainer<XColor4ubSet>();
    XTexCoord2fSet* uvs = textured ? QimNewContainer<XTexCoord2fSet>() : nullptr;
    XMath::XCoord3f* p = coords->GetElements().MakeWritable(n);
    XMath::XColor4ub* c = colours->GetElements().MakeWritable(n);
    XMath::XCoord2f* t = uvs ? uvs->GetElements().MakeWritable(n) : nullptr;
    // Corners as (x index, y index) into [left, bottom, right, top], counter-clockwise.
    const int corners[6][2] = {{0, 1}, {2, 1}, {0, 3}, {2, 1}, {2, 3}, {0, 3}};
    // For a "rect" of [0, 0, 2, 1] the triangles are (0,0) (2,0) (0,1) and (2,0) (2,1) (0,1).
    for (const Quad& q : quads)
        for (const auto& corner : corners) {
            *p++ = {q.rect[corner[0]], q.rect[corner[1]], q.z};
            *c++ = q.colour;
            if (t) *t++ = {q.uv[corner[0]], q.uv[corner[1]]};
        }
    triangles->SetCoordSet(coords);
    triangles->SetColorSet(colours);
    if (uvs) triangles->SetTexCoordSet(uvs);
    shape->SetGeometry(triangles);
    shape->SetShader(pShader);
    return shape;
}

bool ReadVector(SourceReader& r, const json& node, const char* key, const std::string& where, XMath::XVector3f* pOut)
{
    // A missing key is no error and keeps the default the caller put in the output.
    if (!node.contains(key)) return true;
    double v[3];
    if (!r.Numbers(node[key], where + ": " + Quoted(key), 3, -1e6, 1e6, v)) return false;
    *pOut = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
    return true;
}

bool ReadTrack(SourceReader& r, const json& v, const std::string& where, float length, const std::map<std::string, XGroup*>& nodes,
               std::map<AnimTarget, uint32_t>* pTargets, Track* pTrack)
{
    if (!r.Object(v, where, {"Node", "Field", "Axis", "Keys", "Step"})) return false;
    std::string node;
    // A missing key is passed on as a JSON null, so absence and a wrong type go through the same
    // check.
    if (!r.Name(v.value("Node", json()), where + ": \"Node\"", &node)) return false;
    if (!nodes.count(node)) return r.Fail(where + ": no node " + Quoted(node));
    const json field = v.value("Field", json()), axis = v.value("Axis", json());
    const char* fields[] = {"Translate", "Rotate", "Scale"};
    const char* axes[] = {"x", "y", "z"};
    // Component 3 means that no axis was recognised yet. The field has no such spare value, since
    // 0 can be a real index, so "known" tracks it separately.
    AnimTarget target{node, 0, 3};
    bool known = false;
    for (const char* f : fields)
        if (field == f) target.field = TransformFieldIndex(f), known = true;
    for (uint8_t a = 0; a < 3; ++a)
        if (axis == axes[a]) target.component = a;
    if (!known) return r.Fail(where + ": \"Field\" is not \"Translate\", \"Rotate\" or \"Scale\"");
    if (target.component == 3) return r.Fail(where + ": \"Axis\" is not \"x\", \"y\" or \"z\"");
    // The type is tested first because reading a value of another type as a bool would throw.
    if (v.contains("Step") && !v["Step"].is_boolean()) return r.Fail(where + ": \"Step\" is not true or false");
    pTrack->step = v.value("Step", false);
    const json keys = v.value("Keys", json());
    if (!keys.is_array() || keys.empty() || keys.size() > kMaxKeys)
        return r.Fail(where + ": \"Keys\" is not a list of 1 to " + std::to_string(kMaxKeys) + " [time, value] pairs");
    for (size_t k = 0; k < keys.size(); ++k) {
        double key[2];
        const std::string at = where + ": key " + std::to_string(k);
        if (!r.Numbers(keys[k], at, 2, -kMaxHalf, kMaxHalf, key)) return false;
        // Times are compared as they will be stored. Half floats between 64 and 128 lie 1/16
        // apart, so keys at 100 and 100.02 both become 100, and the second is refused below.
        const float time = HalfToFloat(FloatToHalf(static_cast<float>(key[0])));
        if (key[0] < 0 || key[0] > length) return r.Fail(at + ": the time is outside the clip");
        if (!pTrack->keys.empty() && time <= pTrack->keys.back().first)
            return r.Fail(at + ": the time does not come after the key before (as a half float)");
        pTrack->keys.emplace_back(time, static_cast<float>(key[1]));
    }
    // A component met before keeps its index, and a new one gets the number of components so far:
    // the first is 0, the next 1. The map lasts over all clips, so the indices hold for the whole
    // library.
    auto [it, added] = pTargets->emplace(target, static_cast<uint32_t>(pTargets->size()));
    pTrack->entry = it->second;
    return true;
}

bool ReadClip(SourceReader& r, const json& v, const std::string& where, const std::map<std::string, XGroup*>& nodes,
              std::map<AnimTarget, uint32_t>* pTargets, Clip* pClip)
{
    if (!r.Object(v, where, {"Name", "Length", "Tracks"})) return false;
    if (!r.Name(v.value("Name", json()), where + ": \"Name\"", &pClip->name)) return false;
    double length = 0;
    // The upper bound is the largest half float, so every time inside the clip can be stored as
    // one.
    if (!r.Number(v.value("Length", json()), where + ": \"Length\"", 0.001, kMaxHalf, &length)) return false;
    pClip->length = static_cast<float>(length);
    const json* tracks = nullptr;
    // Nine is three fields times three axes, the most components a node can have moved.
    if (!r.List(v, "Tracks", where + ": ", kMaxNodes * 9, &tracks)) return false;
    std::map<uint32_t, size_t> seen;
    for (size_t t = 0; t < tracks->size(); ++t) {
        Track track;
        if (!ReadTrack(r, (*tracks)[t], where + ": track " + std::to_string(t), pClip->length, nodes, pTargets, &track)) return false;
        // Each entry has one curve per clip, so a second track on it would replace the first
        // without a word.
        if (!seen.emplace(track.entry, t).second) return r.Fail(where + ": track " + std::to_string(t) + " moves what an earlier track moves");
        pClip->tracks.push_back(std::move(track));
    }
    return true;
}

// Straight segments: each key's out-handle and the next key's in-handle span the segment, so
// the curve's cubic is the line between them; a step keeps the out-handles at zero.
XAnimCurve Curve(const Track& track)
{
    XAnimCurve curve;
    curve.Flags = kAnimCurveContributes;  // constant before and after the keys
    // At most 256 nodes with 9 components each make 2304 entries, which fits 16 bits.
    curve.EntryIndex = static_cast<uint16_t>(track.entry);
    const size_t n = track.keys.size();
    for (size_t k = 0; k < n; ++k) {
        const auto [time, value] = track.keys[k];
        XAnimKey key = {FloatToHalf(time), FloatToHalf(value), 0, 0, 0, 0};
        // Keys (0, 1) and (0.5, 3) give the first an out-handle of (0.5, 2) and the second an
        // in-handle of the same size. The first key's in-handle and the last key's out-handle stay
        // zero, as no segment lies there.
        if (!track.step && k + 1 < n) {
            key.OutX = FloatToHalf(track.keys[k + 1].first - time);
            key.OutY = FloatToHalf(track.keys[k + 1].second - value);
        }
        if (!track.step && k > 0) {
            key.InX = FloatToHalf(time - track.keys[k - 1].first);
            key.InY = FloatToHalf(value - track.keys[k - 1].second);
        }
        curve.Keys.push_back(key);
    }
    return curve;
}

QimPtr<IXGraphSet> NewGraphSet()
{
    QimPtr<IUnknown> made = QimCreateInstance(CLSID_XGraphSet);
    void* p = nullptr;
    QimPtr<IXGraphSet> set;
    // QueryInterface already counted a reference for this pointer, so Attach takes it over without
    // adding another. The result is null when either the creation or the query fails.
    if (made && made->QueryInterface(IID_IXGraphSet, &p) >= 0) set.Attach(static_cast<IXGraphSet*>(p));
    return set;
}

// The transform becomes the group's core, and the name goes on the group; that name is what
// animation entries later use as their node path.
XGroup* NewNode(const std::string& name, const XMath::XVector3f& translate, const XMath::XVector3f& rotate,
                const XMath::XVector3f& scale)
{
    XTransform* transform = QimNewContainer<XTransform>();
    transform->SetTranslate(translate);
    transform->SetRotate(rotate);
    transform->SetScale(scale);
    XGroup* group = QimNewContainer<XGroup>();
    group->SetName(name.c_str());
    group->SetCore(transform);
    return group;
}

}  // namespace

// On success the drawn picture stays with the caller, who needs its size for texture coordinates.
// A source without a "Picture" leaves it untouched and gets a shader without a texture.
bool BuildModelShader(const json& source, const std::string& name, const MeshSourceFolders& folders, Picture* pPicture,
                      QimPtr<XSimpleShader>* pShader, std::string* pError)
{
    std::string error;
    if (source.contains("Picture")) {
        const json& v = source["Picture"];
        PictureValues values;
        if (source.contains("PictureValues")) {
            // Values fill placeholders in a picture file, so they are refused beside a picture
            // written out in the source itself.
            if (!v.is_string()) {
                *pError = "\"PictureValues\" is not an object of strings for a picture file";
                return false;
            }
            if (!ReadPictureValues(source["PictureValues"], &values, pError)) return false;
        }
        bool drawn = false;
        if (v.is_string())
            drawn = DrawPictureFile(folders.folder + "/" + v.get<std::string>(), folders.fontFolder, pPicture, &error, values);
        else if (v.is_object())
            drawn = DrawPicture(v, folders.fontFolder, pPicture, &error, folders.folder);
        else
            error = "\"Picture\" is neither a picture source nor a file name";
        // A picture inside the source gets its key put before the reason; for the other cases the
        // reason goes on as it is.
        if (!drawn) {
            *pError = v.is_object() ? "\"Picture\": " + error : error;
            return false;
        }
    }
    QimPtr<XSimpleShader> shader = QimNewContainer<XSimpleShader>();
    shader->SetName(XString(name.c_str()));
    AddOverlayAttributes(shader->m_Attributes);
    if (source.contains("Picture")) {
        QimPtr<XOglTextureMap> map =
            ClampedTextureMap(name, kImageFormat_A8R8G8B8, pPicture->width, pPicture->height, pPicture->rgba.data());
        if (!map) {
            *pError = "out of memory";
            return false;
        }
        shader->SetFirstTextureStage(map.get());
    }
    *pShader = shader;
    return true;
}

bool BuildMeshDescriptor(const json& source, const std::string& name, const MeshSourceFolders& folders,
                         QimPtr<XMeshDescriptor>* pDescriptor, std::string* pError, MeshParts* pParts)
{
    pError->clear();
    SourceReader r(pError);
    if (!r.Object(source, "the mesh source", {"Picture", "Nodes", "Clips"})) return false;
    Picture picture;
    const bool textured = source.contains("Picture");
    QimPtr<XSimpleShader> shader;
    if (!BuildModelShader(source, name, folders, &picture, &shader, pError)) return false;

    // The root carries the model's name, which is why no node may use that name below.
    QimPtr<XGroup> root = NewNode(name, {0, 0, 0}, {0, 0, 0}, {1, 1, 1});
    // These are plain pointers to groups that the tree under the root holds, so they are good only
    // while the root lives.
    std::map<std::string, XGroup*> nodes;
    const json* list = nullptr;
    if (!r.List(source, "Nodes", "", kMaxNodes, &list)) return false;
    for (size_t i = 0; i < list->size(); ++i) {
        const json& v = (*list)[i];
        const std::string where = "node " + std::to_string(i);
        if (!r.Object(v, where, {"Name", "Parent", "Translate", "Rotate", "Scale", "Quads"})) return false;
        std::string nodeName, parentName;
        if (!r.Name(v.value("Name", json()), where + ": \"Name\"", &nodeName)) return false;
        if (nodes.count(nodeName) || nodeName == name) return r.Fail(where + ": " + Quoted(nodeName) + " names the model or an earlier node");
        XGroup* parent = root.get();
        if (v.contains("Parent")) {
            if (!r.Name(v["Parent"], where + ": \"Parent\"", &parentName)) return false;
            // Since a parent must already be in the map, the nodes form a tree: no cycle can be
            // written, and a node cannot be its own parent.
            if (!nodes.count(parentName)) return r.Fail(where + ": the parent " + Quoted(parentName) + " is not an earlier node");
            parent = nodes[parentName];
        }
        XMath::XVector3f translate = {0, 0, 0}, rotate = {0, 0, 0}, scale = {1, 1, 1};
        if (!ReadVector(r, v, "Translate", where, &translate) || !ReadVector(r, v, "Rotate", where, &rotate) ||
            !ReadVector(r, v, "Scale", where, &scale))
            return false;
        const json* quadList = nullptr;
        if (!r.List(v, "Quads", where + ": ", kMaxQuadsPerNode, &quadList)) return false;
        std::vector<Quad> quads(quadList->size());
        // Passing no picture for an untextured model is what makes ReadQuad refuse any "Uv".
        for (size_t q = 0; q < quads.size(); ++q)
            if (!ReadQuad(r, (*quadList)[q], where + ": quad " + std::to_string(q), textured ? &picture : nullptr, &quads[q])) return false;
        // The group is made only after all of the node's values were accepted, so a refused node
        // leaves no loose group behind.
        XGroup* node = NewNode(nodeName, translate, rotate, scale);
        // A node without quads gets no shape but stays in the tree, where it can serve as a pivot
        // that tracks move and children hang on.
        if (!quads.empty()) node->GetChildren().Append(NewQuadShape(nodeName, quads, shader.get(), textured));
        parent->GetChildren().Append(node);
        nodes[nodeName] = node;
    }

    // Filled while the clips are read, so its size is final only after the last clip; the library
    // is therefore built afterwards.
    std::map<AnimTarget, uint32_t> targets;
    std::vector<Clip> clips;
    if (!r.List(source, "Clips", "", kMaxClips, &list)) return false;
    for (size_t i = 0; i < list->size(); ++i) {
        Clip clip;
        if (!ReadClip(r, (*list)[i], "clip " + std::to_string(i), nodes, &targets, &clip)) return false;
        for (const Clip& other : clips)
            if (other.name == clip.name) return r.Fail("clip " + std::to_string(i) + ": " + Quoted(clip.name) + " is named twice");
        clips.push_back(std::move(clip));
    }

    QimPtr<IXGraphSet> set = NewGraphSet();
    if (!set) return r.Fail("out of memory");
    set->AddGraph(&GUID_GeometryGraph, root.get(), XString(name.c_str()));
    // A model without clips gets no library graph at all, not an empty one.
    if (!clips.empty()) {
        QimPtr<XAnimClipLibrary> library(QimNewObject<XAnimClipLibrary>());
        library->SetName(XString(name.c_str()));
        library->SetEntryCount(static_cast<uint32_t>(targets.size()));
        // The map runs in order of node, field and component, while the index was given in order
        // of first use, so entries must be addressed by the index and not by counting the loop.
        for (const auto& [target, index] : targets) {
            XAnimEntry* e = library->GetEntry(index);
            e->NodePath = XString(target.node.c_str());
            e->FieldIndex = target.field;
            e->Component = target.component;
            // Two clips on one component show their weighted mean, not their sum.
            e->Flags = kAnimEntryCore | kAnimEntryMeanBlend;
        }
        for (const Clip& clip : clips) {
            XAnimCurveArray* curves = nullptr;
            // Every clip gets a curve for every entry, including those it does not move. If one
            // clip moves entries 0 and 1 and another moves entry 2, both have three curves.
            library->AddClipWithCurves({XString(clip.name.c_str()), clip.length}, &curves, static_cast<uint32_t>(targets.size()));
            // Each curve is numbered first, so those without a track stay empty but still name
            // their entry; the tracks then replace theirs whole.
            for (uint32_t e = 0; e < curves->size(); ++e) (*curves)[e].EntryIndex = static_cast<uint16_t>(e);
            for (const Track& track : clip.tracks) (*curves)[track.entry] = Curve(track);
        }
        library->Cull();
        set->AddGraph(&GUID_AnimClipLibrary, library.get(), "Clips");
    }
    // The clips are sorted here for the caller only; the library keeps the source's order. The
    // lists are appended to, not cleared, and they are filled before the last step that can fail,
    // so they count only when the result is true.
    if (pParts) {
        for (const Clip& clip : clips) pParts->clips.emplace_back(clip.name, clip.length);
        std::sort(pParts->clips.begin(), pParts->clips.end());
        for (const auto& [nodeName, node] : nodes) pParts->nodes.push_back(nodeName);
    }
    QimPtr<XMeshDescriptor> mesh = QimNewObject<XMeshDescriptor>();
    mesh->SetResourceId(name.c_str());
    if (mesh->SetGraphSet(set) < 0) return r.Fail("the model has no root");
    *pDescriptor = mesh;
    return true;
}

bool BuildModelSourceFile(const std::string& path, const std::string& fontFolder, const ModelSourceBuild& build, std::string* pError)
{
    // Binary mode hands the parser the file's bytes without line-end translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *pError = path + ": cannot be opened";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // With exceptions turned off, bad text comes back as a discarded value, which is tested next.
    const json source = json::parse(text.str(), nullptr, false);
    if (source.is_discarded()) {
        *pError = path + ": not JSON";
        return false;
    }
    // The builder gets the source's own folder, so picture names are relative to the model file
    // and not to the working directory. Its reason is then put after the file's path.
    if (!build(source, {std::filesystem::path(path).parent_path().string(), fontFolder}, pError)) {
        *pError = path + ": " + *pError;
        return false;
    }
    return true;
}

bool BuildMeshDescriptorFile(const std::string& path, const std::string& name, const std::string& fontFolder,
                             QimPtr<XMeshDescriptor>* pDescriptor, std::string* pError, MeshParts* pParts)
{
    // The lambda captures by reference, which works because the builder is called before this
    // function returns.
    return BuildModelSourceFile(
        path, fontFolder,
        [&](const json& source, const MeshSourceFolders& folders, std::string* pReason) {
            return BuildMeshDescriptor(source, name, folders, pDescriptor, pReason, pParts);
        },
        pError);
}
