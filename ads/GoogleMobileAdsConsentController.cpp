/*
 * Runs the consent flow on top of the vendor consent service and publishes whether a
 * privacy-options button is needed. GatherConsent first updates the consent information, then
 * shows a form only if ads still can't be requested. After each of these steps the button status
 * is read again and the static event raised, so listeners fetch the new value through Instance.
 * Completions receive an empty optional on success and an error text otherwise.
 */
#include "ads/GoogleMobileAdsConsentController.h"

#include "ads/GoogleMobileAdsController.h"
#include "platform/engine/log.h"
#include "platform/services/vendors/consent_service.h"
#include "platform/services/vendors/vendor_services.h"

namespace Nuvo::GoogleMobileAds {

GoogleMobileAdsConsentController* GoogleMobileAdsConsentController::Instance = nullptr;
engine::StaticEvent GoogleMobileAdsConsentController::OnChangePrivacyButtonStatus;

namespace {

// Fetched anew at each use and may be null, so callers check it each time.
services::ConsentService* Consent() {
    return services::Vendors().consent;
}

}  // namespace

void GoogleMobileAdsConsentController::Awake() {
    Instance = this;
}

void GoogleMobileAdsConsentController::Start() {
    // Listeners start from "not required" until the consent service has been asked.
    privacyButtonStatus_ = false;
    OnChangePrivacyButtonStatus.Raise();
}

void GoogleMobileAdsConsentController::OnDestroy() {
    // Leaves the pointer alone if another controller has since taken over.
    if (Instance == this) Instance = nullptr;
}

bool GoogleMobileAdsConsentController::CanRequestAds() const {
    services::ConsentService* consent = Consent();
    return consent && consent->CanRequestAds();
}

void GoogleMobileAdsConsentController::GatherConsent(Completion onComplete) {
    engine::Log::Info("Gathering consent.");
    services::ConsentService* consent = Consent();
    if (!consent) {
        // Without a service the completion runs before GatherConsent returns; otherwise it runs
        // from the service's callbacks.
        if (onComplete) onComplete(std::string("No consent service."));
        return;
    }
    services::ConsentRequestParameters parameters;
    parameters.tag_for_under_age_of_consent = false;
    parameters.debug_geography_enabled = false;
    parameters.test_device_hashed_ids = GoogleMobileAdsController::TestDeviceIds;

    // The callbacks hold a handle instead of `this`, because the controller may be destroyed
    // before the service answers.
    engine::Handle<GoogleMobileAdsConsentController> self(this);
    // Shared ending for the paths below: the controller is told only if it still exists, while
    // `onComplete` runs either way.
    Completion complete = [self, onComplete = std::move(onComplete)](std::optional<std::string> error) {
        if (GoogleMobileAdsConsentController* controller = self.Get()) controller->UpdateErrorPopup(error);
        if (onComplete) onComplete(std::move(error));
    };
    consent->Update(parameters, [self, complete](std::optional<std::string> updateError) {
        GoogleMobileAdsConsentController* controller = self.Get();
        // If the controller is gone by now, the flow stops here and `onComplete` is not called.
        if (!controller) return;
        // Done before the error check, so the button status is refreshed even when the update
        // failed.
        controller->UpdatePrivacyButton();
        if (updateError) {
            complete(updateError);
            return;
        }
        services::ConsentService* service = Consent();
        // When ads may already be requested, the form is skipped and the flow ends without an
        // error.
        if (!service || service->CanRequestAds()) {
            complete(std::nullopt);
            return;
        }
        service->LoadAndShowConsentFormIfRequired([self, complete](std::optional<std::string> formError) {
            // The form can change the consent state, so the status is refreshed before the caller
            // hears of completion.
            if (GoogleMobileAdsConsentController* current = self.Get()) current->UpdatePrivacyButton();
            complete(std::move(formError));
        });
    });
}

void GoogleMobileAdsConsentController::ShowPrivacyOptionsForm(Completion onComplete) {
    engine::Log::Info("Showing privacy options form.");
    services::ConsentService* consent = Consent();
    if (!consent) {
        if (onComplete) onComplete(std::string("No consent service."));
        return;
    }
    engine::Handle<GoogleMobileAdsConsentController> self(this);
    consent->ShowPrivacyOptionsForm([self, onComplete = std::move(onComplete)](std::optional<std::string> error) {
        if (GoogleMobileAdsConsentController* controller = self.Get()) {
            controller->UpdateErrorPopup(error);
            // Refreshed after an error too, and before `onComplete`, so the caller sees the
            // current status.
            controller->UpdatePrivacyButton();
        }
        if (onComplete) onComplete(std::move(error));
    });
}

void GoogleMobileAdsConsentController::ResetConsentInformation() {
    if (services::ConsentService* consent = Consent()) consent->Reset();
    UpdatePrivacyButton();
}

void GoogleMobileAdsConsentController::UpdatePrivacyButton() {
    services::ConsentService* consent = Consent();
    // A missing service gives false.
    privacyButtonStatus_ =
        consent && consent->PrivacyOptionsRequirement() == services::PrivacyOptionsRequirementStatus::Required;
    // Raised after the field is set, since listeners read it back during the event, and raised
    // even if the value is the same.
    OnChangePrivacyButtonStatus.Raise();
}

void GoogleMobileAdsConsentController::UpdateErrorPopup(const std::optional<std::string>& /*message*/) {}

}  // namespace Nuvo::GoogleMobileAds
