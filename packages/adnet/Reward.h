#pragma once
#include <string>

#include "packages/adnet/AdEventArgs.h"

namespace quench::adnet {

// What a rewarded video grants when it has been watched to the end.
struct Reward : AdEventArgs {
  std::string type;
  double amount = 0;
};

}  // namespace quench::adnet
