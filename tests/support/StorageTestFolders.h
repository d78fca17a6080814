// A fresh temporary game folder and writable folder for a storage test, installed as the
// file layer's folders while the test runs and removed afterwards.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "src/core/storage/XFileFolders.h"
#include "tests/support/CommonStorage.h"

class StorageTestFolders {
public:
    StorageTestFolders() : m_oldGame(GetGameFolder()), m_oldWritable(GetWritableFolder())
    {
        char pattern[] = "/tmp/qim_storage_XXXXXX";
        const char* made = mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        m_top = made ? made : "/tmp/qim_storage_failed";
        std::filesystem::create_directories(Game() + "/Bundles");
        std::filesystem::create_directories(Writable());
        SetGameFolder(Game());
        SetWritableFolder(Writable());
    }
    ~StorageTestFolders()
    {
        SetGameFolder(m_oldGame);
        SetWritableFolder(m_oldWritable);
        std::error_code ignored;
        std::filesystem::remove_all(m_top, ignored);
    }
    StorageTestFolders(const StorageTestFolders&) = delete;
    StorageTestFolders& operator=(const StorageTestFolders&) = delete;

    std::string Game() const { return m_top + "/game"; }
    std::string Writable() const { return m_top + "/write"; }

    // Makes the default storage a chain over the plain files with "common" naming the game
    // folder, as the tuning archive and the front-end layouts are found in a match.
    bool UseAsCommonStorage() const { return UseCommonStorage(Game() + "/"); }

    static void WriteFile(const std::string& path, const std::string& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string m_top, m_oldGame, m_oldWritable;
};
