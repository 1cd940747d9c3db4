#pragma once
// An exception that carries its own stack trace (a script error, with the script's stack).
// The engine log keeps the two apart: the log line's message is Message(), its stack trace
// Traceback(), so whoever reads the message alone (crash reports) gets no stack.
#include <string>

namespace zef::engine {

class TracedException {
  public:
    virtual ~TracedException() = default;
    virtual const std::string& Message() const = 0;
    virtual const std::string& Traceback() const = 0;
};

}  // namespace zef::engine
