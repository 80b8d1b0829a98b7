/*
 * Simulates a consent service whose answers come from the settings, the player or the last run's
 * file. Update works out whether consent is required, the form calls lead through OpenForm to
 * Answer, and both Update and Answer write the result to disk before the caller hears of it.
 * Completions and timed steps go through Later, which drops them once the service is destroyed.
 * One form can be open at a time, and its pending completion doubles as the marker for that.
 */
#include "platform/services/vendors/consent_service.h"

#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/services/bounded_json.h"
#include "platform/services/temporary_cache.h"
#include "platform/services/vendors/vendor_services.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <span>
#include <sstream>
#include <system_error>

namespace services {
namespace {

constexpr const char* kConsentFile = "consent.json";

AdSurface* Surface() {
    return Vendors().ad_surface;
}

}  // namespace

const char* ConsentStatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown: return "Unknown";
        case ConsentStatus::NotRequired: return "NotRequired";
        case ConsentStatus::Required: return "Required";
        case ConsentStatus::Obtained: return "Obtained";
    }
    return "Unknown";
}

// Restores status and choice from the file, so CanRequestAds can already be true before Update
// runs. A missing file is normal and silent; a damaged one is logged and leaves the initial state.
StandInConsentService::StandInConsentService(StandInAdSettings settings, std::filesystem::path data_dir)
    : settings_(settings), file_(data_dir / kConsentFile), alive_(std::make_shared<bool>(true)) {
    std::ifstream in(file_);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json stored = ParseOutsideJson(text.str());
    if (stored.is_discarded() || !stored.is_object()) {
        engine::Log::Error("Stand-in consent: " + file_.string() + " is damaged; consent will be asked again");
        return;
    }
    // What the last run learnt holds until this run's update answers, as on a phone. A member of
    // another type counts as not stored.
    MemberDamage damage("Stand-in consent: " + file_.string());
    const std::string status = Member<std::string>(stored, "status", "", damage);
    // Kept whatever the status says. A file with "not_required" and "accept" still holds the
    // choice, so an Update that finds consent required goes straight to Obtained.
    choice_ = Member<std::string>(stored, "choice", "", damage);
    if (status == "obtained" && !choice_.empty()) {
        status_ = ConsentStatus::Obtained;
        privacy_ = PrivacyOptionsRequirementStatus::Required;
    } else if (status == "not_required") {
        status_ = ConsentStatus::NotRequired;
        privacy_ = PrivacyOptionsRequirementStatus::NotRequired;
    }
}

StandInConsentService::~StandInConsentService() {
    *alive_ = false;
}

// The step may capture a raw `this`, because it runs only while the alive flag can still be locked
// and is true. Unscaled time keeps the delay in real seconds when game time is slowed or paused.
void StandInConsentService::Later(double seconds, std::function<void()> step) {
    engine::DelayedCall(
        seconds,
        [alive = std::weak_ptr<bool>(alive_), step = std::move(step)] {
            if (auto flag = alive.lock(); flag && *flag) step();
        },
        engine::TimeMode::Unscaled);
}

// Obtained means the form was answered, not that the player agreed: after "reject" this is true as
// well.
bool StandInConsentService::CanRequestAds() const {
    return status_ == ConsentStatus::Obtained || status_ == ConsentStatus::NotRequired;
}

void StandInConsentService::Update(const ConsentRequestParameters& parameters, ConsentCompletion completion) {
    // With FormAnswer::Never the completion is not called at all, so a caller must not depend on
    // it to carry on.
    parameters_ = parameters;
    // No answer at all: the consent server cannot be reached.
    if (settings_.form_answer == StandInAdSettings::FormAnswer::Never) return;
    Later(settings_.load_latency, [this, completion = std::move(completion)] {
        // Disabled ads make consent not required even in the Eea region.
        const bool required = settings_.enabled && settings_.region == StandInAdSettings::Region::Eea;
        if (required) {
            status_ = choice_.empty() ? ConsentStatus::Required : ConsentStatus::Obtained;
            privacy_ = PrivacyOptionsRequirementStatus::Required;
        } else {
            status_ = ConsentStatus::NotRequired;
            privacy_ = PrivacyOptionsRequirementStatus::NotRequired;
        }
        Store();
        if (completion) completion(std::nullopt);
    });
}

