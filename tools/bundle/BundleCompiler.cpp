/*
 * Compiles a JSON manifest into bundle files, first in memory and then on disk. CompileBundles
 * checks the name lists, loads the optional rules files and makes every descriptor, checking each
 * against names, indices and rules before adding it to its bundle. A descriptor with a source file
 * is made twice: a prototype built from the source supplies values, and a fresh object reads them
 * together with the manifest entry. Lists holds the names that indices refer to, and CutOuts
 * gathers what the sources built across all bundles. The first fault ends the run with one message
 * and no files.
 */
#include "tools/bundle/BundleCompiler.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>

#include "src/app/resources/XBaseResourceDescriptor.h"
#include "src/app/resources/XBitmapDescriptor.h"
#include "src/app/resources/XBundleStringTables.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/app/resources/XNameIndex.h"
#include "src/app/resources/XSpriteSetDescriptor.h"
#include "src/app/resources/mesh/XMeshDescriptor.h"
#include "src/app/resources/text/XTextDescriptor.h"
#include "src/core/object/Qimmo.h"
#include "src/scene/geometry/XSpriteSet.h"
#include "src/scene/graph/XGraphSet.h"
#include "src/scene/shading/XTextureMap.h"
#include "tools/FontCompiler.h"
#include "tools/ObjectFileTool.h"
#include "tools/bundle/ClipLengthTable.h"
#include "tools/bundle/CutOutSource.h"
#include "tools/bundle/ManifestValuesIn.h"
#include "tools/bundle/MeshSource.h"
#include "tools/bundle/ModelRules.h"
#include "tools/bundle/PrototypeValues.h"
#include "tools/picture/Picture.h"

using nlohmann::json;

