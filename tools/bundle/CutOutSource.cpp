/*
 * Turns a JSON rig of flat rectangles, posed by sparse keys, into a sampled clip library and a
 * mesh descriptor around a copy of it. BuildCutOutModel reads the picture, texture frames, nodes,
 * variant and clips in that order, because each step is checked against the counts and names of
 * the ones before. For each clip, ReadKeys sorts the keys by node, Channel fills in the frames
 * between them, Place carries the poses through the parents, and SampleClip packs the result as
 * 16-bit values. The helpers share one SourceReader, whose error text becomes the reason that
 * BuildCutOutModel reports under the model's name.
 */
#include "tools/bundle/CutOutSource.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <optional>
#include <type_traits>

#include "src/app/resources/mesh/XMeshDescriptor.h"
#include "src/core/object/Qimmo.h"
#include "src/scene/graph/XGraphSet.h"
#include "src/scene/shading/XShader.h"
#include "tools/bundle/SourceReader.h"
#include "tools/picture/Picture.h"

using nlohmann::json;

namespace {

// The cut-out instance keeps overrides for 64 node indices.
constexpr size_t kMaxNodes = 64;
constexpr size_t kMaxTextureFrames = 256;  // a node's texture frame is a byte
constexpr size_t kMaxClips = 256;
constexpr int64_t kMaxFrames = 4096;
// This limit holds for one clip, not for the whole rig.
constexpr size_t kMaxKeys = 4096;
// Node poses over all clips of a rig: its frame data stays within 16 MB.
constexpr uint64_t kMaxPoses = uint64_t{1} << 20;
// Fixed point with 7 fraction bits in 16 bits.
constexpr double kFixedLow = -256.0, kFixedHigh = 255.9921875;
// A power of two, so frame lengths are exact in a float. The longest clip, 4096 frames of 60 s, is
// 7864320 units of 1/32 s, which still fits the 24-bit mantissa, so clip lengths are exact too.
constexpr double kFrameLengthUnit = 1.0 / 32.0;

// A pose relative to the parent node, or to the model for a node without one. The defaults are the
// identity and apply to each part that the rig leaves out.
struct Pose {
    double translate[3] = {0, 0, 0};
    double rotate = 0;  // degrees, anticlockwise
    double scale[2] = {1, 1};
    int64_t frame = 0;
};

// One key of one node: the parts it gives.
struct Key {
    int64_t at = 0;
    // Sorting by frame loses the place in the source, which error messages still need.
    size_t index = 0;  // in the clip's list of keys
    std::optional<std::array<double, 3>> translate;
    std::optional<double> rotate;
    std::optional<std::array<double, 2>> scale;
    std::optional<int64_t> frame;
};

struct Node {
    std::string name;
    double rect[4];  // left, bottom, right, top
    double z = 0;
    Pose pose;
    std::optional<size_t> parent;  // an earlier node, in whose frame this one is posed
};

// A node's placement in the model: the matrix (x' = m0 x + m1 y, y' = m2 x + m3 y), the
// translation and the texture frame.
struct Placement {
    double m[4] = {1, 0, 0, 1};
    double t[3] = {0, 0, 0};
    int64_t frame = 0;
};

// An integer that indexes a table of `count` entries.
bool IndexOf(const json& v, size_t count)
{
    // The comparison is made in 64 bits before any narrowing, so a huge index is refused rather
    // than wrapped. Negative values take the signed branch and fail there.
    return v.is_number_unsigned() ? v.get<uint64_t>() < count : v.is_number_integer() && v.get<int64_t>() >= 0 && uint64_t(v.get<int64_t>()) < count;
}

// The reader of a rig's node references, texture frames, drawing orders and pose parts.
class RigReader {
public:
    explicit RigReader(std::string* pError) : r(pError) {}

