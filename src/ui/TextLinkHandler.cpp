/*
 * Turns a tap on a rich-text label into opening the tapped link. OnPointerClick finds the link
 * under the pointer and takes its id as the address, which goes to Application::OpenURL only when
 * MayOpen accepts the scheme that SchemeOf extracts. A tap outside the links does nothing.
 */
#include "ui/TextLinkHandler.h"

#include <cctype>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/app/Application.h"
#include "engine/log/EngineLog.h"
#include "engine/object/World.h"
#include "engine/render/Camera.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/EventData.h"

namespace zef {
namespace {

// The scheme of an address, lower-cased; empty when it has none.
std::string SchemeOf(std::string_view address) {
    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    std::string scheme;
    for (const char c : address.substr(0, colon)) {
        // A character that no scheme may hold means the colon belongs to something else:
        // "page/a:b" stops at the slash and counts as having no scheme. The cast is needed because
        // the ctype functions are undefined for negative char values.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
        // Lower-casing lets "HTTPS:" match the list in MayOpen.
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return scheme;
}

bool MayOpen(std::string_view address) {
    const std::string scheme = SchemeOf(address);
    if (scheme == "http" || scheme == "https" || scheme == "mailto") return true;
    engine::EngineLog::Warning(scheme.empty() ? std::string("TextLinkHandler: a link without a scheme is not opened")
                                              : "TextLinkHandler: a link of the scheme \"" + scheme +
                                                    "\" is not opened (only http, https and mailto are)");
    return false;
}

}  // namespace

void TextLinkHandler::OnPointerClick(engine::PointerEventData& eventData) {
    engine::GameObject* cameraObject = gameObject()->world().Find("UICamera");
    engine::Camera* camera = cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr;
    // Checked before the label, so a scene without the camera throws even when the tap hits no
    // link.
    if (camera == nullptr)
        throw std::runtime_error("TextLinkHandler: no scene object UICamera with a camera");
    // Labels live on screen-space canvases, where the camera maps screen points unchanged.
    const auto* label = gameObject()->GetComponent<engine::TextLabel>();
    if (label == nullptr) return;
    const int link = label->FindIntersectingLink(eventData.position);
    if (link < 0) return;
    const std::string& address = label->links()[static_cast<std::size_t>(link)].id;
    if (MayOpen(address)) engine::Application::OpenURL(address);
}

}  // namespace zef