namespace {

const char kUsage[] =
    "usage: bdlc [--fonts FOLDER] MANIFEST OUT-FOLDER\n"
    "  writes BundleStrings.qim and every bundle MANIFEST lists into OUT-FOLDER; the fonts that\n"
    "  pictures and font sources name are files of FOLDER\n";
const char kStringsFile[] = "BundleStrings.qim";

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Empty when the name can stand in the manager's tables; else why not.
std::string NameFault(const std::string& name)
{
    if (name.empty()) return "an empty name";
    // Only the first 16 characters are quoted, to keep the message readable.
    if (name.size() > XNameIndex::kMaxNameLength) return Quoted(name.substr(0, 16) + "...") + " is longer than 255 bytes";
    // The zero byte is tested apart because names are passed on as C strings, which it would cut
    // short. The cast keeps bytes above 127 from turning into negative numbers.
    for (char c : name)
        if (c == 0 || XNameIndex::Code(static_cast<uint8_t>(c)) > 36)
            return Quoted(name) + " has a character other than letters, digits, blank, '.' and '_'";
    return {};
}

// The name as the name index sees it: one code per character.
std::string Folded(const std::string& name)
{
    std::string codes;
    // The result is a key for comparing, not a text to show: CompileBundles refuses two names in
    // one bundle whose codes are equal.
    for (char c : name) codes.push_back(static_cast<char>(XNameIndex::Code(static_cast<uint8_t>(c))));
    return codes;
}

// The order of scenes, callbacks and custom matters, as descriptors refer to their entries by
// position. The bundle names do not come from a list of the manifest but from its file names,
// without ".bdl".
struct Lists {
    std::vector<std::string> scenes, callbacks, custom, bundles;
};

// A cut-out model the manifest built: its rig's file and what the clip-length table checks.
struct BuiltCutOut {
    // Path of the source file, used to begin messages. For a flat model it is the path of the mesh
    // source.
    std::string rig;
    std::string name;
    bool logicOwned = false;
    std::vector<CutOutClip> clips;
    std::vector<std::string> nodes;
};

// What the cut-out models of a run have built: each model, and the picture of each rig, which
// the models of one rig share (a bundle holds it once).
struct CutOuts {
    // CompileBundles checks the last element right after a descriptor is made, so a build may
    // append one entry at most. The same holds for flats and sheets.
    std::vector<BuiltCutOut> models;
    // Keyed by the path of the rig. A map keeps its elements in place when others are added, so a
    // pointer to one picture stays valid.
    std::map<std::string, CutOutPicture> pictures;
    std::vector<BuiltCutOut> flats;  // the flat models, for the model rules
    struct Sheet {
        std::string name;
        uint32_t width, height;
        bool drawsText;
    };
    std::vector<Sheet> sheets;  // the pictures of sprite sets and bitmaps, for the atlas rules
};

bool ReadList(const json& strings, const char* key, std::vector<std::string>* pList, std::string* pError)
{
    // A missing list counts as an empty one. Names are appended, so the caller passes an empty
    // vector.
    if (!strings.contains(key)) return true;
    const json& list = strings[key];
    if (!list.is_array()) {
        *pError = std::string("BundleStrings: ") + Quoted(key) + " is not a list";
        return false;
    }
    for (const json& item : list) {
        if (!item.is_string()) {
            *pError = std::string("BundleStrings: ") + Quoted(key) + " holds a value that is not a string";
            return false;
        }
        pList->push_back(item.get<std::string>());
    }
    return true;
}

// Scene, callback and bundle names are found by hash alone, so no two may share one.
bool CheckHashedNames(const Lists& lists, std::string* pError)
{
    // One map serves all three groups, so a scene and a bundle may not share a hash either. Custom
    // data is not checked here, since descriptors reach it by index.
    std::map<uint32_t, std::string> seen;
    const std::pair<const char*, const std::vector<std::string>*> groups[] = {
        {"SceneNames", &lists.scenes}, {"CallbackFunctions", &lists.callbacks}, {"Bundles", &lists.bundles}};
    for (const auto& [group, names] : groups) {
        for (const std::string& name : *names) {
            // Comes before hashing, so a name with a zero byte, which the hash would see cut
            // short, is refused first.
            if (std::string fault = NameFault(name); !fault.empty()) {
                *pError = std::string(group) + ": " + fault;
                return false;
            }
            const uint32_t h = XGraphicalResourceManager::HashName(name.c_str());
            auto [it, added] = seen.emplace(h, name);
            if (!added) {
                *pError = std::string(group) + ": " + Quoted(name) +
                          (it->second == name ? " is listed twice" : " has the name hash of " + Quoted(it->second));
                return false;
            }
        }
    }
    return true;
}

// Index fields of the descriptor kinds: -1 (none, where allowed) or an entry of their list.
bool CheckIndices(const json& entry, XBaseResourceDescriptor* pDescriptor, const Lists& lists, std::string* pError)
{
    // With an empty scene list, scene 0 is still accepted, so a manifest without scenes can be
    // compiled. With three scenes, 0 to 2 pass.
    if (pDescriptor->GetSceneIndex() >= std::max<size_t>(lists.scenes.size(), 1)) {
        *pError = "scene " + std::to_string(pDescriptor->GetSceneIndex()) + " is not in SceneNames";
        return false;
    }
    const std::pair<const char*, const std::vector<std::string>*> fields[] = {
        {"InitCallbackIndex", &lists.callbacks}, {"InitInstCallbackIndex", &lists.callbacks}, {"InitCallbackNameIndex", &lists.callbacks},
        {"CustomDataIndex", &lists.custom}};
    for (const auto& [field, list] : fields) {
        // An absent field, or one that is not an integer, is passed over; this check is about the
        // range alone.
        if (!entry.contains(field) || !entry[field].is_number_integer()) continue;
        const int64_t index = entry[field].get<int64_t>();
        // With two callbacks, -1, 0 and 1 pass.
        if (index < -1 || index >= static_cast<int64_t>(list->size())) {
            *pError = Quoted(field) + " " + std::to_string(index) + " is not -1 or an index of its list";
            return false;
        }
    }
    return true;
}

// The frame grid of a picture: the entry's "FramesAcross" and "FramesUp", each 1 to the side.
bool ReadFrameGrid(const json& entry, const Picture& picture, XFrameLayout* pLayout, std::string* pError)
{
    // A key that is absent leaves its side at 1, so a picture without either key is a single
    // frame.
    uint16_t grid[2] = {1, 1};
    const char* keys[2] = {"FramesAcross", "FramesUp"};
    const uint32_t sides[2] = {picture.width, picture.height};
    for (int i = 0; i < 2; ++i) {
        if (!entry.contains(keys[i])) continue;
        const json& v = entry[keys[i]];
        // The order of the tests matters: the type comes before the value is fetched, and zero is
        // excluded before the remainder is taken. A width of 256 with 8 across passes and gives
        // frames 32 pixels wide.
        if (!v.is_number_unsigned() || v.get<uint64_t>() < 1 || v.get<uint64_t>() > sides[i] || sides[i] % v.get<uint64_t>()) {
            *pError = Quoted(keys[i]) + " does not divide the picture's " + std::to_string(sides[i]) + " pixels";
            return false;
        }
        grid[i] = v.get<uint16_t>();
    }
    // The limit is on the product: 15 x 17 makes 255 and passes, 16 x 16 makes 256 and does not.
    if (grid[0] * grid[1] > 255) {
        *pError = "the picture has more than 255 frames";
        return false;
    }
    pLayout->framesAcross = grid[0];
    pLayout->framesUp = grid[1];
    // Divides without remainder, because the loop has refused any count that does not divide its
    // side.
    pLayout->frameWidth = static_cast<uint16_t>(picture.width / grid[0]);
    pLayout->frameHeight = static_cast<uint16_t>(picture.height / grid[1]);
    pLayout->frames = static_cast<uint16_t>(grid[0] * grid[1]);
    return true;
}

// A frame's texture rectangle: origin and size as fractions of the texture, v from its bottom.
struct FrameCoords {
    XMath::XCoord2f origin;
    XMath::XVector2f size;
};

// The grid's frames: frame f at column f % across, row f / across from the picture's top.
std::vector<FrameCoords> GridFrames(const XFrameLayout& layout)
{
    std::vector<FrameCoords> frames(layout.frames);
    const float w = 1.0f / layout.framesAcross, h = 1.0f / layout.framesUp;
    // Rows count from the top while v counts from the bottom, hence the 1 minus. In a grid of 4
    // across and 2 up, frame 0 starts at (0, 0.5) and frame 5, in column 1 of row 1, at (0.25, 0).
    for (uint32_t f = 0; f < layout.frames; ++f)
        frames[f] = {{w * static_cast<float>(f % layout.framesAcross), 1.0f - h * static_cast<float>(f / layout.framesAcross + 1)}, {w, h}};
    return frames;
}

// A sprite set's "FrameList": its frames as texel rectangles [x, y, width, height] from the
// picture's top left, 1 to 255 of them, each inside the picture; two frames either share their
// rectangle or do not overlap at all, so that no frame shows part of another's picture.
bool ReadFrameList(const json& list, const Picture& picture, const std::string& name, std::vector<FrameCoords>* pFrames,
                   std::string* pError)
{
    const std::string at = name + ": \"FrameList\": ";
    // The comma form used throughout this function stores the message and then returns false.
    if (!list.is_array() || list.empty() || list.size() > 255) return *pError = at + "not a list of 1 to 255 frames", false;
    std::vector<std::array<int64_t, 4>> rects;
    for (size_t f = 0; f < list.size(); ++f) {
        const json& v = list[f];
        const std::string frame = at + "frame " + std::to_string(f) + " ";
        std::array<int64_t, 4> r = {};
        bool whole = v.is_array() && v.size() == 4;
        // The loop stops at the first bad element, so the type is tested before the value is
        // fetched. The bound of 65535 also keeps the sums of origin and size below far from
        // overflowing.
        for (size_t i = 0; whole && i < 4; ++i) whole = v[i].is_number_integer() && std::llabs(v[i].get<int64_t>()) <= 65535;
        if (!whole) return *pError = frame + "is not [x, y, width, height] in whole texels", false;
        for (size_t i = 0; i < 4; ++i) r[i] = v[i].get<int64_t>();
        const std::string shown = v.dump();
        if (r[2] < 1 || r[3] < 1) return *pError = frame + shown + " is empty", false;
        if (r[0] < 0 || r[1] < 0 || r[0] + r[2] > picture.width || r[1] + r[3] > picture.height)
            return *pError = frame + shown + " reaches outside the " + std::to_string(picture.width) + " x " +
                             std::to_string(picture.height) + " picture",
                   false;
        // Compares with all earlier frames, so every pair is tested once by the end of the list.
        for (size_t e = 0; e < rects.size(); ++e) {
            const auto& o = rects[e];
            // Rectangles that only touch are apart: for [16, 0, 16, 16] and [0, 0, 16, 16] the
            // first test is 16 >= 16. Equal rectangles are not apart, and the next line lets them
            // through.
            const bool apart = r[0] >= o[0] + o[2] || o[0] >= r[0] + r[2] || r[1] >= o[1] + o[3] || o[1] >= r[1] + r[3];
            if (r != o && !apart)
                return *pError = frame + shown + " overlaps frame " + std::to_string(e) + " " + list[e].dump(), false;
        }
        rects.push_back(r);
        const float w = static_cast<float>(picture.width), h = static_cast<float>(picture.height);
        // The origin is the lower left corner, so the bottom edge is measured from the picture's
        // bottom. In a 64 x 64 picture [0, 0, 16, 16] becomes origin (0, 0.75) and size (0.25,
        // 0.25).
        pFrames->push_back({{static_cast<float>(r[0]) / w, static_cast<float>(picture.height - r[1] - r[3]) / h},
                            {static_cast<float>(r[2]) / w, static_cast<float>(r[3]) / h}});
    }
    return true;
}

// The picture as a texture font: an A8R8G8B8 image on a clamped texture map, with the frames'
// texture rectangles.
QimPtr<XTexFont> SheetShader(const Picture& picture, const std::vector<FrameCoords>& frames, const std::string& name)
{
    QimPtr<XOglTextureMap> map = ClampedTextureMap(name, kImageFormat_A8R8G8B8, picture.width, picture.height, picture.rgba.data());
    // The caller reports a null result as lack of memory.
    if (!map) return nullptr;
    QimPtr<XTexFont> font = QimNewContainer<XTexFont>();
    font->SetName(name.c_str());
    font->m_TextureStages.Append(map.get());
    AddOverlayAttributes(font->m_Attributes);
    const uint32_t n = static_cast<uint32_t>(frames.size());
    // Frames take the place of a font's characters: both arrays have n elements, and index f in
    // each belongs to frame f.
    XMath::XCoord2f* coords = font->m_CharCoords.MakeWritable(n);
    XMath::XVector2f* sizes = font->m_CharSizes.MakeWritable(n);
    for (uint32_t f = 0; f < n; ++f) {
        coords[f] = frames[f].origin;
        sizes[f] = frames[f].size;
    }
    return font;
}

// A descriptor of the entry's class made from its source key, its graph named after the entry's
// resource name; null when the entry has no source key (or with *pError for a source that
// cannot be used). *pKey is the key.
QimPtr<XBaseResourceDescriptor> MakePrototype(const json& entry, QimClass* cls, const BundleSources& sources, std::string* pKey,
                                              CutOuts* pCutOuts, std::string* pError)
{
    // *pError must be empty on entry, because the checks below take any text in it as their own
    // failure. A null result with *pError still empty means that the entry has no source, which is
    // no error, so callers must look at both.
    const bool picture = entry.contains("Picture"), font = entry.contains("FontSource"), mesh = entry.contains("Mesh");
    const bool cutOut = entry.contains("CutOut");
    // The flags add up as 0 or 1 each, so the sum is the number of source keys in the entry.
    if (picture + font + mesh + cutOut == 0) return nullptr;
    *pKey = picture ? "Picture" : font ? "FontSource" : mesh ? "Mesh" : "CutOut";
    const bool sheet = cls == XSpriteSetDescriptor::GetClassObject() || cls == XBitmapDescriptor::GetClassObject();
    // One chain, so the first fault found is the one reported. It must finish before the path is
    // put together, as that fetches the value as a string and relies on the type test here.
    if (picture + font + mesh + cutOut > 1) *pError = "more than one of \"Picture\", \"FontSource\", \"Mesh\" and \"CutOut\"";
    else if (picture && !sheet) *pError = "\"Picture\" makes sprite sets and bitmaps only";
    else if (font && cls != XTextDescriptor::GetClassObject()) *pError = "\"FontSource\" makes text resources only";
    else if ((mesh || cutOut) && cls != XMeshDescriptor::GetClassObject()) *pError = Quoted(*pKey) + " makes meshes only";
    else if (!entry[*pKey].is_string()) *pError = Quoted(*pKey) + " is not a file name";
    else if (sources.folder.empty() || sources.fontFolder.empty()) *pError = Quoted(*pKey) + " needs the manifest's folder and a font folder";
    if (!pError->empty()) return nullptr;
    const std::string path = sources.folder + "/" + entry[*pKey].get<std::string>();
    // A missing or unsuitable ResourceId gives an empty name instead of an error; MakeDescriptor
    // judges the id that the finished descriptor holds.
    const std::string name = entry.contains("ResourceId") && entry["ResourceId"].is_string() ? entry["ResourceId"].get<std::string>() : "";
    if (cutOut) {
        CutOutModel model;
        // The lookup by path creates the rig's picture entry on first use and finds it again for
        // further models of the same rig.
        if (!BuildCutOutModelFile(path, name, sources.fontFolder, &model, pError, &pCutOuts->pictures[path])) return nullptr;
        std::vector<std::string> nodes;
        // Copies the names out, since the model is local and the rules are checked after this
        // function has returned.
        for (const XPaperNode* node : model.library->GetPaperNodes()) nodes.push_back(node->GetName().c_str());
        pCutOuts->models.push_back({path, name, model.logicOwned, model.clips, nodes});
        return model.descriptor.get();
    }
    if (mesh) {
        QimPtr<XMeshDescriptor> made;
        MeshParts parts;
        if (!BuildMeshDescriptorFile(path, name, sources.fontFolder, &made, pError, &parts)) return nullptr;
        // A flat model is never logic-owned and its clips get a frame count of 0. It goes to the
        // model rules only, not to the clip-length table.
        BuiltCutOut flat{path, name, false, {}, parts.nodes};
        for (const auto& [clip, length] : parts.clips) flat.clips.push_back({clip, 0, length});
        pCutOuts->flats.push_back(std::move(flat));
        return made.get();
    }
    if (font) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        if (in) text << in.rdbuf();
        FontSource source;
        QimPtr<XTextDescriptor> made;
        if (!in) *pError = path + ": cannot be opened";
        else if (!ParseFontSource(text.str(), &source, pError) || !BuildTextDescriptor(source, sources.fontFolder, &made, pError))
            *pError = path + ": " + *pError;
        return made.get();
    }
    Picture drawn;
    XFrameLayout layout;
    std::vector<FrameCoords> frames;
    PictureValues values;
    // Read before drawing, because the values are an input of the drawing.
    if (entry.contains("PictureValues") && !ReadPictureValues(entry["PictureValues"], &values, pError)) return nullptr;
    if (!DrawPictureFile(path, sources.fontFolder, &drawn, pError, values)) return nullptr;
    // Records the size of the picture as drawn, before any value of the entry can change the frame
    // layout.
    pCutOuts->sheets.push_back({name, drawn.width, drawn.height, drawn.drawsText});
    if (entry.contains("FrameList")) {
        // Explicit frames stand on the whole picture as one cell; the grid's keys do not apply.
        for (const char* key : {"FramesAcross", "FramesUp", "FrameWidth", "FrameHeight", "NumFrames"})
            if (entry.contains(key)) *pError = Quoted(key) + " beside \"FrameList\"";
        if (cls != XSpriteSetDescriptor::GetClassObject()) *pError = "\"FrameList\" is a sprite set's";
        if (!pError->empty() || !ReadFrameList(entry["FrameList"], drawn, name, &frames, pError)) return nullptr;
        // One cell as large as the picture, but as many frames as the list has. The frame count
        // may thus exceed the 1 x 1 grid, which is why MakeDescriptor leaves such sheets out of
        // CheckFrameTable.
        layout = {{}, 1, 1, static_cast<uint16_t>(drawn.width), static_cast<uint16_t>(drawn.height), static_cast<uint16_t>(frames.size())};
    } else {
        if (!ReadFrameGrid(entry, drawn, &layout, pError)) return nullptr;
        frames = GridFrames(layout);
    }
    QimPtr<XTexFont> shader = SheetShader(drawn, frames, name);
    if (!shader) {
        *pError = "out of memory";
        return nullptr;
    }
    // A bitmap holds the shader directly, with the size of the whole picture. A sprite set needs
    // the shape and group made further down.
    if (cls == XBitmapDescriptor::GetClassObject()) {
        QimPtr<XBitmapDescriptor> bitmap = QimNewObject<XBitmapDescriptor>();
        bitmap->SetSpriteShader(shader.get());
        bitmap->SetImageSize(static_cast<uint16_t>(drawn.width), static_cast<uint16_t>(drawn.height));
        bitmap->SetLayout(layout);
        return bitmap.get();
    }
    // The shader hangs on a shape with a new sprite set as geometry, and the shape is a child of
    // the group. The descriptor is given both, and both carry the resource name.
    QimPtr<XShape> shape = QimNewContainer<XShape>();
    shape->SetName(name.c_str());
    shape->SetShader(shader.get());
    shape->SetGeometry(QimPtr<XSpriteSet>(QimNewContainer<XSpriteSet>()));
    QimPtr<XGroup> group = QimNewContainer<XGroup>();
    group->SetName(name.c_str());
    group->GetChildren().Append(shape.get());
    QimPtr<XSpriteSetDescriptor> sprites = QimNewObject<XSpriteSetDescriptor>();
    sprites->SetShape(shape.get());
    sprites->SetGroup(group.get());
    sprites->SetLayout(layout);
    return sprites.get();
}

