/*
 * Keeps the copied text in one process-wide string and passes each new text on to a desktop
 * function while one is set.
 */
#include "engine/app/Clipboard.h"

namespace zef::engine {

namespace {
std::string& Buffer() {
    static std::string buffer;
    return buffer;
}
std::function<void(const std::string&)>& Desktop() {
    static std::function<void(const std::string&)> desktop;
    return desktop;
}
}  // namespace

const std::string& Clipboard::text() {
    return Buffer();
}
void Clipboard::SetText(std::string text) {
    Buffer() = std::move(text);
    // The buffer is filled first, so a desktop function that calls text() sees the new text.
    if (Desktop()) Desktop()(Buffer());
}
void Clipboard::SetDesktopClipboard(std::function<void(const std::string&)> desktop) {
    Desktop() = std::move(desktop);
}

}  // namespace zef::engine
