#pragma once
// Objectives keep their delayed step `Method` private: nothing calls it but the engine's
// delayed call by name. Their type descriptions reach it through this friend.
namespace quench::game {

struct CalledByName {
  template <class T>
  static constexpr auto method() {
    return &T::Method;
  }
};

}  // namespace quench::game
