/*
 * Loads a whole font file into memory, finds the cmap table through the table directory and
 * collects the code points of its format 4 and 12 subtables. After loading, the bytes are read
 * through Reader, which turns an out-of-range read into 0 and a lasting failure flag. The loops
 * stop on that flag and the result is then empty, so a cut-off font never yields a partial set.
 */
#include "font_cmap.h"

#include <fstream>
#include <vector>

namespace content_test {
namespace {

// Reads big-endian numbers, so bytes 01 02 give 258. It only refers to the bytes, which must
// outlive it.
struct Reader {
    const std::vector<unsigned char>& data;
    bool ok = true;

    std::uint32_t U16(std::size_t at) {
        if (at + 2 > data.size()) return Fail();
        return (std::uint32_t{data[at]} << 8) | data[at + 1];
    }
    std::uint32_t U32(std::size_t at) {
        if (at + 4 > data.size()) return Fail();
        return (std::uint32_t{data[at]} << 24) | (std::uint32_t{data[at + 1]} << 16) |
               (std::uint32_t{data[at + 2]} << 8) | data[at + 3];
    }
    std::uint32_t Fail() {
        ok = false;
        return 0;
    }
};

}  // namespace

std::unordered_set<std::uint32_t> FontCodePoints(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return {};
    // The file was opened at its end, so the position is its size.
    std::vector<unsigned char> data(static_cast<std::size_t>(file.tellg()));
    file.seekg(0);
    file.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
    if (!file) return {};
    Reader r{data};
    std::unordered_set<std::uint32_t> points;
    const std::uint32_t tables = r.U16(4);
    std::size_t cmap = 0;
    for (std::uint32_t i = 0; i < tables && r.ok; ++i) {
        // Directory records are 16 bytes each behind a 12-byte header, so record 2 starts at 44.
        const std::size_t record = 12 + 16 * i;
        if (r.U32(record) == 0x636d6170u) cmap = r.U32(record + 8);  // "cmap"
    }
    if (!cmap) return {};
    const std::uint32_t subtables = r.U16(cmap + 2);
    for (std::uint32_t i = 0; i < subtables && r.ok; ++i) {
        // Subtable offsets count from the start of cmap, not of the file.
        const std::size_t at = cmap + r.U32(cmap + 4 + 8 * i + 4);
        const std::uint32_t format = r.U16(at);
        if (format == 12) {
            const std::uint32_t groups = r.U32(at + 12);
            for (std::uint32_t g = 0; g < groups && r.ok; ++g) {
                const std::uint32_t first = r.U32(at + 16 + 12 * g);
                const std::uint32_t last = r.U32(at + 20 + 12 * g);
                // The upper bound also keeps a corrupt range from running for billions of steps.
                if (last < first || last > 0x10FFFF) break;
                for (std::uint32_t cp = first; cp <= last; ++cp) points.insert(cp);
            }
        } else if (format == 4) {
            // The font stores twice the segment count. With 3 segments the ends start at byte 14
            // and the starts at 22, behind two padding bytes.
            const std::uint32_t segments = r.U16(at + 6) / 2;
            for (std::uint32_t s = 0; s < segments && r.ok; ++s) {
                const std::uint32_t last = r.U16(at + 14 + 2 * s);
                const std::uint32_t first = r.U16(at + 16 + 2 * segments + 2 * s);
                // 0xFFFF closes the segment list and is not a character.
                for (std::uint32_t cp = first; cp <= last && cp != 0xFFFF; ++cp) points.insert(cp);
            }
        }
    }
    return r.ok ? points : std::unordered_set<std::uint32_t>{};
}

}  // namespace content_test
