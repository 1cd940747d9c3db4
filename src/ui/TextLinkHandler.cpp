#include "ui/TextLinkHandler.h"

#include <stdexcept>

#include "engine/app/Application.h"
#include "engine/object/World.h"
#include "engine/render/Camera.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/EventData.h"

namespace zef {

void TextLinkHandler::OnPointerClick(engine::PointerEventData& eventData) {
    engine::GameObject* cameraObject = gameObject()->world().Find("UICamera");
    engine::Camera* camera = cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr;
    if (camera == nullptr)
        throw std::runtime_error("TextLinkHandler: no scene object UICamera with a camera");
    // Labels live on screen-space canvases, where the camera maps screen points unchanged.
    const auto* label = gameObject()->GetComponent<engine::TextLabel>();
    if (label == nullptr) return;
    const int link = label->FindIntersectingLink(eventData.position);
    if (link < 0) return;
    engine::Application::OpenURL(label->links()[static_cast<std::size_t>(link)].id);
}

}  // namespace zef
