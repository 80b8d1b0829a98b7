/*
 * Decides whether an address may be fetched. libcurl splits the URL, the scheme and host are
 * lowercased, and the scheme then settles the answer: https passes with any host, while http
 * passes only when IsLoopbackHost accepts the host. No name is looked up along the way.
 */
#include "platform/services/url_policy.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>

namespace services {
namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    // Taken as unsigned char because tolower is undefined for negative values other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower;
}

// Returns false so that a caller can give the reason and the verdict in one return statement.
bool Refuse(std::string* why, std::string reason) {
    if (why != nullptr) *why = std::move(reason);
    return false;
}

// The parts of a URL as curl itself will read it, so the check and the transfer cannot disagree.
struct UrlParts {
    std::string scheme;
    std::string host;
};

bool Split(std::string_view url, UrlParts& parts) {
    CURLU* handle = curl_url();
    if (handle == nullptr) return false;
    const std::string text(url);
    // With no flags set curl does not guess a scheme, so "example.com/a" fails here.
    bool ok = curl_url_set(handle, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK;
    char* scheme = nullptr;
    char* host = nullptr;
    ok = ok && curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
         curl_url_get(handle, CURLUPART_HOST, &host, 0) == CURLUE_OK;
    if (ok) {
        parts.scheme = Lower(scheme);
        parts.host = Lower(host);
    }
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(handle);
    return ok;
}

}  // namespace

bool IsLoopbackHost(std::string_view host) {
    const std::string lower = Lower(host);
    // curl gives an IPv6 host in brackets; the bare form serves other callers.
    if (lower == "localhost" || lower == "[::1]" || lower == "::1") return true;
    in_addr address{};
    if (inet_pton(AF_INET, lower.c_str(), &address) == 1) {
        return (ntohl(address.s_addr) >> 24) == 127;
    }
    return false;
}

bool IsAllowedUrl(std::string_view url, std::string* why) {
    UrlParts parts;
    if (!Split(url, parts)) return Refuse(why, "not a valid address");
    if (parts.scheme == "https") return true;
    if (parts.scheme == "http") {
        if (IsLoopbackHost(parts.host)) return true;
        return Refuse(why, "plain http is only allowed to this machine; use https");
    }
    return Refuse(why, "only https addresses are allowed");
}

}  // namespace services
