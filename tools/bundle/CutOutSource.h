// The bundle compiler's cut-out kind: a rig of flat parts from a hand-written JSON source,
// sampled into a complete cut-out library (XPaperClipLibrary) that an XMeshDescriptor holds.
//
//   { "Picture": "GravePicture.json",
//     "Frames": [[0, 0, 32, 48], [32, 0, 64, 48]],
//     "FrameLength": 0.0625,
//     "LogicOwned": true,
//     "Nodes": [ { "Name": "Stone", "Rect": [-1, 0, 1, 3], "Frame": 0 },
//                { "Name": "Ornament", "Rect": [-0.5, 1, 0.5, 2], "Z": 0.1, "Frame": 1,
//                  "Translate": [0, 0.5, 0], "Rotate": 0, "Scale": [1, 1] } ],
//     "Order": ["Stone", "Ornament"],
//     "Variants": { "G1": { "Stone": 0, "Ornament": 1 } },
//     "Clips": [ { "Name": "GraveBob", "Frames": 32, "Order": [1, 0],
//                  "Keys": [ { "Node": "Ornament", "At": 16, "Translate": [0, 0.75, 0], "Rotate": 10, "Frame": 1 } ] } ] }
//
// "Picture" is a picture source (pictc), as an object or the name of a file beside the rig
// (whose placeholders "$(NAME)" the object "PictureValues" fills, so a rig can wear a family's
// picture: { "Picture": "../../addons/SkinSmall.json", "PictureValues": { "BODY": "200, 60, 50" } });
// "Frames" are its texture frames, pixel rectangles [left, top, right, bottom] counted from the
// picture's top left. A node is a part: the rectangle "Rect" [left, bottom, right, top] in
// model units at depth "Z", showing the whole of its texture frame "Frame", placed by its base
// pose ("Translate" x y z, "Rotate" in degrees anticlockwise, "Scale" x y). Nodes are named
// (the code finds them by name) and drawn in "Order" (node names or indices; the list order
// unless given); a clip may draw in its own order. A node with a "Parent" (an earlier node) is
// posed in its parent's frame: its base pose and keys place it on the parent as it moves, and
// the library holds the placement in the model that results.
//
// A clip is "Frames" frames of "FrameLength" seconds each (a multiple of 1/32 s, so that every
// clip length is an exact float). Its keys pose a node ("Node", a name or an index) at frame
// "At": the parts a key gives are straight between the keys that give them (the texture frame
// is held until the next), the base pose stands as a key at frame 0 unless a key is there, and
// the last key holds to the end. Clips keep the rig's order: clip 0 is the first listed.
//
// "Variants" makes a family of models from one rig: the model of a variant's name takes the
// texture frames it gives its nodes (by name); a rig with variants builds only those models.
// "LogicOwned": the game logic plays every clip of the model, so each clip's length is a game
// rule that the clip-length table must hold.
//
// Matrix and translation values are 16-bit fixed point with 7 fraction bits, so every one lies
// in [-256, 255.9921875]; at most 64 nodes, 256 texture frames, 256 clips of at most 4096
// frames and 1,048,576 node poses in all (frames x nodes over the clips); names of nodes and
// clips are unique.
#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "src/core/object/QimPtr.h"
#include "src/scene/animation/XPaperClipLibrary.h"
#include "tools/bundle/MeshSource.h"

class XMeshDescriptor;
class XSimpleShader;

struct CutOutClip {
    std::string name;
    uint32_t frames = 0;
    float length = 0.0f;  // frames x the frame length, as the mesh instance reckons it
};

struct CutOutModel {
    // The descriptor holds a copy of the library: the descriptor's writer strips what a complete
    // cut-out mesh does not need, and the library stays as it was built.
    QimPtr<XMeshDescriptor> descriptor;
    QimPtr<XPaperClipLibrary> library;
    bool logicOwned = false;
    std::vector<CutOutClip> clips;
};

// The picture of a rig on its texture (its shader named after the picture's file, or after the
// model when the rig holds the picture itself), which the models of one rig share.
struct CutOutPicture {
    QimPtr<XSimpleShader> shader;
    uint32_t width = 0, height = 0;
};

// The model of the rig named `name`; false with "MODEL: where: reason" for a rig it refuses.
// With a picture that holds a shader, the model uses it instead of drawing the rig's; with an
// empty one, the picture drawn is kept there.
bool BuildCutOutModel(const nlohmann::json& source, const std::string& name, const MeshSourceFolders& folders, CutOutModel* pModel,
                      std::string* pError, CutOutPicture* pPicture = nullptr);
// The rig file read and built; its reasons start "FILE: MODEL: ".
bool BuildCutOutModelFile(const std::string& path, const std::string& name, const std::string& fontFolder, CutOutModel* pModel,
                          std::string* pError, CutOutPicture* pPicture = nullptr);
// A copy of the descriptor with its own graph set and cut-out library, for a writer to strip.
QimPtr<XMeshDescriptor> CloneCutOutDescriptor(XPaperClipLibrary* pLibrary, const std::string& name);
