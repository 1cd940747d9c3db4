#pragma once
// The hard restart: the scripts' GameManager is told, the Lua runtime and its manager are
// disposed, and the root component Main is replaced by a new one that runs the whole
// start-up again.
namespace zef {

class App {
  public:
    static void Restart();
};

}  // namespace zef
