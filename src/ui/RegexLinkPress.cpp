/*
 * Connects the link regions of a label to a script event. Awake registers two patterns on the
 * label, each with a callback that logs the clicked words and dispatches its own policy name.
 */
#include "ui/RegexLinkPress.h"

#include "engine/log/EngineLog.h"
#include "engine/object/GameObject.h"
#include "ui/ScriptChunk.h"

namespace zef {
namespace {

// The callback keeps the bare pointer, so `policy` must outlive the label's links; string literals
// do.
engine::RegexLinkLabel::ClickCallback PolicyPress(const char* policy) {
    return [policy](const std::string& clicked) {
        engine::EngineLog::Info(clicked);
        RunScriptChunk("EventManager:dispatchEvent(\"EVENT_PRIVACYPOLICY_PRESS\", ", policy, ")");
    };
}

}  // namespace

engine::RegexLinkLabel* RegexLinkPress::text() const {
    auto label = mText.lock();
    return label != nullptr && label->IsAlive() ? label.get() : nullptr;
}

void RegexLinkPress::Awake() {
    auto* label = gameObject()->GetComponent<engine::RegexLinkLabel>();
    if (label == nullptr)
        throw std::logic_error("RegexLinkPress needs a RegexLinkLabel on " + gameObject()->Path());
    mText = WeakOf(label);
    label->AddRegexLink(RegexUrl1, Linkcolor, PolicyPress("terms"));
    label->AddRegexLink(RegexUrl2, Linkcolor, PolicyPress("privacy"));
}

}  // namespace zef
