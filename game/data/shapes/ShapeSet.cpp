/*
 * Turns the bytes of a shape file into LandscapeShape objects and back. Load fetches the whole
 * file into memory and passes it to Read, which walks it shape by shape and stops at the first one
 * that is cut short or too large. Write checks its shapes against the same size limits and
 * produces the same layout. Loading replaces the former contents, so pointers from GetShape do not
 * outlive it.
 */
#include "game/data/shapes/ShapeSet.h"

#include <algorithm>
#include <cstring>

#include "src/core/object/QimAlloc.h"
#include "src/core/object/QimDebug.h"
#include "src/core/storage/XFile.h"

namespace {

constexpr uint64_t kHeaderBytes = 8;
constexpr uint64_t kShapeHeaderBytes = 16;

// Assembling the word from bytes works at unaligned positions and on machines of either byte
// order: 10 01 00 00 (hex) gives 272.
uint32_t ReadWord(const uint8_t* p)
{
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void AppendWord(std::vector<uint8_t>* pOut, uint32_t v)
{
    for (int i = 0; i < 4; ++i) pOut->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

void ShapeSet::Clear()
{
    m_Shapes.clear();
    m_uColourFlag = 0;
}

void ShapeSet::Read(const uint8_t* pBytes, uint64_t size, bool readColours)
{
    Clear();
    if (!pBytes || size < kHeaderBytes) return;
    const uint32_t count = ReadWord(pBytes);
    m_uColourFlag = ReadWord(pBytes + 4);
    // A colour flag other than 0 means the file has no colour planes, whatever the caller asks
    // for.
    const bool colours = readColours && m_uColourFlag == 0;
    uint64_t at = kHeaderBytes;
    // Every shape takes at least its header, so no count beyond that is reserved.
    m_Shapes.reserve(static_cast<size_t>(std::min<uint64_t>(count, (size - at) / kShapeHeaderBytes)));
    for (uint32_t i = 0; i < count; ++i) {
        // at never passes size, because it advances only after this check and the one on need; the
        // unsigned subtraction therefore cannot wrap.
        if (size - at < kShapeHeaderBytes) break;
        const uint32_t w = ReadWord(pBytes + at), h = ReadWord(pBytes + at + 4);
        const uint64_t pixels = uint64_t{w} * h;
        // Both limits are needed: 4096 x 4096 passes the side test but has 16777216 pixels, above
        // kMaxPixels. Checking before need is computed also keeps that sum from overflowing.
        if (w > kMaxSide || h > kMaxSide || pixels > kMaxPixels) {
            WriteDebugOutputF("ShapeSet: shape %u is %u x %u pixels, larger than any landscape; reading stops\n", i,
                              w, h);
            break;
        }
        // A 40 x 20 shape needs 16 + 800 * 4 = 3216 bytes with colours and 816 with the mask
        // alone.
        const uint64_t need = kShapeHeaderBytes + pixels * (colours ? 4 : 1);
        if (size - at < need) break;
        at += kShapeHeaderBytes;
        LandscapeShape shape;
        shape.uWidth = w;
        shape.uHeight = h;
        // at already stands behind the shape's header, so these are its third and fourth words.
        shape.uAnchorX = ReadWord(pBytes + at - 8);
        shape.uAnchorY = ReadWord(pBytes + at - 4);
        if (colours) {
            shape.pColours = std::make_unique<uint8_t[]>(pixels * 3);
            if (pixels > 0) std::memcpy(shape.pColours.get(), pBytes + at, pixels * 3);
            at += pixels * 3;
        }
        shape.pMask = std::make_unique<uint8_t[]>(pixels);
        if (pixels > 0) std::memcpy(shape.pMask.get(), pBytes + at, pixels);
        at += pixels;
        m_Shapes.push_back(std::move(shape));
    }
}

// True means the file could be read, not that it was whole: a damaged one is only logged, and the
// shapes before the damage are kept. Callers that need a certain number must look at GetCount.
bool ShapeSet::Load(const char* pPath, bool readColours)
{
    Clear();
    XFile file;
    XStreamStat stat{};
    if (QIM_FAILED(file.Open(pPath, kStorageRead)) || QIM_FAILED(file.Stat(&stat))) {
        WriteDebugOutputF("ShapeSet: cannot open \"%s\"\n", pPath);
        return false;
    }
    std::vector<uint8_t> bytes(stat.uSize);
    uint32_t read = 0;
    // An empty file skips the read and is reported below as too short; a short read counts as
    // failure.
    const bool ok = stat.uSize == 0 || (QIM_SUCCEEDED(file.Read(bytes.data(), stat.uSize, &read)) && read == stat.uSize);
    file.Close();
    if (!ok) {
        WriteDebugOutputF("ShapeSet: cannot read \"%s\"\n", pPath);
        return false;
    }
    Read(bytes.data(), bytes.size(), readColours);
    // Taken from the bytes again because Read keeps only the shapes themselves, not the count the
    // header promised.
    const uint32_t count = bytes.size() >= kHeaderBytes ? ReadWord(bytes.data()) : 0;
    if (bytes.size() < kHeaderBytes)
        WriteDebugOutputF("ShapeSet: \"%s\" is damaged: too short for its header, no shapes read\n", pPath);
    else if (m_Shapes.size() < count)
        WriteDebugOutputF("ShapeSet: \"%s\" is damaged: %u of its %u shapes read\n", pPath,
                          static_cast<unsigned>(m_Shapes.size()), count);
    return true;
}

bool ShapeSet::Write(uint32_t colourFlag, const std::vector<LandscapeShape>& shapes, std::vector<uint8_t>* pOut)
{
    pOut->clear();
    // All shapes are checked before the first byte is appended, so a refusal leaves pOut empty.
    for (const LandscapeShape& s : shapes) {
        if (s.uWidth > kMaxSide || s.uHeight > kMaxSide || uint64_t{s.uWidth} * s.uHeight > kMaxPixels) return false;
        // A shape without pixels may lack a mask, but with colour flag 0 it still needs a colour
        // pointer.
        if ((colourFlag == 0 && !s.pColours) || (s.uWidth * s.uHeight > 0 && !s.pMask)) return false;
    }
    AppendWord(pOut, static_cast<uint32_t>(shapes.size()));
    AppendWord(pOut, colourFlag);
    for (const LandscapeShape& s : shapes) {
        const size_t pixels = size_t{s.uWidth} * s.uHeight;
        AppendWord(pOut, s.uWidth);
        AppendWord(pOut, s.uHeight);
        AppendWord(pOut, s.uAnchorX);
        AppendWord(pOut, s.uAnchorY);
        if (colourFlag == 0) pOut->insert(pOut->end(), s.pColours.get(), s.pColours.get() + pixels * 3);
        pOut->insert(pOut->end(), s.pMask.get(), s.pMask.get() + pixels);
    }
    return true;
}
