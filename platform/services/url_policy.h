#pragma once

#include <string>
#include <string_view>

namespace services {

// Downloads go only to https:// addresses, or to http:// on this machine (127.0.0.0/8,
// localhost, [::1]) for local play and tests. Anything else is refused with a reason.
bool IsAllowedUrl(std::string_view url, std::string* why = nullptr);

bool IsLoopbackHost(std::string_view host);

}  // namespace services
