/*
 * Keeps a by-name registry of static-state descriptions, and looks up or resets the fields of one
 * holder through the reset function stored with each.
 */
#include "engine/core/StaticsInfo.h"

#include <map>

namespace quench {

namespace {
// Filled by descriptions before main and read-only afterwards, so it needs no lock.
std::map<std::string, StaticsType*, std::less<>>& holdersByName() {
  // Created on first use, so descriptions running during static initialization find it ready in
  // whatever order source files initialize; it is not destroyed at exit.
  static auto* holders = new std::map<std::string, StaticsType*, std::less<>>;
  return *holders;
}
}  // namespace

const StaticField* StaticsType::findField(std::string_view fieldName) const {
  for (const StaticField& f : fields)
    if (f.info.name == fieldName) return &f;
  return nullptr;
}

void StaticsType::resetForNewRun() const {
  for (const StaticField& f : fields) f.reset();
}

// A second holder with the same name replaces the first.
void StaticsRegistry::add(StaticsType& type) { holdersByName()[type.name] = &type; }

const StaticsType* StaticsRegistry::find(std::string_view name) {
  auto& holders = holdersByName();
  auto it = holders.find(name);
  return it == holders.end() ? nullptr : it->second;
}

std::vector<const StaticsType*> StaticsRegistry::all() {
  std::vector<const StaticsType*> out;
  for (auto& [name, type] : holdersByName()) out.push_back(type);
  return out;
}

}  // namespace quench
