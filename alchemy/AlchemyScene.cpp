#include "alchemy/AlchemyScene.h"

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace Little {

void BuildAlchemyScene(engine::World& /*world*/) {
    // The play screen is built here as the mode grows; for now the scene holds its root only.
    engine::GameObject::Create("AlchemyScene");
}

}  // namespace Little
