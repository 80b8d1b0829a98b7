// The notification schedule file in the data dir, read at start and listed by --notifications.
#include "fuzz/fuzz_support.h"
#include "platform/services/local_notifications.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::ofstream(services::DesktopLocalNotifications::ScheduleFile(fuzz::Dir()), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const auto scheduled = services::ReadNotificationSchedule(fuzz::Dir());
    std::ostringstream listing;
    if (services::PrintNotificationSchedule(fuzz::Dir(), listing) != static_cast<int>(scheduled.size()))
        __builtin_trap();
    return 0;
}
