/*
 * Describes the mask type without fields, since it holds none.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/TypeBuilder.h"

namespace quench {

QUENCH_COMPONENT(RectMask2D) {}

}  // namespace quench
