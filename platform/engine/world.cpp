/*
 * Runs a world's frame and manages its objects from their first Start to their destruction. Step
 * drives the phases in a fixed order, while QueueDestroy and LoadSceneAsync only record requests
 * that FlushDestroyed and SwapScene carry out at set points. Hooks and callbacks may change the
 * very lists being walked, so the loops that call them go by index, handle, id or copy. All worlds
 * share one unlocked current-world pointer.
 */
#include "platform/engine/world.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"

namespace engine {
namespace {

// Not owning. The first world made takes it, and later ones need MakeCurrent while it is set.
World* current_world = nullptr;

}  // namespace

World::World(MainThreadQueue* main_thread)
    : main_thread_(main_thread ? main_thread : &MainThreadQueue::Default()) {
    if (!current_world) current_world = this;
}

World::~World() {
    Clear();
    // Systems go after the objects (whose OnDestroy may still use them), newest first.
    while (!systems_.empty()) systems_.pop_back();
    // No other living world is promoted; the pointer stays null until MakeCurrent or a new world
    // sets it.
    if (current_world == this) current_world = nullptr;
}

World& World::Current() {
    if (!current_world) {
        Log::Error("no current world: create an engine::World first");
        std::abort();
    }
    return *current_world;
}

World* World::CurrentOrNull() {
    return current_world;
}

void World::MakeCurrent() {
    current_world = this;
}

// Time advances first so that everything in the frame sees the new values. Starts come before
// updates, so a component gets Start before its first Update; one created during Update waits for
// the next Step and is skipped by this frame's LateUpdate.
void World::Step(double unscaled_delta) {
    time_.Advance(unscaled_delta);
    main_thread_->Drain();
    RunPhase(FramePhase::Input);
    RunStarts();
    RunUpdates(false);
    RunPhase(FramePhase::Tweens);
    RunPhase(FramePhase::Sequences);
    RunPhase(FramePhase::AfterUpdate);
    RunUpdates(true);
    RunPhase(FramePhase::AfterLateUpdate);
    // Destroyed objects are gone before anything is drawn.
    FlushDestroyed();
    RunPhase(FramePhase::EndOfFrame);
    // Catches what the end-of-frame callbacks destroyed. The scene swap comes last, so no phase
    // runs across two scenes.
    FlushDestroyed();
    SwapScene();
}

int World::AddFrameCallback(FramePhase phase, std::function<void()> callback) {
    int id = next_callback_id_++;
    frame_callbacks_.push_back({id, phase, std::move(callback)});
    return id;
}

void World::RemoveFrameCallback(int id) {
    std::erase_if(frame_callbacks_, [id](const FrameCallback& entry) { return entry.id == id; });
}

void World::RunPhase(FramePhase phase) {
    // Callbacks added during the phase wait for the next one; removed ones stop at once.
    std::vector<int> ids;
    for (const auto& entry : frame_callbacks_) {
        if (entry.phase == phase) ids.push_back(entry.id);
    }
    for (int id : ids) {
        // Looked up again by id each time, because an earlier callback may have grown or shrunk
        // the vector.
        auto it = std::find_if(frame_callbacks_.begin(), frame_callbacks_.end(),
                               [id](const FrameCallback& entry) { return entry.id == id; });
        if (it == frame_callbacks_.end()) continue;
        // The copy keeps the function alive if it removes itself or adds callbacks while running.
        std::function<void()> callback = it->callback;
        callback();
    }
}

void World::QueueStart(Component* component) {
    pending_starts_.emplace_back(component);
}

void World::RunStarts() {
    // Start may create components that also start this frame; indices survive growth.
    for (std::size_t i = 0; i < pending_starts_.size(); ++i) {
        Component* component = pending_starts_[i].Get();
        // A component that is disabled now still leaves the queue when it is cleared below, so it
        // needs another QueueStart to start later.
        if (!component || component->started_ || !component->live_enabled_ || component->destroy_pending_)
            continue;
        // Set before the call, so a component queued again from its own Start does not start
        // twice.
        component->started_ = true;
        component->Start();
    }
    pending_starts_.clear();
}

void World::RunUpdates(bool late) {
    for (std::size_t i = 0; i < roots_.size(); ++i) UpdateTree(*roots_[i], late);
}

// An inactive, template or dying object cuts off its whole subtree. An object's components run
// before its children, and indices are used because hooks may add to either list.
void World::UpdateTree(GameObject& object, bool late) {
    if (!object.active_self_ || object.template_ || object.destroy_pending_) return;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component* component = object.components_[i].get();
        // live_enabled_ turns false the moment a hook disables or deactivates the component.
        if (!component->started_ || !component->live_enabled_ || component->destroy_pending_) continue;
        if (late) {
            component->LateUpdate();
        } else {
            component->Update();
        }
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) UpdateTree(*object.children_[i], late);
}

