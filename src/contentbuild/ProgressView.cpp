/*
 * Draws progress either as plain lines or as one bar line that a carriage return overwrites; Show
 * remembers that a bar is up so that Break can close it.
 */
#include "contentbuild/ProgressView.h"

#include <string>

namespace zef {

namespace {
constexpr std::size_t kBarWidth = 30;
constexpr std::size_t kItemWidth = 40;  // keeps a drawn line within 80 columns
}  // namespace

void ProgressView::Show(std::size_t done, std::size_t total, std::string_view item) {
    const std::string counter = "[" + std::to_string(done) + "/" + std::to_string(total) + "] ";
    if (!mTerminal) {
        mOut << counter << item << '\n';
        return;
    }
    // A total of 0 gives a full bar instead of a division by zero; 3 of 4 gives 30 * 3 / 4 = 22
    // marks. done must not exceed total, or the unsigned subtraction below would wrap.
    const std::size_t filled = total == 0 ? kBarWidth : kBarWidth * done / total;
    std::string shown(item.substr(item.size() > kItemWidth ? item.size() - kItemWidth : 0));
    shown.resize(kItemWidth, ' ');  // also wipes the rest of a longer previous item
    mOut << '\r' << std::string(filled, '#') << std::string(kBarWidth - filled, '-') << ' ' << counter
         << shown << std::flush;
    mBarShown = true;
}

void ProgressView::Break() {
    if (mBarShown) mOut << '\n' << std::flush;
    mBarShown = false;
}

}  // namespace zef
