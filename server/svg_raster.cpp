/*
 * Turns SVG text into pixels in three steps: librsvg parses it, cairo draws it on a square
 * surface, and the result is copied out as straight-alpha RGBA. The library objects sit in
 * unique_ptrs with their own release functions, so every early return frees them. A document that
 * cannot be read or drawn is logged; a size of 0 or less returns nullopt silently.
 */
#include "server/svg_raster.h"

#include "platform/engine/log.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstring>
#include <memory>

namespace services {

std::optional<Image> RasterSvg(std::string_view document, int size) {
    if (size <= 0) return std::nullopt;
    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, void (*)(gpointer)> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(document.data()), document.size(), &error),
        g_object_unref);
    if (!handle) {
        engine::Log::Error(std::string("SVG: cannot read the document: ") + (error ? error->message : "?"));
        if (error) g_error_free(error);
        return std::nullopt;
    }
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size), cairo_surface_destroy);
    std::unique_ptr<cairo_t, void (*)(cairo_t*)> cairo(cairo_create(surface.get()), cairo_destroy);
    const RsvgRectangle viewport{0, 0, static_cast<double>(size), static_cast<double>(size)};
    if (!rsvg_handle_render_document(handle.get(), cairo.get(), &viewport, &error)) {
        engine::Log::Error(std::string("SVG: cannot draw the document: ") + (error ? error->message : "?"));
        if (error) g_error_free(error);
        return std::nullopt;
    }
    // Pending drawing must reach memory before the pixels are read directly.
    cairo_surface_flush(surface.get());
    // Cairo keeps premultiplied ARGB in native-endian 32-bit words.
    Image image{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4)};
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    // Rows may be padded, so they are stepped by the stride, not by size * 4.
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < size; ++y) {
        const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < size; ++x) {
            std::uint32_t word;
            std::memcpy(&word, row + x * 4, 4);
            const std::uint32_t alpha = word >> 24;
            std::uint8_t* out = &image.rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            for (int c = 0; c < 3; ++c) {
                // Shifts of 16, 8 and 0 pick red, green and blue in turn.
                const std::uint32_t premultiplied = (word >> (16 - 8 * c)) & 0xff;
                // Undoes the premultiplying, rounded to nearest: 64 at alpha 128 gives (16320 +
                // 64) / 128 = 128. Alpha 0 holds no colour and must not be divided by.
                out[c] = alpha == 0 ? 0 : static_cast<std::uint8_t>((premultiplied * 255 + alpha / 2) / alpha);
            }
            out[3] = static_cast<std::uint8_t>(alpha);
        }
    }
    return image;
}

}  // namespace services
