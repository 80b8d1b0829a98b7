/*
 * Clones a template toggle into a row of page dots.
 */
#include "alchemy/PageToggles.h"

#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"

namespace Little {

void AddPageToggle(const engine::Handle<engine::Toggle>& dotTemplate,
                   const engine::Handle<engine::ToggleGroup>& group,
                   std::vector<engine::Handle<engine::GameObject>>& dots) {
    engine::Toggle* original = dotTemplate.Get();
    engine::ToggleGroup* row = group.Get();
    if (!original || !row) return;
    engine::GameObject* dot = engine::Instantiate(original->Owner(), &row->Owner());
    dot->SetActive(true);
    auto* toggle = dot->GetComponent<engine::Toggle>();
    toggle->SetGroup(row);
    // Tested before the copy is recorded below; afterwards the list would never be empty and the
    // first dot would come in off.
    toggle->SetIsOnWithoutNotify(dots.empty());
    dots.emplace_back(dot);
}

}  // namespace Little
