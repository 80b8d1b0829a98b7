#pragma once

#include "analytics/StaticEvent.h"
#include "platform/engine/component.h"
#include "platform/services/vendors/analytics_platform.h"

// Waits for the analytics platform at start-up: asks it once a second, at most 60 times, to check
// and fix what it needs; on the first success starts remote configuration and raises OnInitDone.
class FirebaseManager : public engine::Behaviour<FirebaseManager> {
public:
    static FirebaseManager* Instance;
    // The analytics platform is ready.
    static StaticEvent OnInitDone;

    bool isInitialized = false;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // One pass of the readiness sequence: false once it has ended.
    bool CheckStep();
    void OnCheckCompleted(services::DependencyStatus status);

    float _timeInit = 0;
    bool checking_ = false;
    double next_check_at_ = 0;  // game clock
};