// Unlike UpdateTree this does not ask for started_, so enabled components still waiting for Start
// hear the call too.
void World::BroadcastTree(GameObject& object, const std::function<void(Component&)>& call) {
    if (!object.active_self_ || object.template_) return;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component* component = object.components_[i].get();
        if (component->live_enabled_ && !component->destroy_pending_) call(*component);
    }
    // A handler may bring something to the front; nobody may miss a pause because of it.
    for (const Handle<GameObject>& child : GameObject::Snapshot(object.children_)) {
        if (child) BroadcastTree(*child, call);
    }
}

void World::SendApplicationPause(bool paused) {
    for (const Handle<GameObject>& root : GameObject::Snapshot(roots_)) {
        if (root) {
            BroadcastTree(*root, [paused](Component& component) { component.OnApplicationPause(paused); });
        }
    }
}

void World::SendApplicationFocus(bool focused) {
    for (const Handle<GameObject>& root : GameObject::Snapshot(roots_)) {
        if (root) {
            BroadcastTree(*root, [focused](Component& component) { component.OnApplicationFocus(focused); });
        }
    }
}

void World::AddRoot(std::unique_ptr<GameObject> root) {
    root->parent_ = nullptr;
    roots_.push_back(std::move(root));
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The flag goes on the root because scene swaps look at roots only; the object's entire tree
    // is kept with it.
    object->Root()->persistent_ = true;
}

// For "A/B/C" it looks for a root named A and asks that root for "B/C". If the rest is not found
// there, later roots of the same name are tried. Inactive roots count.
GameObject* World::FindObject(std::string_view path) const {
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->template_ || root->destroy_pending_ || root->name_ != first) continue;
        if (slash == std::string_view::npos) return root.get();
        if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// Queuing the same object twice is harmless: once it is destroyed, the second handle yields null.
void World::QueueDestroy(GameObject* object) {
    pending_object_destroys_.emplace_back(object);
}
void World::QueueDestroy(Component* component) {
    pending_component_destroys_.emplace_back(component);
}

void World::FlushDestroyed() {
    // OnDestroy may destroy more; keep going until nothing is pending.
    while (!pending_object_destroys_.empty() || !pending_component_destroys_.empty()) {
        // The list is moved out first, so requests made by OnDestroy go into a fresh list and are
        // handled by the next round of the loop.
        auto components = std::move(pending_component_destroys_);
        pending_component_destroys_.clear();
        for (auto& handle : components) {
            if (Component* component = handle.Get()) DestroyComponentNow(component);
        }
        auto objects = std::move(pending_object_destroys_);
        pending_object_destroys_.clear();
        for (auto& handle : objects) {
            if (GameObject* object = handle.Get()) DestroyNow(object);
        }
    }
}

void World::DestroyComponentNow(Component* component) {
    GameObject& owner = component->Owner();
    // Deactivation comes before OnDestroy, which is called only for a component that woke.
    owner.DeactivateComponent(*component);
    if (component->awoken_ && !component->destroyed_) {
        component->destroyed_ = true;
        component->OnDestroy();
    }
    auto& list = owner.components_;
    // Searched for only after the hooks have run, since they may have changed the list. Erasing
    // the entry frees the component.
    auto it =
        std::find_if(list.begin(), list.end(), [component](const auto& p) { return p.get() == component; });
    if (it != list.end()) list.erase(it);
}

void World::DestroyNow(GameObject* object) {
    // Tells at the end whether a hook has already destroyed this object.
    Handle<GameObject> self(object);
    object->RunDeactivation();
    // OnDestroy for everything that woke, parents before children.
    std::vector<Handle<Component>> to_notify;
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* current = stack.back();
        stack.pop_back();
        // The whole tree is marked before the first OnDestroy runs, so each hook sees all of it as
        // dying.
        current->destroy_pending_ = true;
        for (const auto& component : current->components_) {
            component->destroy_pending_ = true;
            to_notify.emplace_back(component.get());
        }
        // Pushed in reverse because the stack pops the last one first: children A, B, C are then
        // visited as A, B, C.
        for (auto it = current->children_.rbegin(); it != current->children_.rend(); ++it)
            stack.push_back(it->get());
    }
    for (auto& handle : to_notify) {
        Component* component = handle.Get();
        if (component && component->awoken_ && !component->destroyed_) {
            component->destroyed_ = true;
            component->OnDestroy();
        }
    }
    // The raw pointer would dangle here if a hook had freed the object.
    if (!self) return;
    // Detaching hands over ownership, so the tree is freed when it is no longer in its parent's
    // list.
    std::unique_ptr<GameObject> doomed = object->DetachFromParent();
    doomed.reset();
}

