// The two-node cut-out library of the cut-out tests, built by hand.
//
// Axis Z, one clip "Wave" of three frames, frame length 1, two texture frames: frame 0 is the
// lower-left quarter of the texture (0, 0, 0.5, 0.5), frame 1 the upper-right (0.5, 0.5, 0.5,
// 0.5). "Body" (node 0) is the triangle (0,0,0) (2,0,0) (0,2,0); "Arm" (node 1) the triangle
// (0,0,1) (1,0,1) (0,1,1); both with texture coordinates (0,0) (1,0) (0,1). The arm is drawn
// first. Body moves and changes its texture frame (active bits 5); the arm turns and changes
// its texture frame (active bits 6).
//   base pose  Body: identity, (0, 0, 0), tex 0     Arm: identity, (2, 1, 0), tex 0
//   frame 1    Body: (1, 0, 0), tex 1               Arm: (0 -1 1 0), tex 1
//   frame 2    Body: (-0.5, 0.5, 0), tex 0          Arm: (-1 0 0 -1), tex 0
#pragma once
#include <initializer_list>

#include "src/core/object/QimPtr.h"
#include "src/core/serial/XContainer.h"
#include "src/scene/animation/XPaperClipLibrary.h"

template <class T>
void FillArray(XMFArray<T>& array, std::initializer_list<T> values)
{
    T* p = array.MakeWritable(static_cast<uint32_t>(values.size()));
    for (const T& v : values) *p++ = v;
}

inline XPaperNode* NewPaperNode(const char* pName, std::initializer_list<XMath::XVector3f> positions)
{
    XPaperNode* node = QimNewContainer<XPaperNode>();
    node->SetName(pName);
    FillArray(node->GetPositions(), positions);
    FillArray(node->GetUVs(), {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f});
    return node;
}

inline QimPtr<XPaperClipLibrary> TwoNodeLibrary()
{
    QimPtr<XPaperClipLibrary> library(QimNewContainer<XPaperClipLibrary>());
    library->SetName("Puppet");
    library->SetAxis(kPaperAxis_Z);
    library->SetStatus(kPaperLib_Complete);
    library->SetNumNodes(2);
    library->SetNumTexFrames(2);
    library->SetNumPaperClips(1);
    library->SetFrameTimeLength(1.0f);
    FillArray(library->GetFrameUVs(), {0.0f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f});
    library->GetPaperNodes().Append(NewPaperNode("Body", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}));
    library->GetPaperNodes().Append(NewPaperNode("Arm", {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}));
    XPaperClip* clip = QimNewContainer<XPaperClip>();
    clip->SetName("Wave");
    clip->SetNumFrames(3);
    clip->SetFrameNodeSize(9);
    FillArray<uint32_t>(clip->GetActiveNodeElements(), {5, 6});
    FillArray<uint32_t>(clip->GetNodeOffsets(), {0, 4});
    FillArray<uint8_t>(clip->GetNodeOrder(), {1, 0});
    FillArray<int16_t>(clip->GetFrameData(), {
                                                 128, 0, 0, 128, 0, 0, 0, 0,          // Body base
                                                 128, 0, 0, 128, 256, 128, 0, 0,      // Arm base
                                                 128, 0, 0, 1, 0, -128, 128, 0, 1,     // frame 1
                                                 -64, 64, 0, 0, -128, 0, 0, -128, 0,  // frame 2
                                             });
    library->GetPaperClips().Append(clip);
    return library;
}
