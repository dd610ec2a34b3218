/*
 * Turns a snapshot of the log into line objects through a routine started by OnEnable, using the
 * template or a plain label. Handles of the built lines collect in logObjList, which OnDisable
 * uses to destroy them, so the next enable starts from an empty list.
 */
#include "foundation/ui/DebugLogView.h"

#include <deque>
#include <string>

#include "core/World.h"
#include "foundation/support/Loggeer.h"
#include "ui/Text.h"

namespace {
// A line of the fallback label: the width of a scroll view on the portrait canvas.
constexpr eng::Vec2 kLineSize{1000, 44};
constexpr int kLineFontSize = 28;
}  // namespace

void DebugLogView::OnEnable() { listing_ = StartRoutine(ListLines()); }

void DebugLogView::OnDisable() {
    // Stopped first, so the routine cannot add a line after the list is cleared.
    StopRoutine(listing_);
    for (auto& line : logObjList)
        if (eng::Object* o = line.Get()) world().Destroy(o);
    logObjList.clear();
}

eng::Object* DebugLogView::MakeLine(eng::Object* parent) {
    if (logTextTemplate.IsSet()) return logTextTemplate.Build(world(), parent);
    eng::Object* o = world().CreateObject("LogLine", parent);
    o->transform.size = kLineSize;
    auto* text = o->AddComponent<eng::Text>();
    text->fontSize = kLineFontSize;
    text->align = eng::Text::Align::Left;
    return o;
}

eng::Routine DebugLogView::ListLines() {
    // Lines logged while the listing runs are not added to it.
    const std::deque<std::string> lines = Loggeer::logList;
    // The loop is suspended between lines, and appending to a deque invalidates its iterators, so
    // it has to walk the copy.
    for (const std::string& line : lines) {
        eng::Object* parent = root ? root.Get() : &gameObject();
        eng::Object* o = MakeLine(parent);
        if (!o) {
            Loggeer::ErrorLog("DebugLogView: cannot build its line \"" + logTextTemplate.Describe() + "\"");
            co_return;
        }
        if (auto* text = o->GetComponentInChildren<eng::Text>(true)) text->text = line;
        o->SetActive(true);
        logObjList.push_back(o->handle());
        co_await eng::NextFrame();
    }
}
