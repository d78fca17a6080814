// The bundle compiler bdlc: makes the bundle string tables "BundleStrings.qim" and every bundle
// of a JSON manifest in one run. Descriptors are made by class name through the class registry
// and read their members from the manifest entry through their own Read slot; the engine's
// binary writer writes the files, so the same manifest gives the same bytes every time.
//
// A manifest:
//   { "BundleStrings": { "SceneNames": [...], "CallbackFunctions": [...], "CustomData": [...] },
//     "Bundles": [ { "File": "Startup.bdl",
//                    "Descriptors": [ { "Class": "XNullDescriptor", "ResourceId": "Locator" }, ... ] } ] }
// Every key of a descriptor entry but "Class" and a source key is a field the descriptor reads
// ("ResourceId", "SectionId", a custom descriptor's "Flags", "SceneIndex", "InitCallbackIndex",
// "InitInstCallbackIndex", "CustomDataIndex"); a field left out keeps the class's default.
// Kinds that hold graphs name their source, a file beside the manifest, and the tool makes a
// prototype descriptor from it through the engine's classes, whose values the entry's fields
// then override:
//   "Picture": a picture source (pictc) for an XSpriteSetDescriptor or XBitmapDescriptor: an
//       A8R8G8B8 image on a clamped texture map of a texture font with one texture rectangle
//       per frame ("FramesAcross" x "FramesUp" of the picture, 1 x 1 unless the entry says,
//       or a sprite set's "FrameList" of texel rectangles [x, y, width, height] from the
//       picture's top left, each inside it and apart from the others unless it repeats one),
//       over a sprite set; drawn alpha-blended over everything. "PictureValues", an object of
//       strings, fills the source's "$(NAME)" as pictc's --set does, so that a bitmap of a
//       bundle is the picture of a file the picture tool paints with those values;
//   "FontSource": a font source (fontc) for an XTextDescriptor: the font's pages, graph and
//       character map;
//   "Mesh": a mesh source (MeshSource.h) for an XMeshDescriptor: a flat textured model with its
//       named nodes and clips ("Flags", "SceneIndex" and "InitCallbackNameIndex" as the entry
//       gives them), which the model rules check as they do cut-out models.
//   "CutOut": a cut-out rig (CutOutSource.h) for an XMeshDescriptor: flat parts sampled into a
//       complete cut-out library, its clips in the rig's order.
//
// The manifest's "ClipLengths" names the clip-length table (ClipLengthTable.h), a file beside
// it: every clip of a logic-owned cut-out model has its row there with its frames and length,
// and every row names a clip the manifest builds. Its "ModelRules" names the model rules
// (ModelRules.h), a file beside it: each cut-out or flat model they name has the clips and nodes the
// game looks up, clip 0 where the game takes it, and clip lengths within their bounds; every
// model they name is built.
//
// Everything is checked before anything is written: names (resource, scene, callback and
// bundle names) are 1 to 255 bytes of letters, digits, blank, '.' and '_'; resource names are
// unique in their bundle after folding case and those three characters (the manager's name index
// holds them as one); scene, callback and bundle names have distinct name hashes (the manager
// compares them by hash alone); a scene byte names a scene, callback and custom-data indices are
// -1 or name an entry of their list; a custom descriptor made by a particle creator
// ("Create1x1Particle" ... "Create4x4AdditiveParticle") names by its custom data a bitmap of its
// own bundle (not a text the manager reads as a number) whose frame grid is the creator's.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

// Where source keys find their files: the manifest's folder and the font folder. A key
// is refused while its folder is empty.
struct BundleSources {
    std::string folder;
    std::string fontFolder;
};

struct CompiledFile {
    std::string name;   // in the output folder
    std::string bytes;
};

// The string tables first, then the bundles in manifest order. False with
// "ENTRY: reason" for the first fault found.
bool CompileBundles(const std::string& manifestText, std::vector<CompiledFile>* pFiles, std::string* pError,
                    const BundleSources& sources = {});

// The frames across of a particle creator's grid ("Create4x4AdditiveParticle": 4); 0 for a
// callback name that is no particle creator.
uint32_t ParticleCreatorGrid(const std::string& callback);
// The particle descriptors of a manifest's bundles: each custom descriptor whose init callback is
// a particle creator, by resource name, with the creator's frames across. Only the manifest's
// shape is checked (a JSON object with a "Bundles" list); entries that are not such descriptors
// are passed by. False with a reason for a manifest of another shape.
bool ListParticleDescriptors(const std::string& manifestText, std::map<std::string, uint32_t>* pGrids, std::string* pError);

// bdlc [--fonts FOLDER] MANIFEST OUT-FOLDER: 0 on success; 1 with one line "bdlc: FILE: ENTRY: reason" on the
// error stream and nothing written; 2 with the usage for a wrong command line. The files are
// written to a temporary folder inside OUT-FOLDER and renamed into place, so an interrupted run
// leaves no half-written bundle. Needs the engine started with the object file tool's classes.
int RunBundleCompiler(int argc, const char* const* argv, std::ostream& err);
