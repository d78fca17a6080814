// One frame drawn off-screen through the GL back end, for runs without a window system.
#pragma once

// Makes an off-screen GL ES 1 surface, binds a render context of the running engine to it,
// clears it and checks the pixels; prints what it drew on (or why it could not) and answers
// whether the frame came out right.
bool DrawHeadlessFrame();
