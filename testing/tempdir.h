#pragma once
// A temporary working directory for a test: created empty, made current for the test's
// duration (the client opens its files by bare name), removed afterwards.

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace zel::test {

class TempWorkDir {
  public:
    TempWorkDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zelluria-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~TempWorkDir() {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempWorkDir(const TempWorkDir&) = delete;
    TempWorkDir& operator=(const TempWorkDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    static void WriteRaw(const std::string& name, const std::string& bytes) {
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    static std::string ReadRaw(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

  private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

} // namespace zel::test
