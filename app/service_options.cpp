/*
 * Registers the options that shape a run's services and turns their text into ServiceOptions
 * fields. Callbacks write through a reference, so the options object must still exist when the
 * parser runs, and a value callback returns false to refuse its text. The vendors' options are not
 * spelled out here but come from the vendors' own table. One-shot options only record what was
 * asked for, and main acts on them after parsing.
 */
#include "app/service_options.h"

#include "app/options.h"
#include "platform/services/data_dirs.h"
#include "platform/services/url_policy.h"

namespace {

// Splits a command on blanks. It is never given to a shell, so quoting has no meaning here.
std::vector<std::string> SplitWords(std::string_view text) {
    // For " view  {file}" the first word runs from 1 to 5 and the second from 7 to the end at 13,
    // giving "view" and "{file}". Runs of blanks never make empty words, and text of blanks alone
    // gives an empty list. Quotes stay in the words, so "a b" in quotes still splits in two.
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) break;
        // The last word has no blank after it, so the search returns npos, the largest value, and
        // min turns that into the end of the text.
        const std::size_t end = std::min(text.find_first_of(" \t", start), text.size());
        words.emplace_back(text.substr(start, end - start));
        at = end;
    }
    return words;
}

}  // namespace

std::filesystem::path ServiceOptions::DataDir() const {
    // Resolved on each call, so data_dir itself stays empty when none was given. GameServices
    // relies on that to tell a run with its own folder from a normal one.
    return data_dir.empty() ? services::DefaultDataDir() : data_dir;
}

void AddServiceOptions(engine::OptionParser& parser, ServiceOptions& options) {
    parser.Value("--data-dir", "DIR", "keep the save store, schedule and event table in DIR",
                 [&options](std::string_view value) {
                     options.data_dir = std::string(value);
                     return !value.empty();
                 });
    parser.Value("--pictures-dir", "DIR", "the photo gallery's folder (default: the user's pictures folder)",
                 [&options](std::string_view value) {
                     options.pictures_dir = std::string(value);
                     return !value.empty();
                 });
    parser.Value("--picture-root", "URL",
                 "where mixed emoji pictures come from: https, or http on this machine",
                 [&options](std::string_view value) {
                     // The same rule the downloads follow, so a root they would refuse stops the start.
                     if (!services::IsAllowedUrl(value)) return false;
                     options.picture_root = std::string(value);
                     // A root ending in /mix becomes /mix/, and one that already has the slash is
                     // left alone.
                     if (options.picture_root.back() != '/') options.picture_root += '/';
                     return true;
                 });
    parser.Value("--network", "STATE",
                 "offline | carrier | lan: pretend the network is so (default: the real check)",
                 [&options](std::string_view value) {
                     // An unknown word parses to an empty optional, which is refused here rather
                     // than taken as the real check.
                     options.network = services::ParseReachability(value);
                     return options.network.has_value();
                 });
    // Sets the same field as --network, so the two options cannot both hold.
    parser.Flag("--offline", "same as --network offline (F9 toggles it while playing)",
                [&options] { options.network = services::NetworkReachability::NotReachable; });
    parser.Flag("--notifications", "list the scheduled reminders of the data dir and quit",
                [&options] { options.list_notifications = true; });
    parser.Value("--opened-from-notification", "DATA",
                 "start as if the player opened the reminder with this data",
                 [&options](std::string_view value) {
                     // Empty data is accepted: the optional then holds an empty string, which
                     // still differs from the option not being given.
                     options.opened_from_notification = std::string(value);
                     return true;
                 });
    parser.Flag("--events", "print the recent analytics and attribution events of the data dir and quit",
                [&options] { options.list_events = true; });
    parser.Value("--export-progress", "FILE", "write the player's progress (both modes, settings, made emojis) to FILE and quit",
                 [&options](std::string_view value) {
                     options.export_progress = std::string(value);
                     return !value.empty();
                 });
    // If both an export and an import file are given, main only exports.
    parser.Value("--import-progress", "FILE", "replace the player's progress with FILE, once it checks whole, and quit",
                 [&options](std::string_view value) {
                     options.import_progress = std::string(value);
                     return !value.empty();
                 });
    parser.Value("--review", "MODE", "ok | fail-request | fail-launch: how the in-app review answers",
                 [&options](std::string_view value) {
                     if (value == "ok") {
                         // "ok" clears both failures, while the other two modes each set their own
                         // flag and leave the other as it was. Giving fail-request and then
                         // fail-launch therefore sets both.
                         options.review = {};
                     } else if (value == "fail-request") {
                         options.review.fail_request = true;
                     } else if (value == "fail-launch") {
                         options.review.fail_launch = true;
                     } else {
                         return false;
                     }
                     return true;
                 });
    parser.Value("--share-command", "CMD",
                 "program that receives shared pictures, {file} for the file (no shell)",
                 [&options](std::string_view value) {
                     options.share_command = SplitWords(value);
                     // A command of blanks alone leaves no program to run, so it is refused.
                     return !options.share_command.empty();
                 });
    for (const services::VendorOption& vendor : services::VendorOptions()) {
        // Copied so that the callbacks can capture the name by value; they run after this loop's
        // variables are gone.
        const std::string name = vendor.name;
        // An empty value name marks an option that takes no value, so it is registered as a flag
        // and applied with empty text.
        if (std::string_view(vendor.value_name).empty()) {
            parser.Flag(name, vendor.help, [&options, name] {
                std::string error;
                services::ApplyVendorOption(name, "", options.vendors, error);
            });
            continue;
        }
        parser.Value(name, vendor.value_name, vendor.help, [&options, name](std::string_view value) {
            std::string error;
            // The value counts as accepted only if the call succeeds and also leaves no error
            // text.
            return services::ApplyVendorOption(name, value, options.vendors, error) && error.empty();
        });
    }
}
