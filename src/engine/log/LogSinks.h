#pragma once
// Sinks of the engine log. Each one subscribes itself to the log-message event when it is
// made and unsubscribes when it goes away, so its lifetime is the span it listens.
// Not copyable or movable: the subscription captures the sink's address.
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/EngineLog.h"

namespace zef::engine {

// One line per message: the message for Info, "<Type>: <message>" for the others, then the
// stack trace on the following lines when there is one. Control characters are escaped
// ("\n", "\r", "\x1b"...; tabs stay), so no text can start a forged line or reach the
// terminal as a command; the stack trace keeps its own line breaks.
std::string FormatLogLine(const LogMessage& message);

class LogSubscription {
  public:
    LogSubscription(const LogSubscription&) = delete;
    LogSubscription& operator=(const LogSubscription&) = delete;

  protected:
    LogSubscription();
    virtual ~LogSubscription();
    virtual void OnMessage(const LogMessage& message) = 0;

  private:
    EngineLog::ListenerId mId;
};

// Writes every message to standard error.
class StderrSink : public LogSubscription {
  protected:
    void OnMessage(const LogMessage& message) override;
};

// Appends every message to a file (made when missing) and flushes each line, so a crash loses
// nothing already logged. Throws std::runtime_error when the file cannot be opened.
class FileSink : public LogSubscription {
  public:
    explicit FileSink(const std::filesystem::path& path);

  protected:
    void OnMessage(const LogMessage& message) override;

  private:
    std::ofstream mFile;
};

// Keeps every message in memory, for tests.
class CaptureSink : public LogSubscription {
  public:
    const std::vector<LogMessage>& messages() const { return mMessages; }
    // True when some message contains `text`.
    bool Contains(std::string_view text) const;
    std::size_t Count(LogType type) const;
    void Clear() { mMessages.clear(); }

  protected:
    void OnMessage(const LogMessage& message) override { mMessages.push_back(message); }

  private:
    std::vector<LogMessage> mMessages;
};

}  // namespace zef::engine
