#pragma once
// The scripts' `Application` table seen as Main::IApplication: each operation calls the
// table's function of the same name as a method. A missing function raises the bridge's
// "no such function NAME"; a script error comes out as LuaError. Neither is caught here.
#include "lua/LuaRef.h"
#include "shell/Main.h"

namespace zef {

class LuaApplication final : public Main::IApplication {
  public:
    explicit LuaApplication(lua::LuaInterface table) : mTable(std::move(table)) {}

    void run() override { mTable.Call("run"); }
    void onKeyBack() override { mTable.Call("onKeyBack"); }
    void onSizeChange() override { mTable.Call("onSizeChange"); }
    void update(float dt) override { mTable.Call("update", dt); }
    void lateUpdate(float dt) override { mTable.Call("lateUpdate", dt); }
    void onEnterBackground() override { mTable.Call("onEnterBackground"); }
    void onEnterForeground() override { mTable.Call("onEnterForeground"); }

  private:
    lua::LuaInterface mTable;
};

}  // namespace zef
