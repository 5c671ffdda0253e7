// Test helpers for the DOS layer: a temporary host directory served as
// drive C (and more drives when asked), files made in it, reading them back.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/console.h"
#include "platform/dos.h"

// A fresh temporary directory, removed again at the end of the test.
struct TempDir {
  std::string path;
  TempDir() {
    char pattern[] = "/tmp/mrv-dos-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (!made) throw std::runtime_error("mkdtemp failed");
    path = made;
  }
  ~TempDir() {
    std::error_code ignored;
    // Restore write bits so read-only fixtures can be removed.
    for (auto& e : std::filesystem::recursive_directory_iterator(path, ignored))
      if (e.is_directory(ignored) && !e.is_symlink(ignored))
        std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string operator/(std::string_view rel) const { return path + "/" + std::string(rel); }
};

// Writes `bytes` to the host file `path` (directories made as needed).
inline void PutFile(const std::string& path, std::string_view bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The bytes of the host file `path`.
inline std::string GetFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// A test with a temporary drive C as the current directory, the headless
// console open and no code pending.
class DosTest : public ::testing::Test {
 protected:
  TempDir root;
  void SetUp() override {
    ConsoleOpenForTest();
    StartDrives("C=" + root.path, root.path);
  }
  void TearDown() override { IoCode(); }
  // Restarts the DOS layer with this drive table and working directory.
  void StartDrives(const std::string& table, const std::string& cwd) {
    std::string error;
    ASSERT_TRUE(DosStartForTest(table, cwd, &error)) << error;
    IoCode();
  }
};
