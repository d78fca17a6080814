// The engine of the tuning benchmarks: the game's classes, a folder of the run's own as game
// and save folder, and a tuning service whose archive holds the given 73 texts.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/app/GameModule.h"
#include "game/framework/ParserMan.h"
#include "src/app/AppModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimDebug.h"
#include "src/core/object/Qimmo.h"
#include "src/core/storage/XFileFolders.h"
#include "src/core/storage/XMultiStorage.h"
#include "tests/support/CommonStorage.h"

struct TuningBenchEngine {
    TuningBenchEngine(const char* pName, const std::vector<std::string>& texts)
    {
        SetDebugOutputEnabled(false);  // the stores log every write
        folder = std::filesystem::temp_directory_path() / (std::string(pName) + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        SetWritableFolder(folder.string());
        SetGameFolder(folder.string());
        QueueBaseModuleClasses();
        QueueAppModuleClasses();
        QueueGameModuleClasses();
        QimClass::RegisterQueued();
        chain = NewCommonStorage(folder.string() + "/");
        SetDefaultStorage(chain);
        const std::vector<uint8_t> archive = BuildTuningArchive(texts);
        FILE* f = std::fopen((folder / "AllTxtFiles.bin").c_str(), "wb");
        std::fwrite(archive.data(), 1, archive.size(), f);
        std::fclose(f);
        parser = CreateTask(CLSID_ParserMan);
        g_pParserMan->LoadAllFiles();
    }
    ~TuningBenchEngine() { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
    QimPtr<XMultiStorage> chain;
    QimPtr<BaseTask> parser;
};
