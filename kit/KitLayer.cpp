#include "kit/KitLayer.h"

#include "platform/engine/game_object.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/world.h"
#include "kit/LookKit.h"

namespace kit {
namespace {

constexpr const char* kLayerName = "KitLayer";
// Above the screens and their popups, below nothing the game draws.
constexpr int kLayerSortOrder = 30000;

}  // namespace

engine::GameObject* KitLayer() {
    engine::World& world = engine::World::Current();
    for (const auto& root : world.Roots()) {
        if (root->Name() == kLayerName && !root->IsDestroyPending()) return root.get();
    }
    GameObject* layer = MakeScreen(kLayerName, kLayerSortOrder);
    engine::World::DontDestroyOnLoad(layer);
    // The layer never takes a tap: what is under it stays playable.
    auto* group = layer->AddComponent<engine::CanvasGroup>();
    group->SetBlocksRaycasts(false);
    return layer;
}

}  // namespace kit
