/*
 * Checks the exact text a progress view writes to a stream, once as a redrawn bar and once as
 * plain lines, by reading a string stream back.
 */
#include "contentbuild/ProgressView.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zef {
namespace {

TEST(ProgressViewTest, DrawsABarInPlaceOnATerminalAndPlainLinesOtherwise) {
    std::ostringstream terminal;
    ProgressView bar(terminal, true);
    bar.Show(1, 4, "a");
    bar.Show(4, 4, "b");
    bar.Break();
    bar.Break();  // a second break adds nothing
    const std::string drawn = terminal.str();
    // The first newline is also the last character, so both redraws share a line and the second
    // Break wrote nothing.
    EXPECT_EQ(drawn.find('\n'), drawn.size() - 1);
    // The bar is 30 cells wide and rounds down: 30 * 1 / 4 = 7.5 gives 7 hashes and 23 dashes.
    EXPECT_NE(drawn.find("\r#######-----------------------"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("\r############################## [4/4] b"), std::string::npos) << drawn;

    std::ostringstream pipe;
    ProgressView lines(pipe, false);
    lines.Show(1, 2, "a");
    lines.Show(2, 2, "b");
    lines.Break();
    EXPECT_EQ(pipe.str(), "[1/2] a\n[2/2] b\n");
}

}  // namespace
}  // namespace zef
