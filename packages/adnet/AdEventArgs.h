#pragma once

namespace quench::adnet {

// The arguments of an ad event that carries nothing beyond its sender (loaded, opening,
// closed, leaving the application, started). The richer events derive from it.
struct AdEventArgs {};

}  // namespace quench::adnet