// The frame layout of a sheet (a sprite set or a bitmap), or null for another descriptor.
const XFrameLayout* SheetLayout(XBaseResourceDescriptor* pDescriptor)
{
    // The kind decides the cast. The pointer leads into the descriptor, so it must not be used
    // after the descriptor is released.
    if (pDescriptor->GetKind() == kResourceSpriteSet) return &static_cast<XSpriteSetDescriptor*>(pDescriptor)->GetLayout();
    if (pDescriptor->GetKind() == kResourceBitmap) return &static_cast<XBitmapDescriptor*>(pDescriptor)->GetLayout();
    return nullptr;
}

// The frame table an entry's values leave on its picture's sheet: no more frames than cells of
// its grid, and the grid on the picture, so that no frame reads past the texture.
bool CheckFrameTable(const XFrameLayout& laid, const XFrameLayout& drawn, std::string* pError)
{
    // The picture's size is recovered from the drawn grid, whose cells cover it exactly. Factors
    // are widened to unsigned 32 bits before multiplying, so large values do not overflow an int.
    const uint32_t width = uint32_t{drawn.framesAcross} * drawn.frameWidth, height = uint32_t{drawn.framesUp} * drawn.frameHeight;
    // For a drawn grid of 4 x 2 cells of 32 x 32 pixels, an entry may lower the count to 6 frames,
    // but 9 frames or cells 40 wide (160 over 128) are refused.
    if (laid.frames <= uint32_t{laid.framesAcross} * laid.framesUp && uint32_t{laid.framesAcross} * laid.frameWidth <= width &&
        uint32_t{laid.framesUp} * laid.frameHeight <= height)
        return true;
    std::ostringstream says;
    says << "the frame table of " << laid.frames << " frames, " << laid.framesAcross << " x " << laid.framesUp << " of "
         << laid.frameWidth << " x " << laid.frameHeight << " pixels, exceeds its grid or the picture's " << width << " x " << height
         << " pixels";
    *pError = says.str();
    return false;
}

