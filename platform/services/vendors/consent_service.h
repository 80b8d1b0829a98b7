#pragma once

#include "platform/services/vendors/ad_surface.h"
#include "platform/services/vendors/stand_in_ad_settings.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace services {

class AdSurface;

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
enum class PrivacyOptionsRequirementStatus { Unknown, NotRequired, Required };

struct ConsentRequestParameters {
    bool tag_for_under_age_of_consent = false;
    // Debug settings: the geography to pretend (disabled: the real one) and the devices that get it.
    bool debug_geography_enabled = false;
    std::vector<std::string> test_device_hashed_ids;
};

// Completion of a consent operation: nothing on success, else the error's message.
using ConsentCompletion = std::function<void(std::optional<std::string> error)>;

// The privacy-consent service as the game uses it. Completions run on the main thread.
class ConsentService {
  public:
    virtual ~ConsentService() = default;

    virtual bool CanRequestAds() const = 0;
    virtual void Update(const ConsentRequestParameters& parameters, ConsentCompletion completion) = 0;
    virtual void LoadAndShowConsentFormIfRequired(ConsentCompletion completion) = 0;
    virtual void ShowPrivacyOptionsForm(ConsentCompletion completion) = 0;
    virtual PrivacyOptionsRequirementStatus PrivacyOptionsRequirement() const = 0;
    virtual ConsentStatus Status() const = 0;
    virtual void Reset() = 0;
};

const char* ConsentStatusName(ConsentStatus status);

// Stand-in consent service. The region decides whether consent is required; the player's answer
// is kept in the data dir ("consent.json"), so the next run may request ads at once. Forms are
// drawn on the AdSurface and answered by the player, or answered by the stand-in itself after a
// delay, or never (as when the consent server cannot be reached).
class StandInConsentService final : public ConsentService {
  public:
    StandInConsentService(StandInAdSettings settings, std::filesystem::path data_dir);
    ~StandInConsentService() override;

    bool CanRequestAds() const override;
    void Update(const ConsentRequestParameters& parameters, ConsentCompletion completion) override;
    void LoadAndShowConsentFormIfRequired(ConsentCompletion completion) override;
    void ShowPrivacyOptionsForm(ConsentCompletion completion) override;
    PrivacyOptionsRequirementStatus PrivacyOptionsRequirement() const override { return privacy_; }
    ConsentStatus Status() const override { return status_; }
    void Reset() override;

    const ConsentRequestParameters& LastParameters() const { return parameters_; }
    int FormsShown() const { return forms_shown_; }
    // The player's hand on the open form, for runs without a surface.
    void AnswerForm(ConsentChoice choice);
    bool FormOpen() const { return static_cast<bool>(open_form_); }
    // The stored choice ("accept" or "reject"), empty when none.
    const std::string& StoredChoice() const { return choice_; }

  private:
    void OpenForm(ConsentFormKind kind, ConsentCompletion completion);
    void Answer(ConsentChoice choice);
    void Store();
    void Later(double seconds, std::function<void()> step);

    StandInAdSettings settings_;
    std::filesystem::path file_;
    std::shared_ptr<bool> alive_;
    ConsentRequestParameters parameters_;
    ConsentStatus status_ = ConsentStatus::Unknown;
    PrivacyOptionsRequirementStatus privacy_ = PrivacyOptionsRequirementStatus::Unknown;
    std::string choice_;
    ConsentCompletion open_form_;
    ConsentFormKind open_kind_ = ConsentFormKind::Consent;
    int forms_shown_ = 0;
};

}  // namespace services
