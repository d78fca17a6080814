// The program's flags, each with its value's name and its meaning: the one list that --help
// prints, that a refused command line is answered with and that the README repeats.
#pragma once
#include <string>

struct PellumsFlag {
    const char* pName;
    const char* pValue;  // empty for a flag that takes no value
    const char* pMeaning;
};

inline constexpr PellumsFlag kPellumsFlags[] = {
    {"--help", "", "print the flags with their meaning and exit"},
    {"--headless", "", "draw off-screen on an EGL pbuffer instead of a window (also chosen when there is no display)"},
    {"--frames", "N", "stop after N frames (a headless run stops after 120 by default)"},
    {"--fake-clock", "MS",
     "step the frame clock by MS at every frame instead of reading the clock, as fast as the machine runs (0: the real clock)"},
    {"--data", "DIR", "read the game's data from DIR instead of the gamedata folder beside the program"},
    {"--particle-viewer", "", "start the effect authors' particle viewer beside the game"},
    {"--net-device", "N", "be the local network device at 127.0.0.N (1 to 254; 1 by default)"},
    {"--net-probe", "N", "look for local network games hosted at 127.0.0.N (1 to 254; may be given again)"},
    {"--screen", "NAME", "once the front end is up, show the front-end screen of the class NAME over it (for developers)"},
};

// "--frames N", or the bare name of a flag without a value.
inline std::string PellumsFlagForm(const PellumsFlag& flag)
{
    return *flag.pValue ? std::string(flag.pName) + " " + flag.pValue : std::string(flag.pName);
}

// The usage line, then one line a flag: its form and its meaning.
inline std::string PellumsFlagList()
{
    std::string usage = "usage: pellums", lines;
    for (const PellumsFlag& flag : kPellumsFlags) {
        const std::string form = PellumsFlagForm(flag);
        usage += " [" + form + "]";
        lines += "  " + form + std::string(form.size() < 18 ? 18 - form.size() : 1, ' ') + flag.pMeaning + "\n";
    }
    return usage + "\n" + lines;
}