// Makes one descriptor from its manifest entry, or returns null with a reason. The order counts:
// the class is settled before the source is used, the source before the values are read, and the
// checks at the end look at the values the descriptor really took. *pError has to be empty on
// entry.
QimPtr<XBaseResourceDescriptor> MakeDescriptor(const json& entry, const Lists& lists, const BundleSources& sources,
                                               CutOuts* pCutOuts, std::string* pError)
{
    if (!entry.is_object() || !entry.contains("Class") || !entry["Class"].is_string()) {
        *pError = "not an object with a \"Class\" string";
        return nullptr;
    }
    const std::string className = entry["Class"].get<std::string>();
    QimClass* cls = QimClass::FindByName(className.c_str(), 0);
    // Any registered class could be named in the manifest. This test keeps out those that are no
    // descriptors, which the cast further down depends on.
    if (!cls || !ClassDerivesFrom(cls, XBaseResourceDescriptor::GetClassObject())) {
        *pError = "unknown descriptor class " + Quoted(className);
        return nullptr;
    }
    QimPtr<IUnknown> made = cls->CreateInstance();
    void* p = nullptr;
    if (!made || made->QueryInterface(IID_IXBaseResourceDescriptor, &p) < 0) {
        *pError = Quoted(className) + " cannot be made";
        return nullptr;
    }
    QimPtr<IXBaseResourceDescriptor> held;
    // QueryInterface has already counted a reference for the pointer, so it is attached, not
    // assigned; a second count would leak the object.
    held.Attach(static_cast<IXBaseResourceDescriptor*>(p));
    QimPtr<XBaseResourceDescriptor> descriptor = static_cast<XBaseResourceDescriptor*>(held.get());
    std::string sourceKey;
    QimPtr<XBaseResourceDescriptor> prototype = MakePrototype(entry, cls, sources, &sourceKey, pCutOuts, pError);
    // A null prototype alone is no failure, as the entry may have no source; only the text tells.
    if (!pError->empty()) return nullptr;
    PrototypeValues prototypeValues;
    // The prototype is written out as if it were being saved, which collects its values by name
    // for the reading below. The writer's own message is preferred to the general one.
    if (prototype && prototype->Write(&prototypeValues) < 0)
        *pError = prototypeValues.GetError().empty() ? "the prototype cannot be written" : prototypeValues.GetError();
    if (!pError->empty()) return nullptr;
    // Keys meant for this tool and not for the descriptor. "FrameList" and "PictureValues" belong
    // to them only beside a "Picture"; with another source they are left among the descriptor's
    // keys.
    std::set<std::string> toolKeys = {"Class", sourceKey};
    if (sourceKey == "Picture") toolKeys.insert({"FrameList", "PictureValues"});
    ManifestValuesIn values(entry, toolKeys, prototype ? &prototypeValues : nullptr);
    const HRESULT hr = descriptor->Read(&values);
    *pError = values.Finish();
    // The text from Finish comes first because it says more than a bare result code; the code
    // still catches a refusal that left no text.
    if (pError->empty() && hr < 0) *pError = "the descriptor refused its values";
    if (!pError->empty()) return nullptr;
    const XFrameLayout* laid = SheetLayout(descriptor.get());
    // Values in the entry may have replaced the layout taken from the picture, so the final table
    // is compared with the prototype's. Sheets without a source have no picture to compare with.
    if (laid && prototype && !entry.contains("FrameList") && !CheckFrameTable(*laid, *SheetLayout(prototype.get()), pError)) return nullptr;
    if (std::string fault = NameFault(descriptor->GetResourceId()); !fault.empty()) {
        *pError = "ResourceId: " + fault;
        return nullptr;
    }
    if (!CheckIndices(entry, descriptor.get(), lists, pError)) return nullptr;
    return descriptor;
}

