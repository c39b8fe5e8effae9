#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Material.h"

namespace quench {

// A linked OpenGL shader program. Uniforms whose names start with '_' are material
// parameters: each draw they take the material's value of that name (Material::floats for
// floats, Material::colors for vec4s; "_Color" is Material::color), or else the default the
// shader source gives them.
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; on failure logs the program's name and the driver's message and
  // returns false (the program then draws nothing).
  bool build(std::string name, std::string_view vertexSource, std::string_view fragmentSource);
  void release();
  bool valid() const { return program_ != 0; }
  void use() const;

  // -1 when the program has no such active uniform.
  int uniform(std::string_view name);
  // Sets every material parameter uniform from `material`.
  void applyMaterial(const Material& material);

 private:
  struct Param {
    int location = -1;
    bool isVec4 = false;
    float defaults[4] = {0, 0, 0, 0};
  };
  std::string name_;
  uint32_t program_ = 0;
  std::map<std::string, int, std::less<>> locations_;
  std::map<std::string, Param, std::less<>> params_;
};

}  // namespace quench
