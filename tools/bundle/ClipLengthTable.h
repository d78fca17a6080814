// The clip-length table of the content rules (content/rules/clip_lengths.csv): the clips that
// the game logic plays by time, with their frame counts and lengths in seconds, one row each:
//
//   model,clip,frames,length
//   Crate,CrateBob,32,1
//
// The bundle compiler checks it both ways: a clip of a logic-owned model without a row, or with
// another frame count or length, fails the build, and so does a row whose model or clip the
// manifest does not build.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>

class ClipLengthTable {
public:
    struct Row {
        uint32_t frames = 0;
        double length = 0;
        int line = 0;
        bool matched = false;
    };

    // False with "line N: reason" for a table it refuses: the header first, then rows of a
    // model and a clip name, a frame count of 1 to 65535 and a length above 0, each (model, clip)
    // once. An empty text is an empty table.
    bool Parse(const std::string& text, std::string* pError);
    // The row of the clip, marked as matched; null when there is none.
    Row* Find(const std::string& model, const std::string& clip);
    // The first row that nothing matched, with its model and clip; null when all were.
    const Row* FirstUnmatched(std::string* pModel, std::string* pClip) const;

private:
    std::map<std::pair<std::string, std::string>, Row> m_rows;
};