// A rules file the manifest names under the key (the clip-length table, the model rules), a
// file beside it, parsed by the rules.
template <class RulesT>
bool ReadRules(const json& manifest, const char* key, const BundleSources& sources, RulesT* pRules, std::string* pFile, std::string* pError)
{
    const json& value = manifest[key];
    // An empty folder means the manifest was passed as text alone, so there is no place to look
    // for a file beside it.
    if (!value.is_string() || sources.folder.empty()) {
        *pError = std::string("manifest: ") + Quoted(key) + " is not a file name beside the manifest";
        return false;
    }
    *pFile = value.get<std::string>();
    std::ifstream in(sources.folder + "/" + *pFile, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in) *pError = *pFile + ": cannot be opened";
    else if (!pRules->Parse(text.str(), pError)) *pError = *pFile + ": " + *pError;
    // An empty text stands for success, so *pError must be empty when this is called.
    return pError->empty();
}

// Every clip of a cut-out model against its row: a logic-owned model's clips each have one, and
// any row gives the clip's frames and length exactly.
bool CheckClipLengths(const BuiltCutOut& model, const std::string& rulesFile, ClipLengthTable* pTable, std::string* pError)
{
    for (const CutOutClip& clip : model.clips) {
        const std::string at = model.rig + ": " + model.name + ": clip " + Quoted(clip.name) + ": ";
        // Looked up for every clip, including those of models the logic does not own, because a
        // row that exists must agree in either case.
        const ClipLengthTable::Row* row = pTable->Find(model.name, clip.name);
        if (!row && model.logicOwned) {
            *pError = at + "the logic plays it, but " + rulesFile + " has no row for it";
            return false;
        }
        // The length is compared without tolerance, so the row must give exactly the value that
        // was built.
        if (row && (row->frames != clip.frames || row->length != static_cast<double>(clip.length))) {
            std::ostringstream says;
            says << "built with " << clip.frames << " frames and a length of " << clip.length << " s, but " << rulesFile << " line "
                 << row->line << " says " << row->frames << " frames and " << row->length << " s";
            *pError = at + says.str();
            return false;
        }
    }
    return true;
}