    // Accepts a name or an index and looks only at the nodes it is given. ReadNode relies on that:
    // it passes just the earlier nodes, so a parent cannot come later in the list.
    bool NodeRef(const json& v, const std::string& where, const std::vector<Node>& nodes, size_t* pIndex)
    {
        if (v.is_string()) {
            for (size_t i = 0; i < nodes.size(); ++i)
                if (nodes[i].name == v.get_ref<const std::string&>()) return *pIndex = i, true;
            return r.Fail(where + ": no node " + Quoted(v.get<std::string>()));
        }
        if (!v.is_number_integer()) return r.Fail(where + " is neither a node name nor a node index");
        if (!IndexOf(v, nodes.size()))
            return r.Fail(where + ": the node index " + v.dump() + " is past the " + std::to_string(nodes.size()) + " nodes");
        *pIndex = static_cast<size_t>(v.get<int64_t>());
        return true;
    }
    bool Frame(const json& v, const std::string& where, size_t frames, int64_t* pOut)
    {
        // The type is tested apart from the range so that a wrong type and an index too large get
        // different messages.
        if (!v.is_number_integer()) return r.Fail(where + " is not a texture frame index");
        if (!IndexOf(v, frames))
            return r.Fail(where + ": the texture frame " + v.dump() + " is past the " + std::to_string(frames) + " frames");
        *pOut = v.get<int64_t>();
        return true;
    }
    // A drawing order: node references, each node at most once.
    bool Order(const json& v, const std::string& where, const std::vector<Node>& nodes, std::vector<uint8_t>* pOrder)
    {
        // A shorter list is accepted, and so is an empty one: a node may be left out of the order,
        // but not listed twice.
        if (!v.is_array() || v.size() > nodes.size()) return r.Fail(where + " is not a list of at most " + std::to_string(nodes.size()) + " nodes");
        std::vector<bool> drawn(nodes.size(), false);
        for (size_t i = 0; i < v.size(); ++i) {
            size_t node = 0;
            if (!NodeRef(v[i], where + "[" + std::to_string(i) + "]", nodes, &node)) return false;
            if (drawn[node]) return r.Fail(where + ": draws " + Quoted(nodes[node].name) + " twice");
            drawn[node] = true;
            // The index fits a byte because BuildCutOutModel limits the rig to 64 nodes before it
            // reads any order.
            pOrder->push_back(static_cast<uint8_t>(node));
        }
        return true;
    }
    // The parts of a pose that the object gives; the others stay.
    bool Parts(const json& v, const std::string& where, size_t frames, Key* pKey)
    {
        // An absent member leaves its optional empty, which differs from a given 0. ReadNode then
        // keeps the default pose for that part, and Channel skips the key for that part only.
        double t[3], s[2], a = 0;
        if (v.contains("Translate")) {
            if (!r.Numbers(v["Translate"], where + ": \"Translate\"", 3, -1e6, 1e6, t)) return false;
            pKey->translate = {t[0], t[1], t[2]};
        }
        if (v.contains("Rotate")) {
            if (!r.Number(v["Rotate"], where + ": \"Rotate\"", -1e6, 1e6, &a)) return false;
            pKey->rotate = a;
        }
        if (v.contains("Scale")) {
            if (!r.Numbers(v["Scale"], where + ": \"Scale\"", 2, -1e6, 1e6, s)) return false;
            pKey->scale = {s[0], s[1]};
        }
        if (v.contains("Frame")) {
            int64_t f = 0;
            if (!Frame(v["Frame"], where + ": \"Frame\"", frames, &f)) return false;
            pKey->frame = f;
        }
        return true;
    }

