#pragma once
// The error a Lua chunk or call raises into host code: the Lua message (for a non-string
// error value, a description of it) and the Lua stack traceback at the point of the error.
// what() is the message followed by the traceback on the next lines; the engine log takes
// the two apart (message and stack trace of the line).
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/log/TracedException.h"

namespace zef::lua {

class LuaError : public std::runtime_error, public engine::TracedException {
  public:
    explicit LuaError(std::string message, std::string traceback = {})
        : std::runtime_error(traceback.empty() ? message : message + "\n" + traceback),
          mMessage(std::move(message)),
          mTraceback(std::move(traceback)) {}

    const std::string& Message() const override { return mMessage; }
    const std::string& Traceback() const override { return mTraceback; }

  private:
    std::string mMessage;
    std::string mTraceback;
};

// A script call that stopped at a limit of the runtime: calls nested too deeply (the host
// nesting cap or the native stack guard) or memory run out. Host code that catches the
// errors of script calls to go on with other work must let this one through: going on would
// meet the same limit again, at every level of a nesting, and take time exponential in its
// depth. It unwinds to the outermost script call, which reports it once.
class LuaLimitError : public LuaError {
  public:
    explicit LuaLimitError(LuaError error) : LuaError(std::move(error)) {}
};

}  // namespace zef::lua
