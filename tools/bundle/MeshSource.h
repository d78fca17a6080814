// The bundle compiler's mesh kind: a flat textured model from a hand-written JSON source, as an
// XMeshDescriptor holding the model's graph and its clips.
//
//   { "Picture": "pictures/Reticle.json",
//     "Nodes": [ { "Name": "Ring", "Translate": [0, 0, 0], "Rotate": [0, 0, 0], "Scale": [1, 1, 1],
//                  "Quads": [ { "Rect": [-1, -1, 1, 1], "Uv": [0, 0, 64, 64], "Colour": [255, 255, 255, 255] } ] },
//                { "Name": "Dot", "Parent": "Ring", "Quads": [ { "Rect": [-0.2, -0.2, 0.2, 0.2], "Z": 0.1 } ] } ],
//     "Clips": [ { "Name": "Idle", "Length": 1,
//                  "Tracks": [ { "Node": "Ring", "Field": "Rotate", "Axis": "z", "Keys": [[0, 0], [1, 6.25]] } ] } ] }
//
// "Picture" is the texture: a picture source (pictc) as an object (whose file names are found
// beside the mesh source) or as the name of a file beside the mesh source; without it the quads are drawn in their colours alone. Nodes are
// named groups under the model's root (named after the resource) or under an earlier node
// ("Parent"), each with a transform and its quads in one shape. A quad is the rectangle
// [left, bottom, right, top] in model units at depth "Z" (0 unless given), textured with the
// picture's pixels [left, top, right, bottom] ("Uv", counted from the picture's top left; the
// whole picture unless given) and tinted by "Colour" (white unless given). Everything is drawn
// alpha-blended in node order, over what the layer drew before.
//
// A clip moves node transforms: each track is one component ("Axis" x, y or z) of one field
// ("Translate", "Rotate" in radians, "Scale") of a node, keyed by [time, value] pairs in
// increasing time from 0 to the clip's "Length" in seconds, straight between keys (or held
// until the next key with "Step": true) and held before the first key and after the last. Times
// and values are stored as half floats (about three significant digits). Where two playing
// clips move the same component the model shows their weighted mean. The library keeps its
// clips in name order, so a clip's number is its place among the names sorted byte by byte.
#pragma once
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "src/core/object/QimPtr.h"

class XMeshDescriptor;
class XSimpleShader;
struct Picture;

struct MeshSourceFolders {
    std::string folder;      // where file names of the source are found
    std::string fontFolder;  // the fonts of the picture source
};

// The model's shader, named after it: the picture of the source's "Picture" (a picture source
// or the name of a file beside the source, whose placeholders the source's "PictureValues"
// fill) on a clamped texture map, or no texture without one, drawn alpha-blended over what
// the layer drew before. False with a reason.
bool BuildModelShader(const nlohmann::json& source, const std::string& name, const MeshSourceFolders& folders, Picture* pPicture,
                      QimPtr<XSimpleShader>* pShader, std::string* pError);
// What a flat model holds by name, for the checks of the model rules: its clips with their
// lengths and its nodes, each in name order (the library's clip order).
struct MeshParts {
    std::vector<std::pair<std::string, float>> clips;
    std::vector<std::string> nodes;
};
// The descriptor of the source, its graph named after `name`; false with a reason for a
// source it refuses. With pParts, what the model holds.
bool BuildMeshDescriptor(const nlohmann::json& source, const std::string& name, const MeshSourceFolders& folders,
                         QimPtr<XMeshDescriptor>* pDescriptor, std::string* pError, MeshParts* pParts = nullptr);
// Builds a model from its source with the folders of its file names; false with a reason.
using ModelSourceBuild = std::function<bool(const nlohmann::json&, const MeshSourceFolders&, std::string*)>;
// The source file read and built, its file names found beside it; its reasons start "FILE: ".
bool BuildModelSourceFile(const std::string& path, const std::string& fontFolder, const ModelSourceBuild& build, std::string* pError);
// The source file read and built, its file names found beside it; its reasons start "FILE: ".
bool BuildMeshDescriptorFile(const std::string& path, const std::string& name, const std::string& fontFolder,
                             QimPtr<XMeshDescriptor>* pDescriptor, std::string* pError, MeshParts* pParts = nullptr);