// The cut-out or flat model against what the game asks of it by name.
bool CheckModelRules(const BuiltCutOut& model, ModelRules* pRules, std::string* pError, const std::string& noun = "rig")
{
    std::string reason;
    if (pRules->Check(model.name, model.clips, model.nodes, &reason, noun)) return true;
    *pError = model.rig + ": " + model.name + ": " + reason;
    return false;
}

// The picture of a sprite set or bitmap against the rectangles its users read of it.
bool CheckAtlas(const CutOuts::Sheet& sheet, ModelRules* pRules, std::string* pError)
{
    std::string reason;
    if (pRules->CheckAtlas(sheet.name, sheet.width, sheet.height, sheet.drawsText, &reason)) return true;
    *pError = sheet.name + ": " + reason;
    return false;
}

// Every custom descriptor of the bundle built by a particle creator names, through its custom
// data, a bitmap of the same bundle (the creator instantiates it when the bundle is loaded) cut
// into the creator's grid. A custom-data text the manager reads as a number (atoi not 0) names
// nothing.
bool CheckParticleSheets(const json& descriptors, const Lists& lists, std::string* pError)
{
    // Runs after MakeDescriptor has accepted every entry of the bundle. CheckIndices has kept
    // integer indices inside their lists by then, which the direct subscripts below rely on.
    std::map<std::string, std::pair<uint64_t, uint64_t>> bitmaps;
    // All bitmaps are gathered first, so a particle descriptor may stand before its bitmap in the
    // list. A grid key that is absent counts as 1.
    for (const json& entry : descriptors)
        if (entry.value("Class", "") == "XBitmapDescriptor" && entry.contains("ResourceId") && entry["ResourceId"].is_string())
            bitmaps[entry["ResourceId"].get<std::string>()] = {entry.value("FramesAcross", uint64_t{1}), entry.value("FramesUp", uint64_t{1})};
    for (size_t i = 0; i < descriptors.size(); ++i) {
        const json& entry = descriptors[i];
        const int64_t init = entry.value("InitCallbackIndex", int64_t{-1});
        if (entry.value("Class", "") != "XCustomDescriptor" || init < 0) continue;
        const std::string& creator = lists.callbacks[static_cast<size_t>(init)];
        const uint32_t n = ParticleCreatorGrid(creator);
        // Zero means that the callback is not a particle creator, and the descriptor is of no
        // concern here.
        if (!n) continue;
        const std::string where = "descriptor " + std::to_string(i) + ": " + Quoted(creator) + ": ";
        const int64_t data = entry.value("CustomDataIndex", int64_t{-1});
        if (data < 0) {
            *pError = where + "a particle creator needs \"CustomDataIndex\" naming its bitmap";
            return false;
        }
        const std::string& name = lists.custom[static_cast<size_t>(data)];
        auto it = bitmaps.find(name);
        // atoi reads leading digits only: "12Smoke" gives 12 and is refused, while "Smoke2" gives
        // 0 and is looked up as a name.
        if (std::atoi(name.c_str()) != 0) *pError = where + "custom data " + Quoted(name) + " is a number to the manager, not a bitmap's name";
        else if (it == bitmaps.end()) *pError = where + "custom data " + Quoted(name) + " names no bitmap of this bundle";
        else if (it->second.first != n || it->second.second != n)
            *pError = where + "cuts " + std::to_string(n) + " x " + std::to_string(n) + " frames, but bitmap " + Quoted(name) + " has " +
                      std::to_string(it->second.first) + " x " + std::to_string(it->second.second);
        if (!pError->empty()) return false;
    }
    return true;
}

void Fill(XMFArray<XString>& array, const std::vector<std::string>& names)
{
    // Sized once to the number of names and filled in the same order, since the indices in the
    // descriptors depend on it.
    XString* out = array.MakeWritable(static_cast<uint32_t>(names.size()));
    for (size_t i = 0; i < names.size(); ++i) out[i] = XString(names[i].c_str());
}

QimPtr<IXGraphSet> NewSet()
{
    QimPtr<IUnknown> made = QimCreateInstance(CLSID_XGraphSet);
    void* p = nullptr;
    QimPtr<IXGraphSet> set;
    // The set takes over the reference that QueryInterface returned. When creation or the query
    // fails it stays null, and callers test for that.
    if (made && made->QueryInterface(IID_IXGraphSet, &p) >= 0) set.Attach(static_cast<IXGraphSet*>(p));
    return set;
}

}  // namespace

