// The particle packer fxpack: makes the particle manager's files from one JSON manifest.
//
//   { "Emitters": [ { "Class": "XBasicEmitter", "Name": "Sparks", "MaxParticles": 64,
//                     "BlendMode": "kBlendModeAdditive", "InitialColour": { "r": 1, "g": 0.8, "b": 0.2, "a": 1 },
//                     ... } ],
//     "Effects":  [ { "Name": "Explosion", "Emitters": [ { "Emitter": "Sparks", "Delay": 0.25 }, ... ] } ] }
//
// An emitter entry is an emitter description in the engine's XML object form as JSON: every key
// but "Class" is a field (numbers, strings, true or false, and objects for the colour and vector
// fields); the engine's XML reader makes the description, so a field or value it refuses fails
// the manifest. The products, paths relative to the output folder:
//   "Particles/ParticleData.qim"  a data bank of the descriptions (details named as the
//                                  descriptions), written by the engine's binary writer;
//   "Particles/ParticleList.txt"  the effect files, one a line, with bare newlines;
//   "Particles/<Effect>.txt"      per effect its blocks "File = <Emitter>.xml", "Name = <Emitter>"
//                                  and "Delay = <seconds>", with bare newlines;
//   "CommonData/Particles/ParticleList.txt"  the particle viewer's copy of the list, with CRLF;
//   "Particles/<Emitter>.xml"     per emitter its description as an XML object file, written by
//                                  the engine's XML writer: the manager's route without the bank.
//
// Everything is checked before anything is written: names are 1 to 60 letters, digits or '_';
// emitter names and effect names each have distinct name hashes (the particle manager tells
// them apart by hash alone); at most 156 emitters, 56 effects and 10 blocks an effect; a block
// names an emitter of the manifest and a delay from 0 to 4,000,000 seconds.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

struct PackedFile {
    std::string path;  // relative to the output folder
    std::string bytes;
};

// Queues the data bank classes the packer writes, which the object file tool's classes lack.
void QueueEffectPackerClasses();

// The particle manager's name hash: djb2 in its XOR form over the bytes.
uint32_t ParticleNameHash(const std::string& name);

// The products in the order above (effect files in manifest order). False with "ENTRY: reason"
// for the first fault found. With the bundles' particle descriptors (ListParticleDescriptors,
// by name with their grids) every emitter's "GraphicalResource" is one of them, with a
// "NumFrames" its grid holds, and every one of them is drawn by some emitter.
bool PackEffects(const std::string& manifestText, std::vector<PackedFile>* pFiles, std::string* pError,
                 const std::map<std::string, uint32_t>* pParticleDescriptors = nullptr);

// fxpack [--bundles BUNDLE-MANIFEST] MANIFEST OUT-FOLDER: 0 on success; 1 with one line "fxpack: FILE: reason" on the error
// stream and nothing written; 2 with the usage for a wrong command line. Each file is written
// beside its place and renamed over it once complete. Needs the engine started with the object
// file tool's classes and those of QueueEffectPackerClasses.
int RunEffectPacker(int argc, const char* const* argv, std::ostream& err);
