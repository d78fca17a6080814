/*
 * Builds archives by running an outside tool in a temporary folder and reading its output back.
 * MakeZip writes the members to files, assembles a shell command with each path and name passed
 * through Quote, runs it and deletes the folder. Failure of the command or an empty result is
 * reported to the running test. SampleText supplies repeatable member contents, and
 * FirstDirectoryHeader locates a spot to damage.
 */
#include "tests/zip/ZipTestArchives.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Run with -c, so argv[1] is the output path and the members start at argv[4]. Each splits at its
// first '=', so a member name must not contain one. The fixed date keeps the bytes repeatable, and
// the method is passed to writestr because a ZipInfo by itself means stored.
const char kPythonMaker[] =
    "import sys, zipfile\n"
    "out, method, comment = sys.argv[1], sys.argv[2], sys.argv[3]\n"
    "kinds = {'deflate': zipfile.ZIP_DEFLATED, 'store': zipfile.ZIP_STORED, 'bzip2': zipfile.ZIP_BZIP2}\n"
    "with zipfile.ZipFile(out, 'w', kinds[method]) as z:\n"
    "    z.comment = comment.encode()\n"
    "    for arg in sys.argv[4:]:\n"
    "        name, path = arg.split('=', 1)\n"
    "        with open(path, 'rb') as f:\n"
    "            z.writestr(zipfile.ZipInfo(name, (2020, 1, 1, 0, 0, 0)), f.read(), kinds[method])\n";

// Inside single quotes the shell treats nothing as special except the quote itself, so that one is
// closed, escaped and reopened: it's becomes 'it'\''s'.
std::string Quote(const std::string& s)
{
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// A file that cannot be opened gives an empty string, which MakeZip treats as failure.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

std::string MakeZip(ZipMaker maker, const std::vector<ZipMember>& members, const std::string& comment)
{
    // A writable array, since mkdtemp replaces the X's in place.
    char pattern[] = "/tmp/qim_zip_XXXXXX";
    if (!mkdtemp(pattern)) return {};
    const std::filesystem::path dir = pattern;
    const std::filesystem::path archive = dir / "out.zip";
    std::string command;
    if (maker == ZipMaker::kZipTool) {
        // The tool takes the names from the files: write the members under their own names.
        command = "cd " + Quote((dir / "m").string()) + " && zip -q " + Quote(archive.string());
        for (const ZipMember& m : members) {
            std::filesystem::path file = dir / "m" / m.name;
            // Makes the folder "m" too, which the command enters first.
            std::filesystem::create_directories(file.parent_path());
            // The temporary stream closes at the end of the statement, so the file is complete
            // before the tool reads it.
            std::ofstream(file, std::ios::binary) << m.bytes;
            command += " " + Quote(m.name);
        }
        // With -z the tool reads the comment from standard input, hence a second run on the
        // finished archive.
        if (!comment.empty()) command += " && printf %s " + Quote(comment) + " | zip -q -z " + Quote(archive.string());
    } else {
        const char* method = maker == ZipMaker::kPythonDeflated ? "deflate" : maker == ZipMaker::kPythonStored ? "store" : "bzip2";
        command = "python3 -c " + Quote(kPythonMaker) + " " + Quote(archive.string()) + " " + method + " " + Quote(comment);
        for (size_t i = 0; i < members.size(); ++i) {
            // Numbered files keep member names out of the file system.
            std::filesystem::path file = dir / ("member" + std::to_string(i));
            std::ofstream(file, std::ios::binary) << members[i].bytes;
            command += " " + Quote(members[i].name + "=" + file.string());
        }
    }
    command += " >/dev/null 2>&1";
    std::string bytes = std::system(command.c_str()) == 0 ? ReadFile(archive) : std::string();
    if (bytes.empty())
        ADD_FAILURE() << "no test archive was made: is "
                      << (maker == ZipMaker::kZipTool ? "the zip tool" : "python3 with its zipfile module")
                      << " installed?";
    // With an error code, a failed cleanup does not throw.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return bytes;
}

// With seed 1 the first state is 1103527590; its upper part, 16838, modulo 12 is 2, so the text
// starts with "charlie ". The result is cut to exactly n bytes, perhaps within a word.
std::string SampleText(uint32_t n, uint32_t seed)
{
    static const char* const kWords[] = {"alpha ", "bravo ", "charlie ", "delta ", "echo ", "foxtrot ",
                                         "golf ",  "hotel ", "india ",   "juliet\n", "kilo ", "lima "};
    std::string out;
    uint32_t state = seed;
    while (out.size() < n) {
        // Unsigned arithmetic wraps modulo 2^32, so a seed gives the same text everywhere.
        state = state * 1103515245u + 12345u;
        out += kWords[(state >> 16) % 12];
        if ((state >> 8) % 7 == 0) out += std::to_string(state % 1000);
    }
    out.resize(n);
    return out;
}

// Finds the first match of the signature, so no member may hold these four bytes itself; gives
// npos when there is none.
size_t FirstDirectoryHeader(const std::string& archive) { return archive.find("PK\x01\x02"); }
