/*
 * Registers UiProbe's recording methods under the names that call bindings use, so that a control
 * can reach them by component and method string.
 */
#include "engine/core/TypeBuilder.h"
#include "tests/engine/ui/UiFixture.h"

namespace quench::testing {

QUENCH_COMPONENT(UiProbe) {
  type.method("Hit", &UiProbe::hit);
  type.method("WithInt", &UiProbe::withInt);
  type.method("WithFloat", &UiProbe::withFloat);
  type.method("WithBool", &UiProbe::withBool);
  type.method("WithString", &UiProbe::withString);
  type.method("FireOn", &UiProbe::fireOn);
  type.method("FireOff", &UiProbe::fireOff);
}

}  // namespace quench::testing
