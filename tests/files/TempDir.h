#pragma once
// A fresh folder under the system's temp folder for one test, removed with everything in it
// at the end. Also the program folder while it lives, so data files land in it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "files/FileNameEx.h"

namespace testing_files {

class TempDir {
public:
    TempDir()
    {
        // A new folder of its own (create_directory answers false for one that is there already).
        std::random_device random;
        std::string dir;
        for (int attempt = 0;; ++attempt) {
            if (attempt == 100) std::abort();
            dir = (std::filesystem::temp_directory_path() / ("plovenix-test-" + std::to_string(random()))).string();
            std::error_code ec;
            if (std::filesystem::create_directory(dir, ec)) break;
        }
        path_ = dir + "/";
        files::TFileNameEx::OverrideProgramFolder(path_);
    }
    ~TempDir()
    {
        files::TFileNameEx::OverrideProgramFolder("");
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder, ending in "/".
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + name; }

    void write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(file(name), std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const
    {
        std::ifstream in(file(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(file(name)); }
    // Names in the folder, to catch stray temporary files.
    int entryCount() const
    {
        int n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(path_)) ++n;
        return n;
    }

private:
    std::string path_;
};

}  // namespace testing_files
