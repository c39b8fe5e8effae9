#pragma once
#include <string>

#include "packages/adnet/AdEventArgs.h"

namespace quench::adnet {

// Why a load produced no ad. The message is meant for the log: it never holds identifiers.
struct AdFailedToLoadEventArgs : AdEventArgs {
  std::string message;
};

}  // namespace quench::adnet
