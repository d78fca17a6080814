// The model rules of the content (content/rules/model_rules.json): what the game code asks of a
// cut-out model or a sprite set by name, and the bounds that the clips it times must keep.
//
//   { "frimbo": { "Clips": ["Base", "Walk", "LookAround"],
//                 "Nodes": ["Hat1"],
//                 "Lengths": [ { "Clips": ["LookAround"], "AtLeast": 2, "Why": "the look phase runs to 2 s" } ] } }
//
// "For" says what the game uses the model for (the weapon kinds that show it), named in every
// reason the model is refused; "Clips" are the clips the code looks up, the first of them the
// model's clip 0 (the clip a lookup that fails would play); "Nodes" the nodes it looks up; each
// entry of "Lengths" bounds the lengths of its clips in seconds: "Above", "AtLeast" or "AtMost"
// (one or more), with the reason the game has for it; "OnlyClips": true refuses a model holding
// a clip beyond "Clips" (a weapon page's buttons are its clips, one for each button of the
// table). The bundle compiler checks every cut-out and flat model the rules name and fails the
// build for a rule it breaks, or for a rule that names a model it does not build. A flat
// model's clips stand in name order, so its clip 0 is the first name.
// A sprite set the game draws frame by frame has "Frames" (its frame count) and may have
// "FramesAcross" (the frames of a row; 1 stacks them) in place of clips and nodes:
//
//   { "Girder": { "For": "the girder cursor", "Frames": 8, "FramesAcross": 1 } }
//
// A picture the game reads by rectangles (an atlas: a sprite set or a bitmap) has "Size" (its
// width and height in pixels, as its users state them) and "Rects": each rectangle [x, y,
// width, height] in texels from the picture's top left, the frame's name and the user that
// reads it; "In" [width, height] gives the texture size a user states its rectangle in when
// it is not the picture's (the rectangle is then read in texture units, a fraction of each
// side). The picture must be of that size, each rectangle non-empty and inside it, and the
// picture draws no text (its labels are text keys, set over it), or the build fails:
//
//   { "ScreenButtons": { "Size": [128, 128], "Rects": [
//       { "Frame": "Back", "Rect": [2, 5, 43, 43], "For": "the screens' back button" } ] } }
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/bundle/CutOutSource.h"

class ModelRules {
public:
    // A rectangle of an atlas rule: the frame's name, its user and where it lies.
    struct AtlasRect {
        std::string frame, user;
        double rect[4] = {};
        double in[2] = {};  // the user's texture size; 0: the picture's
    };
    // False with "model "M": reason" for rules it refuses: an object of models, each with its
    // lists of names (every name once in its list) and length bounds of the clips it names.
    bool Parse(const std::string& text, std::string* pError);
    // False with "clip "C": reason" or "node "N": reason" for the first rule the model breaks; a
    // model the rules do not name passes. The noun names the model's kind in the reasons (a
    // cut-out model's "rig").
    bool Check(const std::string& model, const std::vector<CutOutClip>& clips, const std::vector<std::string>& nodes,
               std::string* pError, const std::string& noun = "rig");
    // False with "a sheet of ...: reason" when the sprite set's frames are not those its rule
    // gives; a sprite set the rules do not name passes.
    bool CheckSheet(const std::string& name, uint32_t across, uint32_t up, uint32_t frames, std::string* pError);
    // False with "frame "F" ...: reason" (or the size's or the text's reason) when the drawn
    // picture of a sprite set or bitmap breaks its atlas rule; a picture the rules give no
    // "Size" passes.
    bool CheckAtlas(const std::string& name, uint32_t width, uint32_t height, bool drawsText, std::string* pError);
    // The first model of the rules that no check has met: quoted, with what it is for and the
    // kind the manifest should build it as ("... as a cut-out model"); or empty.
    std::string FirstUnchecked() const;

private:
    struct Bound {
        std::vector<std::string> clips;
        double above = -1, atLeast = -1, atMost = -1;  // -1: no such bound
        std::string why;
    };
    struct Rules {
        std::string forWhat;
        std::vector<std::string> clips, nodes;
        std::vector<Bound> lengths;
        uint32_t frames = 0, across = 0;  // a sprite set's frames: 0 for a cut-out model
        uint32_t width = 0, height = 0;   // an atlas's size: 0 for no atlas rule
        std::vector<AtlasRect> rects;
        bool onlyClips = false;
        bool checked = false;
    };
    std::map<std::string, Rules> m_models;
    std::vector<std::string> m_order;
};
