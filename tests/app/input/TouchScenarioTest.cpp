// Scripted touch sequences through the touch queue, poll by poll: the buttons and the axes
// that the poll must show. Finger positions are landscape: axis 0 is the queued y, axis 1 the
// queued x. Expected pinch values: (d0 k - 0.5) 125 - (k d1 - 0.5) 125 in single precision,
// with k = 0.001700051 and d0, d1 the start and current finger distances.
#include <map>

#include "tests/app/input/InputTest.h"

namespace {

struct PollStep {
    const char* script;  // events queued before the poll
    const char* buttons;
    std::map<uint32_t, float> axes;
};

struct Scenario {
    const char* name;
    std::vector<PollStep> polls;
};

const Scenario kScenarios[] = {
    {"tap",
     {
         {"T1 B1:100,200", "0100000010", {{0, 200}, {1, 100}, {10, 200}, {11, 100}, {14, 0}}},
         {"E1", "1000000000", {{0, 200}, {1, 100}, {14, 0}}},  // the tap shows once, after the release
         {"", "0000000000", {}},
     }},
    {"drag",
     {
         {"T1 B1:100,200", "0100000010", {{0, 200}, {1, 100}}},
         {"M1:100,230", "1100000000", {{0, 230}, {1, 100}, {6, 30}, {7, 0}, {14, 30}, {15, 0}}},
         {"M1:110,250", "1100000000", {{0, 250}, {1, 110}, {6, 20}, {7, 10}, {14, 50}, {15, 10}, {10, 200}}},
         {"", "1100000000", {{6, 20}, {14, 50}}},  // the last movement stays until the next
         {"E1", "0000000000", {{14, 0}, {15, 0}}},  // held too long for a tap
     }},
    {"two-finger pan",
     {
         {"T1 B1:100,100 B2:200,100", "0000100000", {{10, 100}, {11, 100}, {12, 1}, {16, 0}}},
         // Both 30 to the right: drag 30, p = 30 * 100 / 480 = 6.25 > 5 locks the pan.
         {"M1:100,130 M2:200,130", "0001000000", {{12, -29}, {13, 0}, {14, 30}, {15, 0}, {16, 0}}},
         {"E1 E2", "0000000000", {{12, 0}, {14, 0}, {16, 0}}},
     }},
    {"pinch out and in",
     {
         {"T1 B1:100,100 B2:100,200", "0000100000", {{16, 0}}},
         {"M1:100,50 M2:100,250", "0000100000", {{12, 1}, {14, 0}, {16, -21.250637f}}},  // 100 -> 200
         {"M1:100,-300 M2:100,300", "0000110000", {{16, -106.25319f}}},                 // 100 -> 600: out
         {"", "0000100000", {{16, 0}}},  // measured again from 600
         {"M1:100,-10 M2:100,10", "0000101000", {{16, 123.2537f}}},  // 600 -> 20: in
         {"E1 E2", "0000000000", {{16, 0}}},
     }},
    {"sixth finger",
     {
         {"T1 B1:10,10 B2:20,20 B3:30,30 B4:40,40 B5:50,50", "1000100000", {{10, 10}, {11, 10}}},
         {"", "1000100000", {}},
         {"", "1000100000", {}},
         // The sixth drops the five and is the only finger.
         {"B6:60,70", "0100000010", {{0, 70}, {1, 60}, {10, 70}, {11, 60}}},
         // A move of a dropped finger is discarded, an end of one only recounts; the quick
         // sixth finger is a tap although the records behind it held long-pressed fingers.
         {"M2:25,25 E3 E6", "1000000000", {{0, 70}, {1, 60}}},
     }},
    {"began and ended in one frame",
     {
         {"T1 B1:100,200 E1", "0100000010", {{0, 200}, {1, 100}}},  // the end waits for the next poll
         {"", "1000000000", {}},
     }},
};

using TouchScenarioTest = InputTest;

TEST_F(TouchScenarioTest, PollsShowTheTabledButtonsAndAxes)
{
    for (const Scenario& s : kScenarios) {
        MakeDevice();
        m_device->Reset();
        for (size_t i = 0; i < s.polls.size(); ++i) {
            const PollStep& step = s.polls[i];
            Feed(step.script);
            EXPECT_EQ(Poll(), step.buttons) << s.name << ", poll " << i + 1;
            for (auto [axis, value] : step.axes) EXPECT_FLOAT_EQ(Axis(axis), value) << s.name << ", poll " << i + 1 << ", axis " << axis;
        }
        EXPECT_EQ(GetTouchQueue().GetCount(), 0u) << s.name;
        EXPECT_EQ(m_device->GetActiveFingerCount(), 0u) << s.name;
        m_device = nullptr;
    }
}

}  // namespace
