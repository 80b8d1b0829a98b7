#include "platform/services/safe_file_name.h"

namespace services {

std::string SanitiseFileName(std::string_view name, std::string_view fallback) {
    constexpr std::size_t kMaxBytes = 150;
    std::string clean;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        const bool bad = byte < 0x20 || byte == 0x7f || c == '/' || c == '\\' || c == ':' || c == '*' ||
                         c == '?' || c == '"' || c == '<' || c == '>' || c == '|';
        clean.push_back(bad ? '_' : c);
    }
    // No hidden files, no "." or "..", no names that end in a space or a dot (also after the
    // cut to length, which can leave one at the end).
    const std::size_t first = clean.find_first_not_of(". ");
    clean = first == std::string::npos ? std::string() : clean.substr(first);
    if (clean.size() > kMaxBytes) {
        std::size_t cut = kMaxBytes;
        // Do not cut a UTF-8 sequence in half.
        while (cut > 0 && (static_cast<unsigned char>(clean[cut]) & 0xc0) == 0x80) --cut;
        clean.resize(cut);
    }
    while (!clean.empty() && (clean.back() == ' ' || clean.back() == '.')) clean.pop_back();
    if (clean.empty()) return std::string(fallback);
    return clean;
}

bool IsInsideFolder(const std::filesystem::path& path, const std::filesystem::path& folder) {
    std::error_code error;
    const auto resolved_path =
        std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
    if (error) return false;
    const auto resolved_folder =
        std::filesystem::weakly_canonical(std::filesystem::absolute(folder, error), error);
    if (error) return false;
    auto p = resolved_path.begin();
    for (auto f = resolved_folder.begin(); f != resolved_folder.end(); ++f, ++p) {
        if (f->empty()) continue;  // a trailing separator
        if (p == resolved_path.end() || *p != *f) return false;
    }
    return p != resolved_path.end();  // the folder itself is not inside itself
}

}  // namespace services
