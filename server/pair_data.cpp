/*
 * Reads the list of emoji pairs from JSON text or a file. Load reads the whole file and hands it
 * to Parse, which skips and counts bad parts instead of failing, so one broken entry doesn't cost
 * the rest.
 */
#include "server/pair_data.h"

#include "platform/engine/log.h"
#include "platform/services/bounded_json.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace services {

PairData PairData::Parse(std::string_view json_text) {
    PairData data;
    std::string why;
    const nlohmann::json document = ParseOutsideJson(json_text, &why);
    if (document.is_discarded() || !document.is_object()) {
        engine::Log::Error("Pair data: the document is not a JSON object" + (why.empty() ? "" : " (" + why + ")"));
        return data;
    }
    // Set once the top level is an object, even if everything in it is then skipped.
    data.loaded_ = true;
    for (const auto& [property, entries] : document.items()) {
        // The property name is only checked for form; the pairs come from the entries alone.
        if (!ParseCodePointForm(property) || !entries.is_array()) {
            engine::Log::Error("Pair data: skipping property \"" + property +
                               "\" (not an emoji with a list)");
            ++data.skipped_;
            continue;
        }
        for (const auto& entry : entries) {
            // The contains check must come first, as reading a missing key of const JSON is
            // undefined. get_ptr gives null for a value that isn't a string, so both cases end as
            // a malformed entry.
            const auto* left_text = entry.is_object() && entry.contains("leftEmoji")
                                        ? entry["leftEmoji"].get_ptr<const std::string*>()
                                        : nullptr;
            const auto* right_text = entry.is_object() && entry.contains("rightEmoji")
                                         ? entry["rightEmoji"].get_ptr<const std::string*>()
                                         : nullptr;
            std::optional<CodePoints> left, right;
            if (left_text != nullptr && right_text != nullptr) {
                left = ParseCodePointForm(*left_text);
                right = ParseCodePointForm(*right_text);
            }
            if (!left || !right) {
                engine::Log::Error("Pair data: skipping a malformed entry under \"" + property +
                                   "\": " + entry.dump().substr(0, 120));
                ++data.skipped_;
                continue;
            }
            data.pairs_.emplace(std::move(*left), std::move(*right));
        }
    }
    return data;
}

PairData PairData::Load(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        engine::Log::Error("Pair data: cannot read " + file.string());
        return {};
    }
    std::ostringstream text;
    text << stream.rdbuf();
    PairData data = Parse(text.str());
    // Also logged after Parse has refused the document, following its error line.
    engine::Log::Info("Pair data: " + std::to_string(data.Size()) + " pairs from " + file.string());
    return data;
}

}  // namespace services