    // Public because ReadNode, ReadKeys and BuildCutOutModel report through this same reader.
    SourceReader r;
};

// Cosine and sine of the angle in degrees, exact at the quarter turns.
void CosSin(double degrees, double* pC, double* pS)
{
    const double turns = degrees / 90.0;
    // Library cosines of a quarter turn come out as tiny values instead of 0, so whole quarter
    // turns are taken from a table.
    if (turns == std::floor(turns)) {
        // fmod keeps the sign of its input, hence the added 4 and the second fmod. For -90
        // degrees, turns is -1, which becomes 3 and gives cosine 0 and sine -1; 450 degrees
        // becomes 1 and gives 0 and 1.
        const int64_t q = static_cast<int64_t>(std::fmod(std::fmod(turns, 4.0) + 4.0, 4.0));
        const double c[4] = {1, 0, -1, 0}, s[4] = {0, 1, 0, -1};
        *pC = c[q];
        *pS = s[q];
        return;
    }
    const double radians = degrees * (3.14159265358979323846 / 180.0);
    *pC = std::cos(radians);
    *pS = std::sin(radians);
}

// One part of a node's pose through a clip: the keys that give it, the base value standing as a
// key at frame 0 unless a key is there. Read at frames in increasing order, straight (or held)
// between its keys and held after the last, in one pass over the keys.
template <class T>
class Channel {
public:
    // The keys must be sorted by frame without duplicates, as ReadKeys leaves them. The getter
    // picks one optional out of each key, so a key that only rotates has no effect on the
    // translation channel.
    template <class Get>
    Channel(const std::vector<Key>& keys, const T& base, bool held, Get get) : m_bHeld(held)
    {
        for (const Key& k : keys)
            if (const auto& v = get(k)) {
                // With a first key at frame 5, the base value goes in at frame 0 and the part
                // moves from it towards that key. A first key at frame 0 replaces the base value
                // altogether.
                if (m_keys.empty() && k.at != 0) m_keys.emplace_back(0, base);
                m_keys.emplace_back(k.at, *v);
            }
        if (m_keys.empty()) m_keys.emplace_back(0, base);
    }
    // The position only moves forward, so a call with a smaller frame than the one before would
    // read from the wrong pair of keys. SampleClip makes new channels for each node and counts the
    // frames upwards.
    T At(int64_t f)
    {
        while (m_next + 1 < m_keys.size() && m_keys[m_next + 1].first <= f) ++m_next;
        const auto& [fromAt, from] = m_keys[m_next];
        // Texture frames are held because a value between two indices would pick an unrelated
        // picture.
        if (m_bHeld || m_next + 1 == m_keys.size()) return from;
        const auto& [toAt, to] = m_keys[m_next + 1];
        // The key frames differ, so the divisor is never 0. Between 0 at frame 4 and 10 at frame
        // 8, frame 5 gives u = 0.25 and the value 2.5.
        const double u = static_cast<double>(f - fromAt) / static_cast<double>(toAt - fromAt);
        if constexpr (std::is_arithmetic_v<T>) {
            // The cast lets this branch compile for the integer texture frame as well, though that
            // channel is held and returns earlier.
            return static_cast<T>(from + (to - from) * u);
        } else {
            T out = from;
            for (size_t i = 0; i < out.size(); ++i) out[i] = from[i] + (to[i] - from[i]) * u;
            return out;
        }
    }

private:
    bool m_bHeld;
    std::vector<std::pair<int64_t, T>> m_keys;
    // The key in force at the frame last read.
    size_t m_next = 0;
};

// The eight values of a node's pose: the matrix, the translation, the texture frame.
using Record = std::array<int16_t, kPaperBaseValues>;

// Rounds to the nearest 1/128: 0.3 becomes 38, which reads back as 0.296875. The limits are
// -32768/128 and 32767/128, so a value that passes fits 16 bits after rounding.
bool Fixed(double v, const std::string& what, SourceReader& r, int16_t* pOut)
{
    // Written as a negated range so that a NaN, which fails every comparison, is refused too.
    if (!(v >= kFixedLow && v <= kFixedHigh))
        return r.Fail(what + " value " + std::to_string(v) + " lies outside the fixed-point range [-256, 255.9921875]");
    *pOut = static_cast<int16_t>(std::lround(v * kPaperFixedOne));
    return true;
}

// The pose in the frame of the parent's placement (none for a node without parent).
Placement Place(const Pose& pose, const Placement* pParent)
{
    double c = 1, s = 0;
    CosSin(pose.rotate, &c, &s);
    Placement local;
    // Scale comes first, then rotation. With scale (2, 1) and 90 degrees this is {0, -1, 2, 0},
    // which takes the point (1, 0) to (0, 2).
    const double m[4] = {pose.scale[0] * c, -pose.scale[1] * s, pose.scale[0] * s, pose.scale[1] * c};
    std::copy(m, m + 4, local.m);
    std::copy(pose.translate, pose.translate + 3, local.t);
    local.frame = pose.frame;
    if (!pParent) return local;
    const Placement& p = *pParent;
    // Starting from the local placement keeps the node's own texture frame, which is not inherited
    // from the parent.
    Placement world = local;
    world.m[0] = p.m[0] * m[0] + p.m[1] * m[2];
    world.m[1] = p.m[0] * m[1] + p.m[1] * m[3];
    world.m[2] = p.m[2] * m[0] + p.m[3] * m[2];
    world.m[3] = p.m[2] * m[1] + p.m[3] * m[3];
    // The child's offset is turned and scaled by the parent before the parent's own translation is
    // added. Under a parent at (10, 0) turned by 90 degrees, a child at (2, 0) ends up at (10, 2).
    world.t[0] = p.m[0] * local.t[0] + p.m[1] * local.t[1] + p.t[0];
    world.t[1] = p.m[2] * local.t[0] + p.m[3] * local.t[1] + p.t[1];
    // Depth only adds up; the parent's matrix acts on x and y alone.
    world.t[2] = local.t[2] + p.t[2];
    return world;
}

// Slots 0 to 3 are the matrix, 4 to 6 the translation and 7 the texture frame, and SampleClip
// slices records by these positions. The range check sees the placement in the model, so a node
// with small values of its own can still fail through its parents.
bool PoseRecord(const Placement& place, const std::string& where, SourceReader& r, Record* pRecord)
{
    for (int i = 0; i < 4; ++i)
        if (!Fixed(place.m[i], where + ": a matrix", r, &(*pRecord)[i])) return false;
    for (int i = 0; i < 3; ++i)
        if (!Fixed(place.t[i], where + ": a translation", r, &(*pRecord)[4 + i])) return false;
    (*pRecord)[7] = static_cast<int16_t>(place.frame);
    return true;
}

// Sizes the target to the vector and copies it over. The largest input is the frame data, at most
// 8388608 values under kMaxPoses, so the 32-bit count holds it.
template <class T>
void Fill(XMFArray<T>& array, const std::vector<T>& values)
{
    T* p = array.MakeWritable(static_cast<uint32_t>(values.size()));
    std::copy(values.begin(), values.end(), p);
}

XPaperNode* NewPart(const Node& node, int64_t frame)
{
    XPaperNode* part = QimNewContainer<XPaperNode>();
    part->SetName(XString(node.name.c_str()));
    part->SetTextureFrameID(static_cast<uint8_t>(frame));
    // Two anticlockwise triangles over the rectangle, the whole texture frame on it.
    const int corners[6][2] = {{0, 1}, {2, 1}, {0, 3}, {2, 1}, {2, 3}, {0, 3}};
    std::vector<XMath::XVector3f> positions;
    std::vector<float> uvs;
    for (const auto& corner : corners) {
        // A corner is a pair of indices into the rectangle: 0 or 2 picks left or right, 1 or 3
        // picks bottom or top.
        positions.push_back({static_cast<float>(node.rect[corner[0]]), static_cast<float>(node.rect[corner[1]]), static_cast<float>(node.z)});
        // U runs from 0 at the left to 1 at the right and V from 0 at the bottom to 1 at the top,
        // in line with the texture frames, whose offsets also count from the bottom.
        uvs.push_back(corner[0] == 0 ? 0.0f : 1.0f);
        uvs.push_back(corner[1] == 1 ? 0.0f : 1.0f);
    }
    Fill(part->GetPositions(), positions);
    Fill(part->GetUVs(), uvs);
    return part;
}

// Samples the clip's frames into its FrameData: the base pose of every node (frame 0), then one
// block per later frame holding only the parts that change in some frame.
bool SampleClip(const std::vector<Node>& nodes, const std::vector<std::vector<Key>>& keys, int64_t frames, const std::string& where,
                SourceReader& r, XPaperClip* pClip)
{
    const size_t n = nodes.size();
    // Both tables are indexed by frame, then node. The placements stay in double so that children
    // build on unrounded parents; only the records are rounded.
    std::vector<std::vector<Record>> records(static_cast<size_t>(frames), std::vector<Record>(n));
    std::vector<std::vector<Placement>> placed(static_cast<size_t>(frames), std::vector<Placement>(n));
    // Nodes are the outer loop so that each channel sees its frames in increasing order and a
    // parent is finished for the whole clip before its children need it.
    for (size_t i = 0; i < n; ++i) {
        const Pose& base = nodes[i].pose;
        using Vector3 = std::array<double, 3>;
        using Vector2 = std::array<double, 2>;
        Channel<Vector3> translate(keys[i], Vector3{base.translate[0], base.translate[1], base.translate[2]}, false,
                                   [](const Key& k) -> const auto& { return k.translate; });
        Channel<double> rotate(keys[i], base.rotate, false, [](const Key& k) -> const auto& { return k.rotate; });
        Channel<Vector2> scale(keys[i], Vector2{base.scale[0], base.scale[1]}, false, [](const Key& k) -> const auto& { return k.scale; });
        // The texture frame is the one held channel; the others are interpolated.
        Channel<int64_t> frame(keys[i], base.frame, true, [](const Key& k) -> const auto& { return k.frame; });
        for (int64_t f = 0; f < frames; ++f) {
            Pose pose;
            const Vector3 t = translate.At(f);
            std::copy(t.begin(), t.end(), pose.translate);
            pose.rotate = rotate.At(f);
            const Vector2 sc = scale.At(f);
            std::copy(sc.begin(), sc.end(), pose.scale);
            pose.frame = frame.At(f);
            // Parents come first, so the parent's placement of the frame is there.
            placed[f][i] = Place(pose, nodes[i].parent ? &placed[f][*nodes[i].parent] : nullptr);
            if (!PoseRecord(placed[f][i], where + ": node " + Quoted(nodes[i].name) + " at frame " + std::to_string(f), r, &records[f][i]))
                return false;
        }
    }
    std::vector<uint32_t> active(n, 0), offsets(n, 0);
    uint32_t size = 0;
    for (size_t i = 0; i < n; ++i) {
        // Later frames are compared with frame 0 after rounding, so a drift too small to change
        // the stored value costs no space. One differing frame is enough to store that part in
        // every later frame.
        for (int64_t f = 1; f < frames; ++f) {
            const Record& a = records[0][i];
            const Record& b = records[f][i];
            if (!std::equal(a.begin(), a.begin() + 4, b.begin())) active[i] |= kPaperNodeMatrix;
            if (!std::equal(a.begin() + 4, a.begin() + 7, b.begin() + 4)) active[i] |= kPaperNodeTranslation;
            if (a[7] != b[7]) active[i] |= kPaperNodeTextureFrame;
        }
        // The offset is the node's position within a later frame's block. If the first node
        // changes only its translation (3 values) and the second its matrix and texture frame (5),
        // the offsets are 0 and 3 and the block holds 8 values.
        offsets[i] = size;
        size += PaperActiveValueCount(active[i]);
    }
    std::vector<int16_t> data;
    // Frame 0 is stored in full, eight values a node, whatever the active flags say.
    for (size_t i = 0; i < n; ++i) data.insert(data.end(), records[0][i].begin(), records[0][i].end());
    // The blocks all have the same size, so a frame can be found by multiplication: two nodes, ten
    // frames and a block of 8 give 16 + 9 * 8 = 88 values. A clip of one frame has no blocks.
    for (int64_t f = 1; f < frames; ++f)
        for (size_t i = 0; i < n; ++i) {
            const Record& v = records[f][i];
            // The parts written here, and their 4, 3 and 1 values, have to agree with what
            // PaperActiveValueCount counted for the offsets, or the nodes behind would be read
            // from the wrong place.
            if (active[i] & kPaperNodeMatrix) data.insert(data.end(), v.begin(), v.begin() + 4);
            if (active[i] & kPaperNodeTranslation) data.insert(data.end(), v.begin() + 4, v.begin() + 7);
            if (active[i] & kPaperNodeTextureFrame) data.push_back(v[7]);
        }
    pClip->SetNumFrames(static_cast<uint32_t>(frames));
    pClip->SetFrameNodeSize(size);
    Fill(pClip->GetActiveNodeElements(), active);
    Fill(pClip->GetNodeOffsets(), offsets);
    Fill(pClip->GetFrameData(), data);
    return true;
}

// Node i of the rig; its parent is one of the nodes before it.
bool ReadNode(RigReader& rig, const json& v, const std::string& where, size_t frames, const std::vector<Node>& nodes, size_t i, Node* pNode)
{
    SourceReader& r = rig.r;
    if (!r.Object(v, where, {"Name", "Parent", "Rect", "Z", "Frame", "Translate", "Rotate", "Scale"})) return false;
    // value() throws on anything but an object, so the Object check has to come first. A missing
    // member goes to the reader as null.
    if (!r.Name(v.value("Name", json()), where + ": \"Name\"", &pNode->name)) return false;
    if (v.contains("Parent")) {
        // Only the nodes before this one are offered, which rules out a node as its own parent and
        // any cycle, and gives SampleClip the order it depends on.
        const std::vector<Node> earlier(nodes.begin(), nodes.begin() + static_cast<std::ptrdiff_t>(i));
        size_t parent = 0;
        // NodeRef would also take an index; a parent must be given by name.
        if (!v["Parent"].is_string()) return r.Fail(where + ": \"Parent\" is not the name of an earlier node");
        if (!rig.NodeRef(v["Parent"], where + ": \"Parent\" is not an earlier node", earlier, &parent)) return false;
        pNode->parent = parent;
    }
    if (!r.Numbers(v.value("Rect", json()), where + ": \"Rect\"", 4, -1e6, 1e6, pNode->rect)) return false;
    if (!(pNode->rect[0] < pNode->rect[2] && pNode->rect[1] < pNode->rect[3]))
        return r.Fail(where + ": \"Rect\" is not [left, bottom, right, top] of some size");
    if (v.contains("Z") && !r.Number(v["Z"], where + ": \"Z\"", -1e6, 1e6, &pNode->z)) return false;
    // The node's own members are read with the same code as a key, then laid over the default
    // pose.
    Key parts;
    if (!rig.Parts(v, where, frames, &parts)) return false;
    Pose& pose = pNode->pose;
    if (parts.translate) std::copy(parts.translate->begin(), parts.translate->end(), pose.translate);
    if (parts.rotate) pose.rotate = *parts.rotate;
    if (parts.scale) std::copy(parts.scale->begin(), parts.scale->end(), pose.scale);
    if (parts.frame) pose.frame = *parts.frame;
    return true;
}

// The clip's keys, by node, in frame order.
bool ReadKeys(RigReader& rig, const json& clip, const std::string& where, const std::vector<Node>& nodes, size_t frames, int64_t clipFrames,
              std::vector<std::vector<Key>>* pKeys)
{
    SourceReader& r = rig.r;
    // One list for each node, left empty for a node without keys, so that SampleClip can index it
    // by node.
    pKeys->assign(nodes.size(), {});
    const json* list = nullptr;
    if (!r.List(clip, "Keys", where + ": ", kMaxKeys, &list)) return false;
    for (size_t k = 0; k < list->size(); ++k) {
        const json& v = (*list)[k];
        const std::string at = where + ": key " + std::to_string(k);
        if (!r.Object(v, at, {"Node", "At", "Translate", "Rotate", "Scale", "Frame"})) return false;
        size_t node = 0;
        Key key;
        if (!rig.NodeRef(v.value("Node", json()), at + ": \"Node\"", nodes, &node)) return false;
        // The last frame of the clip is clipFrames - 1; a key beyond it is refused, not clipped.
        if (!r.Whole(v.value("At", json()), at + ": \"At\"", 0, clipFrames - 1, &key.at)) return false;
        if (!rig.Parts(v, at, frames, &key)) return false;
        key.index = k;
        (*pKeys)[node].push_back(key);
    }
    for (size_t node = 0; node < nodes.size(); ++node) {
        std::vector<Key>& mine = (*pKeys)[node];
        // The source may list keys in any order. The stable sort keeps keys of the same frame in
        // source order, so the message below names the later one.
        std::stable_sort(mine.begin(), mine.end(), [](const Key& a, const Key& b) { return a.at < b.at; });
        // After sorting, duplicates are neighbours. Two keys for one node and frame are refused
        // even if they give different parts, such as a rotation and a scale.
        for (size_t k = 1; k < mine.size(); ++k)
            if (mine[k].at == mine[k - 1].at)
                return r.Fail(where + ": key " + std::to_string(mine[k].index) + ": " + Quoted(nodes[node].name) + " is keyed twice at frame " +
                              std::to_string(mine[k].at));
    }
    return true;
}

}  // namespace

