// The consent answer the ad stand-in keeps in the data dir, read once at start.
#include "fuzz/fuzz_support.h"
#include "platform/services/vendors/consent_service.h"

static const char* const kJsonMemberNames[] = {"status", "choice", "obtained", "not_required", "accept"};
#include "fuzz/json_mutator.h"

#include <cstddef>
#include <cstdint>
#include <fstream>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::ofstream(fuzz::Dir() / "consent.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    services::StandInConsentService consent(services::StandInAdSettings{}, fuzz::Dir());
    // What was read must be one of the states a stored answer can give.
    const auto status = consent.Status();
    if (status != services::ConsentStatus::Unknown && status != services::ConsentStatus::Obtained &&
        status != services::ConsentStatus::NotRequired)
        __builtin_trap();
    return 0;
}