bool CompileBundles(const std::string& manifestText, std::vector<CompiledFile>* pFiles, std::string* pError, const BundleSources& sources)
{
    // Emptied at once and filled only by the last step, so a failed run leaves the caller no
    // files. *pError must come in empty, since ReadRules and CheckParticleSheets take any text in
    // it as a failure.
    pFiles->clear();
    // With exceptions turned off, a syntax error gives a discarded value, which the next test
    // catches.
    const json manifest = json::parse(manifestText, nullptr, false);
    if (manifest.is_discarded() || !manifest.is_object()) {
        *pError = "manifest: not a JSON object";
        return false;
    }
    // Unknown keys are refused so that a misspelt one does not pass for an absent one, which would
    // silently skip its rules or lists.
    for (const auto& [key, value] : manifest.items())
        if (key != "BundleStrings" && key != "Bundles" && key != "ClipLengths" && key != "ModelRules") {
            *pError = "manifest: unknown key " + Quoted(key);
            return false;
        }
    const json strings = manifest.value("BundleStrings", json::object());
    // This is a copy, and the file list below keeps pointers into it, so it must stay unchanged
    // until all bundles are compiled.
    const json bundles = manifest.value("Bundles", json::array());
    if (!strings.is_object() || !bundles.is_array()) {
        *pError = "manifest: \"BundleStrings\" is an object and \"Bundles\" a list";
        return false;
    }
    for (const auto& [key, value] : strings.items())
        if (key != "SceneNames" && key != "CallbackFunctions" && key != "CustomData") {
            *pError = "BundleStrings: unknown list " + Quoted(key);
            return false;
        }
    Lists lists;
    if (!ReadList(strings, "SceneNames", &lists.scenes, pError) || !ReadList(strings, "CallbackFunctions", &lists.callbacks, pError) ||
        !ReadList(strings, "CustomData", &lists.custom, pError))
        return false;
    // A scene byte addresses the scene names.
    if (lists.scenes.size() > 256) {
        *pError = "BundleStrings: more than 256 scene names";
        return false;
    }
    std::vector<std::pair<std::string, const json*>> files;
    for (size_t b = 0; b < bundles.size(); ++b) {
        const json& bundle = bundles[b];
        const std::string where = "bundle " + std::to_string(b);
        // The size test refuses any third key.
        if (!bundle.is_object() || !bundle.contains("File") || !bundle["File"].is_string() || !bundle.contains("Descriptors") ||
            !bundle["Descriptors"].is_array() || bundle.size() != 2) {
            *pError = where + ": an object of \"File\" and \"Descriptors\" only";
            return false;
        }
        const std::string file = bundle["File"].get<std::string>();
        // At least five characters, so that a name remains when the ending is cut off: "Menu.bdl"
        // gives "Menu", while ".bdl" alone is refused.
        if (file.size() < 5 || file.compare(file.size() - 4, 4, ".bdl") != 0) {
            *pError = where + ": " + Quoted(file) + " does not end in \".bdl\"";
            return false;
        }
        lists.bundles.push_back(file.substr(0, file.size() - 4));
        files.emplace_back(file, &bundle["Descriptors"]);
    }
    // Waits until the bundle names have been collected, as they share one set of hashes with
    // scenes and callbacks.
    if (!CheckHashedNames(lists, pError)) return false;

    ClipLengthTable rules;
    // Stands in messages when the manifest names no table. A logic-owned cut-out model is still
    // refused then, as its clips have no row.
    std::string rulesFile = "the clip-length table";
    if (manifest.contains("ClipLengths") && !ReadRules(manifest, "ClipLengths", sources, &rules, &rulesFile, pError)) return false;
    ModelRules modelRules;
    std::string modelRulesFile = "the model rules";
    if (manifest.contains("ModelRules") && !ReadRules(manifest, "ModelRules", sources, &modelRules, &modelRulesFile, pError)) return false;

    std::vector<CompiledFile> made;
    QimPtr<XBundleStringTables> tables = QimNewContainer<XBundleStringTables>();
    QimPtr<IXGraphSet> set = NewSet();
    if (!tables || !set) {
        *pError = "out of memory";
        return false;
    }
    // These four tables turn the indices stored in descriptors back into names, so they are
    // written in the order in which the indices were checked.
    Fill(tables->m_BundleNames, lists.bundles);
    Fill(tables->m_SceneNames, lists.scenes);
    Fill(tables->m_CallbackFunctions, lists.callbacks);
    Fill(tables->m_CustomData, lists.custom);
    set->AddGraph(&GUID_BundleStringTables, tables.get(), "BundleStrings");
    made.push_back({kStringsFile, {}});
    if (!BinaryObjectBytes(set.get(), &made.back().bytes, pError)) return false;

    // Declared outside the loop, so rig pictures and the records of built models last across all
    // bundles.
    CutOuts built;
    for (const auto& [file, descriptors] : files) {
        QimPtr<IXGraphSet> bundleSet = NewSet();
        if (!bundleSet) {
            *pError = "out of memory";
            return false;
        }
        // Starts afresh for each file, so two bundles may hold resources of the same name but one
        // bundle may not.
        std::map<std::string, std::string> folded;
        for (size_t i = 0; i < descriptors->size(); ++i) {
            std::string reason;
            // The sizes before the call show afterwards whether this descriptor added a model, a
            // flat model or a sheet. Without them, a descriptor that built nothing would have an
            // older entry checked again.
            const size_t cutOuts = built.models.size(), flats = built.flats.size(), sheets = built.sheets.size();
            QimPtr<XBaseResourceDescriptor> d = MakeDescriptor((*descriptors)[i], lists, sources, &built, &reason);
            const std::string where = file + ": descriptor " + std::to_string(i);
            // The null test comes first and skips the rest, so the reason from MakeDescriptor is
            // not overwritten. Only a cut-out model goes through two checks, its clip lengths and
            // then the model rules.
            if (!d || (built.models.size() > cutOuts && (!CheckClipLengths(built.models.back(), rulesFile, &rules, &reason) ||
                                                          !CheckModelRules(built.models.back(), &modelRules, &reason))) ||
                (built.flats.size() > flats && !CheckModelRules(built.flats.back(), &modelRules, &reason, "model")) ||
                (built.sheets.size() > sheets && !CheckAtlas(built.sheets.back(), &modelRules, &reason))) {
                *pError = where + ": " + reason;
                return false;
            }
            // Looks at the layout the finished sprite set holds, with the entry's own values in
            // it, while CheckAtlas was given the picture as drawn.
            const XFrameLayout* laid = d->GetKind() == kResourceSpriteSet ? SheetLayout(d.get()) : nullptr;
            if (laid && !modelRules.CheckSheet(d->GetResourceId(), laid->framesAcross, laid->framesUp, laid->frames, &reason)) {
                *pError = where + ": " + d->GetResourceId() + ": " + reason;
                return false;
            }
            const std::string name = d->GetResourceId();
            // Keyed by the folded name but keeping the written one, so the message can show both
            // spellings.
            auto [it, added] = folded.emplace(Folded(name), name);
            if (!added) {
                *pError = where + ": " + Quoted(name) + " is the same name as " + Quoted(it->second) + " to the name index";
                return false;
            }
            bundleSet->AddGraph(&GUID_GeometryGraph, d.get(), XString(name.c_str()));
        }
        // Waits for the whole bundle, since a creator and its bitmap may stand in either order.
        if (!CheckParticleSheets(*descriptors, lists, pError)) {
            *pError = file + ": " + *pError;
            return false;
        }
        made.push_back({file, {}});
        if (!BinaryObjectBytes(bundleSet.get(), &made.back().bytes, pError)) return false;
    }
    // Asked only after all bundles, as a model may be built in any of them. A rule whose model was
    // never checked is an error, which exposes a renamed or dropped model.
    if (const std::string unbuilt = modelRules.FirstUnchecked(); !unbuilt.empty()) {
        *pError = modelRulesFile + ": model " + unbuilt;
        return false;
    }
    std::string model, clip;
    // The same question for the clip table: a row that no built clip has used ends the run.
    if (const ClipLengthTable::Row* row = rules.FirstUnmatched(&model, &clip)) {
        *pError = rulesFile + ": line " + std::to_string(row->line) + ": model " + Quoted(model) + " clip " + Quoted(clip) +
                  " is not built by the manifest";
        return false;
    }
    *pFiles = std::move(made);
    return true;
}

