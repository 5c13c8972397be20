// A linked GL program made from vertex and fragment sources that start without a
// #version line: the dialect's version (GLSL 3.30 core or GLSL ES 3.00) and
// precision lines are put in front, so one source serves desktop and phones.
// Needs a current GL context; destroy it while that context is current.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Math.h"

namespace Engine {

enum class GlslDialect { Core330, Es300 };

// The dialect the current context speaks (ES contexts report "OpenGL ES ...").
GlslDialect CurrentGlslDialect();
std::string GlslPrelude(GlslDialect dialect);

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // False, with the compiler's or linker's log in `error`, when the sources do not
  // build; the program is then left empty.
  bool Build(std::string_view name, std::string_view vertex, std::string_view fragment, GlslDialect dialect,
             std::string* error);
  bool IsValid() const { return _id != 0; }
  unsigned Id() const { return _id; }
  void Use() const;

  // -1 for a uniform the program does not have (the compiler may drop unused ones).
  int Location(const char* name);
  void Set(const char* name, int value);
  void Set(const char* name, float value);
  void Set(const char* name, const Vec2& value);
  void Set(const char* name, const Vec3& value);
  void Set(const char* name, const Vec4& value);
  void Set(const char* name, const Mat4& value);

 private:
  unsigned _id = 0;
  std::unordered_map<std::string, int> _locations;
};

}  // namespace Engine
