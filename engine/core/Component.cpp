#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace quench {

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

}  // namespace quench