uint32_t ParticleCreatorGrid(const std::string& callback)
{
    // Only six names match, in full. "Create2x2AdditiveParticle" gives 2 from its digit, and
    // "Create2x4Particle" gives 0 because both sides come from the same digit.
    for (const char* n : {"1", "2", "4"})
        for (const char* blend : {"", "Additive"})
            if (callback == std::string("Create") + n + "x" + n + blend + "Particle") return static_cast<uint32_t>(*n - '0');
    return 0;
}

// Maps the resource id of each custom descriptor made by a particle creator to the side of its
// grid. Unlike CompileBundles, it passes over entries it cannot use and fails only when the
// manifest or its callback list cannot be read. An id that occurs twice keeps the later grid.
bool ListParticleDescriptors(const std::string& manifestText, std::map<std::string, uint32_t>* pGrids, std::string* pError)
{
    pGrids->clear();
    const json manifest = json::parse(manifestText, nullptr, false);
    std::vector<std::string> callbacks;
    if (manifest.is_discarded() || !manifest.is_object() || !manifest.contains("Bundles") || !manifest["Bundles"].is_array() ||
        !ReadList(manifest.value("BundleStrings", json::object()), "CallbackFunctions", &callbacks, pError)) {
        // A text already set by ReadList is more exact and is kept.
        if (pError->empty()) *pError = "manifest: not a JSON object with a \"Bundles\" list";
        return false;
    }
    for (const json& bundle : manifest["Bundles"]) {
        if (!bundle.is_object() || !bundle.contains("Descriptors") || !bundle["Descriptors"].is_array()) continue;
        for (const json& entry : bundle["Descriptors"]) {
            if (!entry.is_object() || !entry.contains("Class") || entry["Class"] != "XCustomDescriptor" || !entry.contains("ResourceId") ||
                !entry["ResourceId"].is_string() || !entry.contains("InitCallbackIndex") || !entry["InitCallbackIndex"].is_number_integer())
                continue;
            const int64_t init = entry["InitCallbackIndex"].get<int64_t>();
            // An index outside the callback list is skipped before it is used as a subscript; -1
            // means no callback.
            if (init < 0 || init >= static_cast<int64_t>(callbacks.size())) continue;
            if (const uint32_t n = ParticleCreatorGrid(callbacks[static_cast<size_t>(init)]))
                (*pGrids)[entry["ResourceId"].get<std::string>()] = n;
        }
    }
    return true;
}

int RunBundleCompiler(int argc, const char* const* argv, std::ostream& err)
{
    namespace fs = std::filesystem;
    BundleSources sources;
    const bool fonts = argc == 5 && std::string(argv[1]) == "--fonts";
    if (argc != 3 && !fonts) {
        err << kUsage;
        return 2;
    }
    if (fonts) {
        sources.fontFolder = argv[2];
        // After the shift, argv[1] is the manifest and argv[2] the folder in both forms of the
        // command line.
        argv += 2;
    }
    auto fail = [&](const std::string& file, const std::string& what) {
        err << "bdlc: " << file << ": " << what << "\n";
        return 1;
    };
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) return fail(argv[1], "cannot be opened");
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<CompiledFile> files;
    std::string error;
    sources.folder = fs::path(argv[1]).parent_path().string();
    // A manifest in the working folder has no parent path. An empty folder would mean to
    // MakePrototype and ReadRules that no files can be read, so it becomes ".".
    if (sources.folder.empty()) sources.folder = ".";
    // Everything is compiled in memory before the output folder is touched, so a faulty manifest
    // changes nothing on disk.
    if (!CompileBundles(text.str(), &files, &error, sources)) return fail(argv[1], error);

    const fs::path folder = argv[2];
    // Lies inside the output folder, so moving a file into place is a rename within that folder
    // and not a copy.
    const fs::path temporary = folder / ".bdlc-partial";
    std::error_code ec;
    // Clears what an interrupted run may have left. Its error code is overwritten by the next
    // call, which is the one that counts.
    fs::remove_all(temporary, ec);
    fs::create_directories(temporary, ec);
    if (ec) return fail(temporary.string(), "cannot be made");
    for (const CompiledFile& f : files) {
        std::ofstream out(temporary / f.name, std::ios::binary | std::ios::trunc);
        // The flush makes errors of buffered writing show here, while the old bundles are still in
        // place.
        if (!out.write(f.bytes.data(), static_cast<std::streamsize>(f.bytes.size())) || !out.flush()) {
            fs::remove_all(temporary, ec);
            return fail((folder / f.name).string(), "cannot be written");
        }
    }
    // Starts only when every file has been written, so a failed write leaves the earlier bundles
    // as they were.
    for (const CompiledFile& f : files) {
        fs::rename(temporary / f.name, folder / f.name, ec);
        if (ec) return fail((folder / f.name).string(), "cannot be put in place");
    }
    // The result is ignored: the bundles are in place, and a remaining folder is cleared by the
    // next run.
    fs::remove_all(temporary, ec);
    return 0;
}
