#include "engine/app/Clipboard.h"

namespace zef::engine {

namespace {
std::string& Buffer() {
    static std::string buffer;
    return buffer;
}
}  // namespace

const std::string& Clipboard::text() {
    return Buffer();
}
void Clipboard::SetText(std::string text) {
    Buffer() = std::move(text);
}

}  // namespace zef::engine