QimPtr<XMeshDescriptor> CloneCutOutDescriptor(XPaperClipLibrary* pLibrary, const std::string& name)
{
    QimPtr<IUnknown> made = QimCreateInstance(CLSID_XGraphSet);
    void* p = nullptr;
    QimPtr<IXGraphSet> set;
    // QueryInterface returns a pointer that already carries a reference, so it is attached rather
    // than assigned.
    if (made && made->QueryInterface(IID_IXGraphSet, &p) >= 0) set.Attach(static_cast<IXGraphSet*>(p));
    // The descriptor gets a copy of the library, so the library has to be complete before this
    // call; later changes to the original do not reach the copy.
    QimPtr<XContainer> copy = XContainer::Clone(pLibrary);
    QimPtr<XMeshDescriptor> mesh = QimNewObject<XMeshDescriptor>();
    if (!set || !copy || !mesh) return nullptr;
    set->AddGraph(&GUID_PaperClipLibrary, copy.get(), XString(name.c_str()));
    mesh->SetResourceId(name.c_str());
    // A complete cut-out mesh has no graph of its own: the cut-out shape is all it shows.
    mesh->SetGraphSet(set);
    return mesh;
}

bool BuildCutOutModel(const json& source, const std::string& name, const MeshSourceFolders& folders, CutOutModel* pModel,
                      std::string* pError, CutOutPicture* pPicture)
{
    pError->clear();
    // Declared before the reader, which is given its address.
    std::string reason;
    RigReader rig(&reason);
    SourceReader& r = rig.r;
    // Callers first record a reason through the reader and then return fail(), which puts the
    // model's name in front; the comma expressions below do both in one statement.
    auto fail = [&]() {
        *pError = name + ": " + reason;
        return false;
    };
    if (!r.Object(source, "the rig",
                  {"Picture", "PictureValues", "Frames", "FrameLength", "LogicOwned", "Nodes", "Order", "Variants", "Clips"}))
        return fail();
    if (!source.contains("Picture")) return r.Fail("the rig has no \"Picture\""), fail();
    CutOutPicture drawn;
    // A picture that already has a shader is reused and the source's own is not built, so a caller
    // that passes one along must do so for rigs with the same picture.
    if (pPicture && pPicture->shader) {
        drawn = *pPicture;
    } else {
        const json& v = source["Picture"];
        // Named after the picture's file where there is one, so "art/crate.png" gives "crate";
        // otherwise after the model.
        const std::string pictureName = v.is_string() ? std::filesystem::path(v.get<std::string>()).stem().string() : name;
        Picture picture;
        if (!BuildModelShader(source, pictureName, folders, &picture, &drawn.shader, &reason)) return fail();
        drawn.width = picture.width;
        drawn.height = picture.height;
        // Handed out at once, so the caller keeps the picture even if a later part of the rig is
        // refused.
        if (pPicture) *pPicture = drawn;
    }
    const QimPtr<XSimpleShader>& shader = drawn.shader;

    // Texture frames: pixel rectangles of the picture, as offsets and scales of the texture.
    const json* list = nullptr;
    if (!r.List(source, "Frames", "", kMaxTextureFrames, &list)) return fail();
    if (list->empty()) return r.Fail("the rig has no texture \"Frames\""), fail();
    std::vector<float> frameUVs;
    const double w = drawn.width, h = drawn.height;
    for (size_t i = 0; i < list->size(); ++i) {
        double px[4];
        const std::string where = "texture frame " + std::to_string(i);
        // The larger side is only a rough bound for all four numbers; the next check holds each
        // edge to its own side.
        if (!r.Numbers((*list)[i], where, 4, 0, std::max(w, h), px)) return fail();
        if (!(px[0] < px[2] && px[1] < px[3]) || px[2] > w || px[3] > h)
            return r.Fail(where + " is not [left, top, right, bottom] of some size inside the picture"), fail();
        // Picture rows count from the top, texture coordinates from the bottom.
        for (double v : {px[0] / w, 1.0 - px[3] / h, (px[2] - px[0]) / w, (px[3] - px[1]) / h}) frameUVs.push_back(static_cast<float>(v));
    }
    // Kept now because the list pointer moves on to the nodes and then the clips.
    const size_t frames = list->size();

    double frameLength = 0;
    // The assignment inside the condition runs only once the value is known to be a number. A
    // length of 0.0625 is 2 units and passes; 0.04 is 1.28 units and is refused.
    if (!source.contains("FrameLength") || !source["FrameLength"].is_number() ||
        !((frameLength = source["FrameLength"].get<double>()) > 0) || frameLength > 60 ||
        frameLength / kFrameLengthUnit != std::floor(frameLength / kFrameLengthUnit))
        return r.Fail("\"FrameLength\" is not a multiple of 1/32 s from 1/32 to 60 s"), fail();
    // Checked here because value() below would throw on a member of another type.
    if (source.contains("LogicOwned") && !source["LogicOwned"].is_boolean()) return r.Fail("\"LogicOwned\" is not true or false"), fail();

    // The bound is wider than kMaxNodes so that a rig somewhat too large gets the message with its
    // node count.
    if (!r.List(source, "Nodes", "", 1024, &list)) return fail();
    if (list->empty() || list->size() > kMaxNodes)
        return r.Fail("the rig has " + std::to_string(list->size()) + " nodes, not 1 to " + std::to_string(kMaxNodes)), fail();
    // Sized up front: ReadNode gets both the vector and a pointer into it, which growth would
    // invalidate.
    std::vector<Node> nodes(list->size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        const std::string where = "node " + std::to_string(i);
        if (!ReadNode(rig, (*list)[i], where, frames, nodes, i, &nodes[i])) return fail();
        for (size_t j = 0; j < i; ++j)
            if (nodes[j].name == nodes[i].name) return r.Fail(where + ": " + Quoted(nodes[i].name) + " names an earlier node"), fail();
    }
    std::vector<uint8_t> order;
    if (source.contains("Order")) {
        if (!rig.Order(source["Order"], "\"Order\"", nodes, &order)) return fail();
    } else {
        // Without a list of its own, the rig draws its nodes in the order they are listed.
        for (size_t i = 0; i < nodes.size(); ++i) order.push_back(static_cast<uint8_t>(i));
    }

    if (source.contains("Variants")) {
        const json& variants = source["Variants"];
        if (!variants.is_object()) return r.Fail("\"Variants\" is not an object of models"), fail();
        if (!variants.contains(name)) return r.Fail("the rig has no variant of this name"), fail();
        const json& variant = variants[name];
        if (!variant.is_object()) return r.Fail("variant " + Quoted(name) + " is not an object of node frames"), fail();
        // A variant replaces base texture frames only, and does so before the parts and clips are
        // made, so both pick it up. A clip key that gives a frame still wins from its own frame
        // on.
        for (const auto& [nodeName, frame] : variant.items()) {
            size_t node = 0;
            const std::string where = "variant " + Quoted(name);
            // The member name is always looked up as a string, so "3" means a node of that name
            // and not the node with index 3.
            if (!rig.NodeRef(json(nodeName), where, nodes, &node) || !rig.Frame(frame, where + ": " + Quoted(nodeName), frames, &nodes[node].pose.frame))
                return fail();
        }
    }

    QimPtr<XPaperClipLibrary> library = QimNewContainer<XPaperClipLibrary>();
    if (!library) return r.Fail("out of memory"), fail();
    library->SetName(XString(name.c_str()));
    library->SetShader(shader.get());
    library->SetAxis(kPaperAxis_Z);
    library->SetNumNodes(static_cast<uint32_t>(nodes.size()));
    library->SetNumTexFrames(static_cast<uint32_t>(frames));
    library->SetFrameTimeLength(static_cast<float>(frameLength));
    Fill(library->GetFrameUVs(), frameUVs);
    for (const Node& node : nodes) library->GetPaperNodes().Append(NewPart(node, node.pose.frame));

    CutOutModel model;
    model.logicOwned = source.value("LogicOwned", false);
    if (!r.List(source, "Clips", "", kMaxClips, &list)) return fail();
    if (list->empty()) return r.Fail("the rig has no clips"), fail();
    // The size of the whole before any clip is sampled.
    uint64_t poses = 0;
    // Malformed frame counts are passed over here and refused in the loop below. With 64 nodes,
    // four clips of 4096 frames come to exactly 1048576 poses and pass; one more frame does not.
    for (const json& v : *list)
        if (v.is_object() && v.contains("Frames") && v["Frames"].is_number_unsigned() && v["Frames"].get<uint64_t>() <= uint64_t(kMaxFrames))
            poses += v["Frames"].get<uint64_t>() * nodes.size();
    if (poses > kMaxPoses) return r.Fail("the clips hold more than " + std::to_string(kMaxPoses) + " node poses"), fail();
    for (size_t c = 0; c < list->size(); ++c) {
        const json& v = (*list)[c];
        std::string where = "clip " + std::to_string(c);
        if (!r.Object(v, where, {"Name", "Frames", "Order", "Keys"})) return fail();
        CutOutClip clip;
        if (!r.Name(v.value("Name", json()), where + ": \"Name\"", &clip.name)) return fail();
        where = "clip " + Quoted(clip.name);
        for (const CutOutClip& other : model.clips)
            if (other.name == clip.name) return r.Fail(where + ": the name of an earlier clip"), fail();
        int64_t clipFrames = 0;
        if (!r.Whole(v.value("Frames", json()), where + ": \"Frames\"", 1, kMaxFrames, &clipFrames)) return fail();
        // A clip starts from the rig's order; a list of its own replaces it entirely, nodes it
        // leaves out included.
        std::vector<uint8_t> clipOrder = order;
        if (v.contains("Order")) {
            clipOrder.clear();
            if (!rig.Order(v["Order"], where + ": \"Order\"", nodes, &clipOrder)) return fail();
        }
        std::vector<std::vector<Key>> keys;
        // Has to come before SampleClip, whose channels rely on the sorted and unique keys.
        if (!ReadKeys(rig, v, where, nodes, frames, clipFrames, &keys)) return fail();
        QimPtr<XPaperClip> paper = QimNewContainer<XPaperClip>();
        if (!paper) return r.Fail("out of memory"), fail();
        paper->SetName(XString(clip.name.c_str()));
        Fill(paper->GetNodeOrder(), clipOrder);
        if (!SampleClip(nodes, keys, clipFrames, where, r, paper.get())) return fail();
        library->GetPaperClips().Append(paper.get());
        clip.frames = static_cast<uint32_t>(clipFrames);
        clip.length = static_cast<float>(clip.frames) * library->GetFrameTimeLength();
        model.clips.push_back(clip);
    }
    // The count and status are set before the playable check and before the clone, so both see the
    // finished library.
    library->SetNumPaperClips(static_cast<uint32_t>(model.clips.size()));
    library->SetStatus(kPaperLib_Complete);
    if (!library->IsPlayable()) return r.Fail("the sampled library is not playable"), fail();
    model.descriptor = CloneCutOutDescriptor(library.get(), name);
    if (!model.descriptor) return r.Fail("out of memory"), fail();
    // The model keeps the original library while the descriptor holds the clone. The result is
    // moved out only after this, so a failure anywhere above leaves the caller's model as it was.
    model.library = library;
    *pModel = std::move(model);
    return true;
}

bool BuildCutOutModelFile(const std::string& path, const std::string& name, const std::string& fontFolder, CutOutModel* pModel,
                          std::string* pError, CutOutPicture* pPicture)
{
    // The loader supplies the parsed source and its folders; the callback adds the model's name
    // and the picture to share, and its reason goes back through the loader.
    return BuildModelSourceFile(
        path, fontFolder,
        [&](const json& source, const MeshSourceFolders& folders, std::string* pReason) {
            return BuildCutOutModel(source, name, folders, pModel, pReason, pPicture);
        },
        pError);
}
