#pragma once

#include "platform/engine/component.h"
#include "platform/engine/sequence.h"
#include "platform/engine/static_event.h"
#include "platform/services/vendors/analytics_platform.h"

// Waits for the analytics platform at start-up: asks it once a second, at most 60 times, to check
// and fix what it needs; on the first success starts remote configuration and raises OnInitDone.
class FirebaseManager : public engine::Behaviour<FirebaseManager> {
  public:
    static FirebaseManager* Instance;
    // The analytics platform is ready.
    static engine::StaticEvent OnInitDone;

    bool isInitialized = false;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Sequence CheckDependencies();
    void OnCheckCompleted(services::DependencyStatus status);

    float _timeInit = 0;
};
