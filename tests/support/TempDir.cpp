/*
 * Creates a unique folder under the system's temporary directory and removes the whole tree on
 * destruction.
 */
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace Tests {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "rungmark-test-XXXXXX").string();
  // mkdtemp fills in the X's in place, so pattern then holds the real name.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
  _path = pattern;
}

TempDir::~TempDir() {
  // Taking an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(_path, ec);
}

std::filesystem::path TempDir::Write(const std::string& relative, const std::string& text) const {
  auto file = _path / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << text;
  return file;
}

}  // namespace Tests