void World::RegisterScene(int build_index, std::string name, SceneBuilder builder) {
    scenes_[build_index] = Scene{std::move(name), std::move(builder)};
}

const std::string& World::ActiveSceneName() const {
    // The function returns a reference, so the empty name has to outlive the call.
    static const std::string none;
    auto it = scenes_.find(active_scene_);
    return it == scenes_.end() ? none : it->second.name;
}

AsyncOperationPtr World::LoadSceneAsync(int build_index) {
    if (!scenes_.contains(build_index)) {
        Log::Error("LoadSceneAsync: no scene with build index " + std::to_string(build_index));
        return nullptr;
    }
    // A later request in the same frame replaces this one: after loading 1 and then 2, only 2 is
    // built, yet both operations complete. Negative means nothing is pending, so build indices
    // must be zero or more.
    pending_scene_ = build_index;
    auto operation = std::make_shared<AsyncOperation>();
    pending_scene_ops_.push_back(operation);
    return operation;
}

int World::AddSceneLoadedListener(SceneLoadedListener listener) {
    int id = next_listener_id_++;
    scene_loaded_listeners_.emplace_back(id, std::move(listener));
    return id;
}

void World::RemoveSceneLoadedListener(int id) {
    std::erase_if(scene_loaded_listeners_, [id](const auto& entry) { return entry.first == id; });
}

void World::SwapScene() {
    if (pending_scene_ < 0) return;
    int index = pending_scene_;
    // Cleared before any hook, builder or listener runs, so a load requested by one of them is
    // kept for the next Step.
    pending_scene_ = -1;
    auto operations = std::move(pending_scene_ops_);
    pending_scene_ops_.clear();

    std::vector<Handle<GameObject>> leaving;
    for (const auto& root : roots_) {
        if (!root->persistent_) leaving.emplace_back(root.get());
    }
    for (auto& handle : leaving) {
        if (GameObject* root = handle.Get()) {
            Destroy(root);
        }
    }
    FlushDestroyed();
    // Drops entries whose components have just been destroyed; those on persistent objects still
    // get their Start.
    pending_starts_.erase(std::remove_if(pending_starts_.begin(), pending_starts_.end(),
                                         [](const Handle<Component>& handle) { return !handle; }),
                          pending_starts_.end());

    // Set after the old scene's destroy hooks, which still see the old name, and before the
    // builder, which sees the new one.
    active_scene_ = index;
    {
        // Waking waits for the closing brace, so hooks find the scene fully built, and operations
        // and listeners come after that.
        ActivationBatch batch(*this);
        scenes_[index].builder(*this);
    }
    for (auto& operation : operations) operation->Complete();
    // Listeners may add or remove listeners while being called; one removed here is still called
    // this time.
    auto listeners = scene_loaded_listeners_;
    for (auto& [id, listener] : listeners) listener(index);
}

void World::Clear() {
    // The scene goes first, as when it is left for another one: its components' disable and destroy
    // hooks (the saves made on leaving a scene) still find the objects kept across loads.
    for (bool persistent : {false, true}) {
        std::vector<Handle<GameObject>> batch;
        for (const auto& root : roots_) {
            if (root->persistent_ == persistent) batch.emplace_back(root.get());
        }
        for (auto& handle : batch) {
            if (GameObject* root = handle.Get()) Destroy(root);
        }
        FlushDestroyed();
    }
    roots_.clear();
    pending_starts_.clear();
}

ActivationBatch::ActivationBatch(World& world) : world_(world) {
    ++world_.activation_suspended_;
}

ActivationBatch::~ActivationBatch() {
    // With nested batches only the outermost one wakes the objects.
    if (--world_.activation_suspended_ > 0) return;
    // Waking hooks may reorder the roots (or make new ones, which wake by themselves): walk the
    // roots there were, each once.
    for (const Handle<GameObject>& handle : GameObject::Snapshot(world_.roots_)) {
        GameObject* root = handle.Get();
        // An earlier root's hook may have destroyed or deactivated this one.
        if (root && root->ActiveInHierarchy()) root->RunActivation();
    }
}

}  // namespace engine
