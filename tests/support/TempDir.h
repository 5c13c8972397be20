// A temporary folder that lives as long as the test that made it.
#pragma once

#include <filesystem>
#include <string>

namespace Tests {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return _path; }
  std::filesystem::path operator/(const std::string& name) const { return _path / name; }
  // Writes `text` to a file below the folder (making parent folders) and returns its path.
  std::filesystem::path Write(const std::string& relative, const std::string& text) const;

 private:
  std::filesystem::path _path;
};

}  // namespace Tests
