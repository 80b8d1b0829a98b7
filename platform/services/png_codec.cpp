/*
 * Turns PNG files into 8-bit RGBA pictures and back through libpng. Decoding runs in two guarded
 * stages, header then rows, with the size check and the allocation of the pixels between them. The
 * PngReader made in DecodePng is both the source libpng reads from and the place its error text is
 * left, so it has to outlive the png struct. Encoding uses libpng's simplified API, which needs no
 * jumps here.
 */
#include "platform/services/png_codec.h"

#include "platform/engine/log.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

namespace services {
namespace {

void Fail(std::string* error, const std::string& why) {
    engine::Log::Error("Picture: cannot decode: " + why);
    if (error != nullptr) *error = why;
}

// Zero sides are refused as well, so a picture that passes has at least one pixel and at most 2048
// x 2048 x 4 = 16777216 bytes.
bool TooLarge(std::uint64_t width, std::uint64_t height) {
    return width == 0 || height == 0 || width > kMaxPictureSide || height > kMaxPictureSide;
}

// libpng reports errors by longjmp. The two functions that call setjmp hold only trivially
// destructible locals, so the jump skips no destructor; every C++ object lives in the caller.
struct PngReader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t offset;
    char message[160];
};

// libpng does not allow an error handler to return, hence the jump. The text is first copied into
// the reader, cut to 159 characters, because DecodePng reports it only after the jump has landed.
void PngError(png_structp png, png_const_charp message) {
    auto* reader = static_cast<PngReader*>(png_get_error_ptr(png));
    std::snprintf(reader->message, sizeof(reader->message), "%s", message);
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

void PngRead(png_structp png, png_bytep out, png_size_t count) {
    auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
    // offset never passes size, so the subtraction cannot wrap, while offset + count might. With
    // 10 bytes in all and 8 read, a request for 4 finds 2 left and fails before the copy.
    if (reader->size - reader->offset < count) png_error(png, "the file ends early");
    std::memcpy(out, reader->data + reader->offset, count);
    reader->offset += count;
}

struct PngHeader {
    std::uint32_t width;
    std::uint32_t height;
    int channels;
    int bit_depth;
    std::size_t row_bytes;
};

// Reads the header and sets up conversion of every PNG flavour to 8-bit RGBA.
bool ReadPngHeader(png_structp png, png_infop info, PngHeader* header) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    const int color_type = png_get_color_type(png, info);
    // Widens palette entries to RGB, grey below 8 bits to 8, and a tRNS chunk to an alpha channel;
    // the next call brings 16-bit samples down to 8.
    png_set_expand(png);
    png_set_scale_16(png);
    if (!(color_type & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    // A tRNS chunk becomes alpha through png_set_expand, so opaque filler is added only when the
    // file has neither.
    if (!(color_type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    // Applies the conversions to info, so the values read below describe the output rows and not
    // the file: a palette picture 100 pixels wide now reports 4 channels and 400 bytes a row.
    png_read_update_info(png, info);
    header->width = png_get_image_width(png, info);
    header->height = png_get_image_height(png, info);
    header->channels = png_get_channels(png, info);
    header->bit_depth = png_get_bit_depth(png, info);
    header->row_bytes = png_get_rowbytes(png, info);
    return true;
}

bool ReadPngRows(png_structp png, png_infop info, png_bytepp rows) {
    // Set anew because the jump target of ReadPngHeader ended when that function returned.
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    // Reading to the end checks the checksums of what follows the pixels too.
    png_read_end(png, info);
    return true;
}

}  // namespace

std::optional<Image> DecodePng(std::span<const std::uint8_t> bytes, std::string* error) {
    if (!LooksLikePng(bytes)) {
        Fail(error, "not a PNG file");
        return std::nullopt;
    }
    PngReader reader{bytes.data(), bytes.size(), 0, {}};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, PngError, PngWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_read_struct(&png, &info, nullptr);
        Fail(error, "out of memory");
        return std::nullopt;
    }
    png_set_read_fn(png, &reader, PngRead);

    std::optional<Image> result;
    PngHeader header{};
    if (!ReadPngHeader(png, info, &header)) {
        Fail(error, std::string("PNG: ") + reader.message);
    } else if (header.channels != 4 || header.bit_depth != 8 ||
               header.row_bytes != static_cast<std::size_t>(header.width) * 4) {
        Fail(error, "PNG: unexpected layout after conversion");
    } else if (TooLarge(header.width, header.height)) {
        Fail(error, "the picture is too large");
    } else {
        Image image;
        image.width = static_cast<int>(header.width);
        image.height = static_cast<int>(header.height);
        std::vector<png_bytep> rows(header.height);
        try {
            image.rgba.resize(header.row_bytes * header.height);
        } catch (const std::bad_alloc&) {
            image.rgba.clear();
        }
        // Both sides are at least 1 here, so an empty buffer can only mean that the allocation
        // failed.
        if (image.rgba.empty()) {
            Fail(error, "out of memory");
        } else {
            for (std::uint32_t y = 0; y < header.height; ++y)
                rows[y] = image.rgba.data() + y * header.row_bytes;
            if (ReadPngRows(png, info, rows.data())) {
                result = std::move(image);
            } else {
                Fail(error, std::string("PNG: ") + reader.message);
            }
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return result;
}

std::vector<std::uint8_t> EncodePng(const Image& image) {
    // The size has to match exactly, since libpng gets only a pointer and reads width x height x 4
    // bytes through it.
    if (image.Empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        engine::Log::Error("Picture: cannot encode a malformed picture");
        return {};
    }
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // First pass measures, second writes.
    if (png_image_write_to_memory(&png, nullptr, &size, 0, image.rgba.data(), 0, nullptr) == 0) {
        engine::Log::Error(std::string("Picture: cannot encode: ") + png.message);
        png_image_free(&png);
        return {};
    }
    std::vector<std::uint8_t> bytes(size);
    if (png_image_write_to_memory(&png, bytes.data(), &size, 0, image.rgba.data(), 0, nullptr) == 0) {
        engine::Log::Error(std::string("Picture: cannot encode: ") + png.message);
        png_image_free(&png);
        return {};
    }
    bytes.resize(size);
    png_image_free(&png);
    return bytes;
}

}  // namespace services
