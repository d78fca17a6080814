// The object file tool: converts object files between the binary and the XML form, prints
// them as text, lists the members of zip archives and copies one out. It knows the classes of
// every module it links; the engine must be running.
//
//   qimobj convert IN OUT           OUT ending in ".xml" is written as XML, any other as binary;
//                                   IN is read in whichever form it holds
//   qimobj print FILE               every object with its class, fields, values and references
//   qimobj list ARCHIVE             the members with their stored and full sizes
//   qimobj extract ARCHIVE MEMBER OUT
//
// A failure prints one line "qimobj: FILE: what failed" to the error stream and gives 1; a
// wrong command line prints the usage and gives 2.
#pragma once
#include <ostream>
#include <string>

struct IXSerializable;

int RunObjectFileTool(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
// Queues the class objects and registers the units of every module the tool links.
void QueueObjectFileToolModules();
// The classes beyond the engine's core that object files hold: the scene, XML and zip units, the
// game's data classes, the landscape unit and the resource descriptors and bundle string tables.
void QueueObjectFileClasses();

// The object graph under the root in the engine's binary object form; false with a reason.
bool BinaryObjectBytes(IXSerializable* pRoot, std::string* pBytes, std::string* pError);
// The same in the engine's XML object form.
bool XmlObjectBytes(IXSerializable* pRoot, std::string* pBytes, std::string* pError);
