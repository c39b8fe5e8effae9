/*
 * Names, converts and prints the variant that carries a call's optional argument, with the kind
 * taken from the alternative it holds.
 */
#include "engine/core/MethodArg.h"

namespace quench {

const char* argKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "no argument";
    case ArgKind::Int: return "an int";
    case ArgKind::Float: return "a float";
    case ArgKind::Bool: return "a bool";
    case ArgKind::String: return "a string";
  }
  return "?";
}

// Relies on ArgKind listing its values in the variant's order: a float has index 2, which is
// ArgKind::Float.
ArgKind argKindOf(const MethodArg& arg) { return static_cast<ArgKind>(arg.index()); }

std::optional<MethodArg> convertArg(const MethodArg& arg, ArgKind kind) {
  ArgKind have = argKindOf(arg);
  if (have == kind) return arg;
  // Large ints may round: 16777217 becomes 16777216.
  if (kind == ArgKind::Float && have == ArgKind::Int) return MethodArg{static_cast<float>(std::get<int>(arg))};
  return std::nullopt;
}

std::string describeArg(const MethodArg& arg) {
  switch (argKindOf(arg)) {
    case ArgKind::None: return "(none)";
    case ArgKind::Int: return std::to_string(std::get<int>(arg));
    // Prints six decimals, so 0.5 reads 0.500000.
    case ArgKind::Float: return std::to_string(std::get<float>(arg));
    case ArgKind::Bool: return std::get<bool>(arg) ? "true" : "false";
    case ArgKind::String: return "\"" + std::get<std::string>(arg) + "\"";
  }
  return "?";
}

}  // namespace quench
