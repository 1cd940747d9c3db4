#pragma once
// Shows the progress of a long tool run (pack, verify) on one stream: on a terminal a bar
// redrawn in place, otherwise one plain line per step, so logs and pipes stay readable.
// Owned by the command that runs the tool; main thread only.
#include <cstddef>
#include <ostream>
#include <string_view>

namespace zef {

class ProgressView {
  public:
    ProgressView(std::ostream& out, bool terminal) : mOut(out), mTerminal(terminal) {}

    void Show(std::size_t done, std::size_t total, std::string_view item);
    // Ends the bar's line, so that other text starts on a line of its own. Call it before
    // writing anything else to the same terminal, and at the end.
    void Break();

  private:
    std::ostream& mOut;
    bool mTerminal;
    bool mBarShown = false;
};

}  // namespace zef