void StandInConsentService::LoadAndShowConsentFormIfRequired(ConsentCompletion completion) {
    if (status_ != ConsentStatus::Required) {
        Later(0, [completion = std::move(completion)] {
            if (completion) completion(std::nullopt);
        });
        return;
    }
    OpenForm(ConsentFormKind::Consent, std::move(completion));
}

void StandInConsentService::ShowPrivacyOptionsForm(ConsentCompletion completion) {
    if (privacy_ != PrivacyOptionsRequirementStatus::Required) {
        Later(0, [completion = std::move(completion)] {
            if (completion) completion(std::string("The privacy options form is not required here."));
        });
        return;
    }
    OpenForm(ConsentFormKind::PrivacyOptions, std::move(completion));
}

void StandInConsentService::OpenForm(ConsentFormKind kind, ConsentCompletion completion) {
    if (open_form_) {
        Later(0, [completion = std::move(completion)] {
            if (completion) completion(std::string("A consent form is already open."));
        });
        return;
    }
    ++forms_shown_;
    // Set before the surface is asked to show the form, since Answer ignores a choice while this
    // is empty.
    open_form_ = std::move(completion);
    open_kind_ = kind;
    // Without a surface the form still counts as open and waits for AnswerForm or the scripted
    // answer below.
    if (Surface()) {
        Surface()->ShowConsentForm(kind, [this, alive = std::weak_ptr<bool>(alive_)](ConsentChoice choice) {
            if (alive.lock()) Answer(choice);
        });
    }
    using Answer = StandInAdSettings::FormAnswer;
    if (settings_.form_answer == Answer::Accept || settings_.form_answer == Answer::Decline) {
        const ConsentChoice choice =
            settings_.form_answer == Answer::Accept ? ConsentChoice::Accept : ConsentChoice::Reject;
        Later(settings_.form_delay, [this, choice] {
            if (Surface() && Surface()->ConsentFormShowing()) Surface()->CloseConsentForm();
            // The local alias Answer hides the method of the same name, hence the explicit
            // `this->`.
            this->Answer(choice);
        });
    }
}

void StandInConsentService::AnswerForm(ConsentChoice choice) {
    if (Surface() && Surface()->ConsentFormShowing()) Surface()->CloseConsentForm();
    Answer(choice);
}

// The first answer wins: it empties open_form_, so a scripted answer arriving after the player's
// returns at once.
void StandInConsentService::Answer(ConsentChoice choice) {
    if (!open_form_) return;
    if (choice == ConsentChoice::Accept) choice_ = "accept";
    if (choice == ConsentChoice::Reject) choice_ = "reject";
    // The consent form has no way out but a choice; closing it counts as declining.
    if (open_kind_ == ConsentFormKind::Consent && choice == ConsentChoice::Close) choice_ = "reject";
    // Closing the privacy options form changes no choice: an earlier "accept" stays and the status
    // is Obtained, while with no earlier choice the status stays as it was.
    if (!choice_.empty()) status_ = ConsentStatus::Obtained;
    Store();
    ConsentCompletion completion = std::move(open_form_);
    // A moved-from std::function has an unspecified value, so it is cleared explicitly; otherwise
    // OpenForm could still see a form as open.
    open_form_ = nullptr;
    Later(0, [completion = std::move(completion)] {
        if (completion) completion(std::nullopt);
    });
}

// Forgets the choice in memory and on disk, so the next Update that finds consent required yields
// Required again. The error code overload keeps a failed removal from throwing.
void StandInConsentService::Reset() {
    status_ = ConsentStatus::Unknown;
    privacy_ = PrivacyOptionsRequirementStatus::Unknown;
    choice_.clear();
    std::error_code error;
    std::filesystem::remove(file_, error);
}

void StandInConsentService::Store() {
    nlohmann::json stored = nlohmann::json::object();
    // Unknown is written as "required" too. The constructor matches neither, so such a file
    // restores no status.
    stored["status"] = status_ == ConsentStatus::Obtained      ? "obtained"
                       : status_ == ConsentStatus::NotRequired ? "not_required"
                                                               : "required";
    if (!choice_.empty()) stored["choice"] = choice_;
    const std::string text = stored.dump() + "\n";
    // A failure here is not checked, because the write below then fails and is logged.
    std::error_code error;
    std::filesystem::create_directories(file_.parent_path(), error);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    if (!WriteFileAtomically(file_, std::span<const std::uint8_t>(bytes, text.size()))) {
        engine::Log::Error("Stand-in consent: cannot keep the consent in " + file_.string());
    }
}

}  // namespace services
