// A shared library opened at its first use rather than when the program starts.
// Desktop builds reach SDL, OpenAL and GL this way: a headless run never needs
// them, and loading them with their sixty-odd dependencies was most of its start.
#pragma once

#include <mutex>
#include <string>

namespace Engine {

class LateLibrary {
 public:
  // `file` is the library's soname, e.g. "libSDL2-2.0.so.0".
  explicit LateLibrary(const char* file) : _file(file) {}
  LateLibrary(const LateLibrary&) = delete;
  LateLibrary& operator=(const LateLibrary&) = delete;

  // Opens the library once; false, with the loader's reason, when it cannot be had.
  bool Load(std::string* error = nullptr);
  // The address of `name` in the library. Calling into a library that cannot be
  // loaded, or that lacks the function, is a fault of the build: it aborts with both names.
  void* Symbol(const char* name);
  const char* File() const { return _file; }

 private:
  const char* _file;
  std::once_flag _once;
  void* _handle = nullptr;
  std::string _error;
};

}  // namespace Engine
