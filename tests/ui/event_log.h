#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/pointer_events.h"

namespace engine {

// Writes "object:event" for every pointer event its object receives into a shared list, so a test
// can compare whole event sequences. Drops also name the dragged object.
class EventLog final : public Behaviour<EventLog>,
                       public PointerEnterHandler,
                       public PointerExitHandler,
                       public PointerDownHandler,
                       public PointerUpHandler,
                       public PointerClickHandler,
                       public InitializePotentialDragHandler,
                       public BeginDragHandler,
                       public DragHandler,
                       public EndDragHandler,
                       public DropHandler {
  public:
    explicit EventLog(std::vector<std::string>* lines = nullptr) : lines_(lines) {}

    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override { Add("click"); }
    void OnInitializePotentialDrag(PointerEventData&) override { Add("init-drag"); }
    void OnBeginDrag(PointerEventData&) override { Add("begin-drag"); }
    void OnDrag(PointerEventData&) override { Add("drag"); }
    void OnEndDrag(PointerEventData&) override { Add("end-drag"); }
    void OnDrop(PointerEventData& data) override {
        GameObject* dragged = data.DraggedObject();
        Add("drop(" + (dragged ? dragged->Name() : std::string("none")) + ")");
    }

  private:
    void Add(const std::string& what) {
        if (lines_) lines_->push_back(Owner().Name() + ":" + what);
    }
    std::vector<std::string>* lines_;
};

// Lines of `log` that start with `prefix` ("zone:").
inline std::vector<std::string> Only(const std::vector<std::string>& log, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& line : log) {
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    }
    return out;
}

// The log without repeated drag lines, which depend on how many moves a gesture has.
inline std::vector<std::string> Collapsed(const std::vector<std::string>& log) {
    std::vector<std::string> out;
    for (const std::string& line : log) {
        if (!out.empty() && out.back() == line && line.size() > 5 && line.substr(line.size() - 5) == ":drag")
            continue;
        out.push_back(line);
    }
    return out;
}

}  // namespace engine
