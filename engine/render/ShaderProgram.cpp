/*
 * Turns a pair of GLSL sources into a linked program and gives access to its uniforms by name.
 * Build puts the dialect's prelude before each source, compiles both, links them and stores the
 * program only when all of it worked. After that, Use must come before Set, because the setters
 * write to whichever program is current, while the locations come from this one and are remembered
 * per name.
 */
#include "engine/render/ShaderProgram.h"

#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "engine/render/Gl.h"

namespace Engine {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // The reported length includes the closing zero and is 0 when there is no log; at least one
  // zeroed char keeps the text terminated.
  std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
  if (isProgram) {
    glGetProgramInfoLog(object, static_cast<GLsizei>(text.size()), nullptr, text.data());
  } else {
    glGetShaderInfoLog(object, static_cast<GLsizei>(text.size()), nullptr, text.data());
  }
  return std::string(text.data());
}

// Returns 0 with the log in error on failure. On success the caller owns the shader and must
// delete it.
GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlslDialect CurrentGlslDialect() {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // No version string, as without a context, falls back to desktop GLSL.
  return version != nullptr && std::strstr(version, "OpenGL ES") != nullptr ? GlslDialect::Es300 : GlslDialect::Core330;
}

std::string GlslPrelude(GlslDialect dialect) {
  if (dialect == GlslDialect::Es300) {
    // GLSL ES has no default precision for floats in fragment shaders, nor for shadow samplers, so
    // sources that use them would not compile without these lines.
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
  }
  return "#version 330 core\n";
}

ShaderProgram::~ShaderProgram() {
  if (_id != 0) glDeleteProgram(_id);
}

bool ShaderProgram::Build(std::string_view name, std::string_view vertex, std::string_view fragment,
                          GlslDialect dialect, std::string* error) {
  if (_id != 0) {
    glDeleteProgram(_id);
    _id = 0;
    // Locations belong to the old program and could name other uniforms in the new one.
    _locations.clear();
  }
  const std::string prelude = GlslPrelude(dialect);
  std::string why;
  GLuint vs = Compile(GL_VERTEX_SHADER, prelude + std::string(vertex), why);
  // Skipped when the vertex stage failed, so the message keeps that first cause.
  GLuint fs = vs == 0 ? 0 : Compile(GL_FRAGMENT_SHADER, prelude + std::string(fragment), why);
  if (vs == 0 || fs == 0) {
    if (vs != 0) glDeleteShader(vs);
    if (error != nullptr) *error = std::string(name) + ": " + why;
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // An attached shader is only marked for deletion and goes away with the program, so nothing is
  // left to free later.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    if (error != nullptr) *error = std::string(name) + ": link: " + InfoLog(program, true);
    glDeleteProgram(program);
    return false;
  }
  _id = program;
  return true;
}

void ShaderProgram::Use() const { glUseProgram(_id); }

int ShaderProgram::Location(const char* name) {
  auto it = _locations.find(name);
  if (it != _locations.end()) return it->second;
  const int location = glGetUniformLocation(_id, name);
  // A result of -1 is remembered too, so a missing uniform is looked up only once.
  _locations.emplace(name, location);
  return location;
}

// GL ignores writes to location -1, so setting a uniform the program lacks does nothing and raises
// no error.
void ShaderProgram::Set(const char* name, int value) { glUniform1i(Location(name), value); }
void ShaderProgram::Set(const char* name, float value) { glUniform1f(Location(name), value); }
void ShaderProgram::Set(const char* name, const Vec2& value) { glUniform2fv(Location(name), 1, glm::value_ptr(value)); }
void ShaderProgram::Set(const char* name, const Vec3& value) { glUniform3fv(Location(name), 1, glm::value_ptr(value)); }
void ShaderProgram::Set(const char* name, const Vec4& value) { glUniform4fv(Location(name), 1, glm::value_ptr(value)); }
void ShaderProgram::Set(const char* name, const Mat4& value) {
  // No transpose: glm stores matrices by column, as GL expects.
  glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace Engine
