// A progress file given to --import-progress: whatever it holds, the import either takes it whole
// or refuses it and leaves the store as it was.
#include "fuzz/fuzz_support.h"
#include "platform/services/progress_file.h"
#include "platform/services/sqlite_save_store.h"

#include <cstddef>
#include <cstdint>
#include <fstream>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Clear();
    const auto file = fuzz::Dir() / "progress.mixmerge";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    services::SqliteSaveStore store(fuzz::Dir() / "save.db", /*keeps_backups=*/false);
    if (!store.SaveString("fuzz-marker", "before")) __builtin_trap();
    const services::ProgressOutcome outcome = services::ImportProgress(store, file);
    // A refusal leaves the store as it was.
    const auto marker = store.LoadString("fuzz-marker");
    if (!outcome.ok && marker != "before") __builtin_trap();
    return 0;
}
