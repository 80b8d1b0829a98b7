// The notification schedule file in the data dir, read at start and listed by --notifications.
#include "fuzz/fuzz_support.h"

// Members of another type are what break readers: the JSON-aware mutator makes them.
static const char* const kJsonMemberNames[] = {"scheduled", "id", "channel", "title", "text", "fire_time", "intent_data", "small_icon", "large_icon", "repeat_seconds"};
#include "fuzz/json_mutator.h"

#include "platform/services/local_notifications.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the reads below; trunc drops the previous input.
    std::ofstream(services::DesktopLocalNotifications::ScheduleFile(fuzz::Dir()), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::string damage;
    const auto scheduled = services::ReadNotificationSchedule(fuzz::Dir(), &damage);
    std::ostringstream listing;
    const int listed = services::PrintNotificationSchedule(fuzz::Dir(), listing);
    // Both readers must agree on the same file: the listing returns the number of entries read, or
    // -1 when damage was reported.
    if (listed != (damage.empty() ? static_cast<int>(scheduled.size()) : -1)) __builtin_trap();
    return 0;
}
