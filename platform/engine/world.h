#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/engine/async_operation.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world_system.h"

namespace engine {

class MainThreadQueue;

// Moments inside one frame where engine systems (input, tweens, sequences, rendering) run.
// Order of a frame: Input, Start of new components, Update, Tweens, Sequences, AfterUpdate,
// LateUpdate, AfterLateUpdate, EndOfFrame, then pending destroys, then a pending scene swap.
// Tweens step before sequences, so a sequence waiting on a tween resumes in the frame the tween
// ends, whichever of the two systems was made first.
enum class FramePhase { Input, Tweens, Sequences, AfterUpdate, AfterLateUpdate, EndOfFrame };

// Settings the game asks of the platform; the app's frame loop and window honour them.
struct ApplicationSettings {
    int target_frame_rate = 60;
    int vsync_count = 1;
    bool portrait_locked = false;
    bool multi_touch_enabled = true;
};

// The loaded scene plus the objects kept across loads, the clocks, and the frame driver.
// One world is current at a time (the game's, or a test's).
class World {
  public:
    using SceneBuilder = std::function<void(World&)>;
    using SceneLoadedListener = std::function<void(int build_index)>;

    explicit World(MainThreadQueue* main_thread = nullptr);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();
    // Makes this world the current one (the constructor does it when none is current).
    void MakeCurrent();

    Time& GetTime() { return time_; }
    ApplicationSettings& Settings() { return settings_; }
    MainThreadQueue& MainThread() { return *main_thread_; }

    // Runs one whole frame that lasted `unscaled_delta` seconds of real time.
    void Step(double unscaled_delta);

    // Systems plug into the frame at a phase; ids remove them. Callbacks of one phase run in the
    // order they were added; adding or removing during a phase takes effect at the next one.
    int AddFrameCallback(FramePhase phase, std::function<void()> callback);
    void RemoveFrameCallback(int id);

    // Scenes by build index. A load is asynchronous: the current scene is replaced at the end of
    // the frame, then scene-loaded listeners hear of it.
    void RegisterScene(int build_index, std::string name, SceneBuilder builder);
    AsyncOperationPtr LoadSceneAsync(int build_index);
    int ActiveSceneIndex() const { return active_scene_; }
    const std::string& ActiveSceneName() const;
    int AddSceneLoadedListener(SceneLoadedListener listener);
    void RemoveSceneLoadedListener(int id);
    std::size_t SceneLoadedListenerCount() const { return scene_loaded_listeners_.size(); }

    // Keeps the root of `object` alive across scene loads.
    static void DontDestroyOnLoad(GameObject* object);

    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
    // Finds a root (or a path below one) by name: "Canvas/Menu/Slot 1".
    GameObject* FindObject(std::string_view path) const;

    template <class T>
    T* FindObjectOfType(bool include_inactive = false) const {
        for (const auto& root : roots_) {
            if (root->template_) continue;
            if (T* found = root->GetComponentInChildren<T>(include_inactive)) return found;
        }
        return nullptr;
    }

    // Application-level events sent to every active, enabled component.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);

    // Runs pending destroys now (the frame does this at its end).
    void FlushDestroyed();

    // Destroys every object, persistent ones included (quit, or test teardown).
    void Clear();

    // The world's own instance of engine system T (constructed from the world on first use).
    template <class T>
    T& GetSystem() {
        static_assert(std::is_base_of_v<WorldSystem, T>);
        for (auto& [type, system] : systems_) {
            if (type == std::type_index(typeid(T))) return static_cast<T&>(*system);
        }
        auto system = std::make_unique<T>(*this);
        T& result = *system;
        systems_.emplace_back(std::type_index(typeid(T)), std::move(system));
        return result;
    }

  private:
    friend class GameObject;
    friend GameObject* Instantiate(const GameObject& original, GameObject* parent);
    friend void Destroy(GameObject* object);
    friend void Destroy(Component* component);

    struct FrameCallback {
        int id;
        FramePhase phase;
        std::function<void()> callback;
    };
    struct Scene {
        std::string name;
        SceneBuilder builder;
    };

    void RunPhase(FramePhase phase);
    void RunStarts();
    void RunUpdates(bool late);
    void UpdateTree(GameObject& object, bool late);
    void BroadcastTree(GameObject& object, const std::function<void(Component&)>& call);
    void SwapScene();

    void AddRoot(std::unique_ptr<GameObject> root);
    void QueueStart(Component* component);
    void QueueDestroy(GameObject* object);
    void QueueDestroy(Component* component);
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* component);

    Time time_;
    ApplicationSettings settings_;
    MainThreadQueue* main_thread_;

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Handle<Component>> pending_starts_;
    std::vector<Handle<GameObject>> pending_object_destroys_;
    std::vector<Handle<Component>> pending_component_destroys_;

    std::vector<FrameCallback> frame_callbacks_;
    int next_callback_id_ = 1;

    std::map<int, Scene> scenes_;
    int active_scene_ = -1;
    int pending_scene_ = -1;
    std::vector<AsyncOperationPtr> pending_scene_ops_;
    std::vector<std::pair<int, SceneLoadedListener>> scene_loaded_listeners_;
    int next_listener_id_ = 1;
    int activation_suspended_ = 0;
    friend class ActivationBatch;

    std::vector<std::pair<std::type_index, std::unique_ptr<WorldSystem>>> systems_;
};

// Objects created and wired inside a batch wake together when it closes: Awake and OnEnable run
// only once every field is set, the way a loaded scene wakes. Scene builders run inside one.
class ActivationBatch {
  public:
    explicit ActivationBatch(World& world);
    ~ActivationBatch();
    ActivationBatch(const ActivationBatch&) = delete;
    ActivationBatch& operator=(const ActivationBatch&) = delete;

  private:
    World& world_;
};

}  // namespace engine
