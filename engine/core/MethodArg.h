#pragma once
#include <optional>
#include <string>
#include <variant>

namespace quench {

// The optional argument of an operation called by name (UI bindings, scripts, delayed calls).
using MethodArg = std::variant<std::monostate, int, float, bool, std::string>;

enum class ArgKind { None, Int, Float, Bool, String };

const char* argKindName(ArgKind kind);
ArgKind argKindOf(const MethodArg& arg);
// Converts `arg` to what a method taking `kind` needs: an int widens to float; anything else
// must match. Returns nothing when it cannot.
std::optional<MethodArg> convertArg(const MethodArg& arg, ArgKind kind);
std::string describeArg(const MethodArg& arg);

}  // namespace quench
