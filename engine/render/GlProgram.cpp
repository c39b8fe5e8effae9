/*
 * Builds a shader program from two sources and feeds it material values. build() compiles, links
 * and then records the '_' uniforms with their defaults in params_, the table that applyMaterial()
 * walks. uniform() remembers looked-up locations; these belong to one linked program, so release()
 * drops both tables with it. use() must come before applyMaterial(), since glUniform calls act on
 * the program in use.
 */
#include "engine/render/GlProgram.h"

#include <epoxy/gl.h>

#include "engine/core/Log.h"

namespace quench {
namespace {

// Returns 0 after logging a failure; GL never gives that name to a real shader, so build() can
// test for it.
GLuint compile(const std::string& name, GLenum stage, std::string_view source) {
  GLuint s = glCreateShader(stage);
  const char* text = source.data();
  const auto length = static_cast<GLint>(source.size());
  // The length is passed because a string_view need not end in a null byte.
  glShaderSource(s, 1, &text, &length);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::error("renderer: the " + std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader of '" +
               name + "' does not compile: " + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GlProgram::~GlProgram() { release(); }

void GlProgram::release() {
  if (program_) glDeleteProgram(program_);
  program_ = 0;
  locations_.clear();
  params_.clear();
}

bool GlProgram::build(std::string name, std::string_view vs, std::string_view fs) {
  // Starting from an empty state means a failed build leaves program_ at 0 and valid() false.
  release();
  name_ = std::move(name);
  GLuint v = compile(name_, GL_VERTEX_SHADER, vs);
  GLuint f = compile(name_, GL_FRAGMENT_SHADER, fs);
  // Both stages are compiled before this test, so errors in both are logged in one go.
  if (!v || !f) {
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Attached shaders are only marked for deletion here and go away with the program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    Log::error("renderer: the shader program '" + name_ + "' does not link: " + log);
    glDeleteProgram(p);
    return false;
  }
  program_ = p;

  // Material parameters and their defaults, read back from the linked program.
  GLint count = 0;
  glGetProgramiv(p, GL_ACTIVE_UNIFORMS, &count);
  for (GLint i = 0; i < count; ++i) {
    char uname[128] = {};
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(p, static_cast<GLuint>(i), sizeof uname, nullptr, &size, &type, uname);
    // Samplers and matrices are passed over even when their names start with '_'.
    if (uname[0] != '_' || (type != GL_FLOAT && type != GL_FLOAT_VEC4)) continue;
    Param param;
    param.location = glGetUniformLocation(p, uname);
    param.isVec4 = type == GL_FLOAT_VEC4;
    // Right after linking, uniforms still hold their initial values from the source, so this must
    // precede any glUniform call.
    glGetUniformfv(p, param.location, param.defaults);
    params_[uname] = param;
  }
  return true;
}

void GlProgram::use() const { glUseProgram(program_); }

int GlProgram::uniform(std::string_view name) {
  if (!program_) return -1;
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  int loc = glGetUniformLocation(program_, std::string(name).c_str());
  // A result of -1 is stored too, so a missing name is asked of the driver only once.
  locations_.emplace(std::string(name), loc);
  return loc;
}

void GlProgram::applyMaterial(const Material& material) {
  // Defaults are written as well, or a value from the previous material would linger in the
  // program.
  for (auto& [pname, param] : params_) {
    if (param.isVec4) {
      // The main colour is the material's own field; other vec4s come from its colour table.
      auto it = material.colors.find(pname);
      if (pname == "_Color") {
        glUniform4f(param.location, material.color.r, material.color.g, material.color.b, material.color.a);
      } else if (it != material.colors.end()) {
        glUniform4f(param.location, it->second.r, it->second.g, it->second.b, it->second.a);
      } else {
        glUniform4fv(param.location, 1, param.defaults);
      }
    } else {
      auto it = material.floats.find(pname);
      glUniform1f(param.location, it != material.floats.end() ? it->second : param.defaults[0]);
    }
  }
}

}  // namespace quench
