/*
 * Loads, builds and exports bitmaps held as cairo image surfaces with a scale in pixels per point.
 * Files and encoded bytes are decoded through gdk-pixbuf and converted into premultiplied ARGB32
 * surfaces. Bundle lookups turn a plain name into candidate file names, with @2x and @3x variants
 * giving the scale. Sizes in points come from the pixel size divided by that scale. Drawing into
 * new surfaces, PNG export and pixel reads with un-premultiplying complete the set.
 */
#include "ui/Image.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "foundation/Bundle.h"

namespace ui {

namespace {

// Pixbufs are straight RGBA bytes; cairo wants premultiplied native-endian ARGB words.
cairo_surface_t* surfaceFromPixbuf(GdkPixbuf* pixbuf) {
  const int w = gdk_pixbuf_get_width(pixbuf);
  const int h = gdk_pixbuf_get_height(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const int srcStride = gdk_pixbuf_get_rowstride(pixbuf);
  const bool hasAlpha = gdk_pixbuf_get_has_alpha(pixbuf);
  // Only 8-bit RGB or RGBA data is converted; any other layout yields nullptr, which callers
  // report as no image.
  if (gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 || channels < 3) return nullptr;
  const guchar* src = gdk_pixbuf_read_pixels(pixbuf);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  // Direct writes into a surface's pixels are bracketed by a flush here and mark_dirty at the end,
  // as cairo requires for raw data access.
  cairo_surface_flush(surface);
  unsigned char* dst = cairo_image_surface_get_data(surface);
  const int dstStride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < h; ++y) {
    // Rows are addressed by each side's own stride, since both may pad rows beyond the width times
    // the pixel size.
    const guchar* s = src + static_cast<std::size_t>(y) * srcStride;
    auto* d = reinterpret_cast<std::uint32_t*>(dst + static_cast<std::size_t>(y) * dstStride);
    // Each destination pixel is one 32-bit word in native byte order, which is what
    // CAIRO_FORMAT_ARGB32 expects, so the shifts place alpha, red, green and blue by value rather
    // than by byte position.
    if (!hasAlpha) {
      // Opaque pictures (photos, backgrounds) need no premultiplying.
      for (int x = 0; x < w; ++x, s += channels) d[x] = 0xFF000000u | s[0] << 16 | s[1] << 8 | s[2];
      continue;
    }
    for (int x = 0; x < w; ++x, s += channels) {
      std::uint32_t a = hasAlpha ? s[3] : 255;
      // Multiplies each colour by alpha and rounds to nearest: red 200 at alpha 128 gives (25600 +
      // 127) / 255 = 100.
      std::uint32_t r = (s[0] * a + 127) / 255;
      std::uint32_t g = (s[1] * a + 127) / 255;
      std::uint32_t b = (s[2] * a + 127) / 255;
      d[x] = a << 24 | r << 16 | g << 8 | b;
    }
  }
  // Tells cairo the pixel data changed behind its back, so any cached copy is refreshed.
  cairo_surface_mark_dirty(surface);
  return surface;
}

double scaleFromFileName(const std::filesystem::path& file) {
  std::string stem = file.stem().string();
  if (stem.ends_with("@3x")) return 3;
  if (stem.ends_with("@2x")) return 2;
  return 1;
}

// "<bundle folder>/<file>" names the bundle's own file: names are made relative to the bundle
// around this one ("QZSDK.bundle/icon"), while the lookup already stands inside it.
std::string_view withoutOwnFolder(std::string_view name, const foundation::Bundle& bundle) {
  // A bundle path that ends in a separator has an empty file name, so the folder name is taken
  // from its parent instead. For a bundle at "/res/Assets.bundle/", the name "Assets.bundle/icon"
  // becomes "icon".
  std::filesystem::path folder = bundle.path();
  if (!folder.has_filename()) folder = folder.parent_path();
  const std::string prefix = folder.filename().string() + "/";
  // The size check skips stripping when the folder name is empty, since the prefix would then be a
  // lone "/". The returned view points into name's characters, so the caller must copy it before
  // that text goes away.
  if (prefix.size() > 1 && name.starts_with(prefix)) name.remove_prefix(prefix.size());
  return name;
}

// Stream callback for cairo's PNG writer; closure is the std::string being filled, and each chunk
// is appended in order.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

// Takes over the caller's surface reference, released in the destructor; a zero or negative scale
// becomes 1.
Image::Image(cairo_surface_t* surface, double scale) : surface_(surface), scale_(scale > 0 ? scale : 1) {}

Image::~Image() { cairo_surface_destroy(surface_); }

std::shared_ptr<Image> Image::fromFile(const std::filesystem::path& file) {
  GError* error = nullptr;
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(file.c_str(), &error);
  if (!pixbuf) {
    if (error) g_error_free(error);
    return nullptr;
  }
  cairo_surface_t* surface = surfaceFromPixbuf(pixbuf);
  // The surface holds its own copy of the pixels, so the pixbuf can be released before the image
  // is built.
  g_object_unref(pixbuf);
  if (!surface) return nullptr;
  return std::make_shared<Image>(surface, scaleFromFileName(file));
}

std::shared_ptr<Image> Image::named(const std::string& fullName, const foundation::Bundle& bundle) {
  // The bundle's own folder prefix is stripped first, so the checks below run on the bare file
  // name that is actually looked up.
  const std::string name(withoutOwnFolder(fullName, bundle));
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos ||
      name.find('\0') != std::string::npos) {
    return nullptr;
  }
  // "logo.png" also finds "logo@2x.png"; a bare "logo" tries the extensions the bundles use.
  std::vector<std::string> candidates;
  const std::size_t dot = name.rfind('.');
  const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
  if (extension == ".png" || extension == ".jpg") {
    const std::string stem = name.substr(0, dot);
    candidates = {name, stem + "@2x" + extension, stem + "@3x" + extension};
  } else {
    candidates = {name, name + ".png", name + "@2x.png", name + "@3x.png", name + ".jpg"};
  }
  for (const std::string& file : candidates) {
    auto path = bundle.pathForResource(file, "");
    if (!path) continue;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*path, ec)) continue;
    if (auto image = fromFile(*path)) return image;
  }
  return nullptr;
}

std::shared_ptr<Image> Image::fromData(std::string_view bytes, double scale) {
  if (bytes.empty()) return nullptr;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  GError* error = nullptr;
  // Close runs even when the write failed, so the loader is finished either way; the result counts
  // as decoded only when both calls succeeded.
  bool ok = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), &error);
  if (error) {
    g_error_free(error);
    error = nullptr;
  }
  ok = gdk_pixbuf_loader_close(loader, &error) && ok;
  if (error) g_error_free(error);
  // The pixbuf belongs to the loader, so it is converted before the loader is released and is not
  // released separately.
  GdkPixbuf* pixbuf = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  cairo_surface_t* surface = pixbuf ? surfaceFromPixbuf(pixbuf) : nullptr;
  g_object_unref(loader);
  if (!surface) return nullptr;
  return std::make_shared<Image>(surface, scale);
}

std::shared_ptr<Image> Image::blank(Size size, double scale) {
  if (scale <= 0) scale = 1;
  // Pixel dimensions are rounded up and kept at least 1: 10.2 by 5 points at scale 2 gives 21 by
  // 10 pixels.
  int w = std::max(1, static_cast<int>(std::ceil(size.width * scale)));
  int h = std::max(1, static_cast<int>(std::ceil(size.height * scale)));
  return std::make_shared<Image>(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h), scale);
}

std::shared_ptr<Image> Image::filled(const Color& color, Size size, double scale) {
  auto image = blank(size, scale);
  // Paints the whole surface with the colour; the new surface starts transparent, so the result is
  // the colour exactly.
  cairo_t* cr = cairo_create(image->surface());
  cairo_set_source_rgba(cr, color.red(), color.green(), color.blue(), color.alpha());
  cairo_paint(cr);
  cairo_destroy(cr);
  return image;
}

int Image::pixelWidth() const { return cairo_image_surface_get_width(surface_); }
int Image::pixelHeight() const { return cairo_image_surface_get_height(surface_); }

Size Image::size() const { return {pixelWidth() / scale_, pixelHeight() / scale_}; }

std::shared_ptr<Image> Image::drawnAtSize(Size size) const {
  auto image = blank(size, scale_);
  cairo_t* cr = cairo_create(image->surface());
  // Scales the whole source onto the new pixel grid: a 100 by 100 pixel image at scale 2 drawn at
  // 25 by 25 points becomes 50 by 50 pixels, a factor of 0.5 on each axis.
  cairo_scale(cr, static_cast<double>(image->pixelWidth()) / pixelWidth(),
              static_cast<double>(image->pixelHeight()) / pixelHeight());
  cairo_set_source_surface(cr, surface_, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_destroy(cr);
  return image;
}

std::string Image::pngData() const {
  std::string bytes;
  // Any failure in cairo's PNG writer drops the partial bytes and yields an empty string, which
  // writePng treats as failure.
  if (cairo_surface_write_to_png_stream(surface_, appendBytes, &bytes) != CAIRO_STATUS_SUCCESS) return {};
  return bytes;
}

bool Image::writePng(const std::filesystem::path& file) const {
  std::string bytes = pngData();
  if (bytes.empty()) return false;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // The result is the stream's state after flushing, so a file that could not be opened or written
  // gives false.
  return static_cast<bool>(out.flush());
}

std::uint32_t Image::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) return 0;
  // Pending drawing is flushed so the raw read sees it.
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  std::uint32_t p = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride)[x];
  // RGB24 leaves the top byte unused, so it is forced to fully opaque.
  if (cairo_image_surface_get_format(surface_) == CAIRO_FORMAT_RGB24) return p | 0xFF000000u;
  std::uint32_t a = p >> 24;
  if (a == 0) return 0;
  // Divides each stored channel by alpha with rounding and caps it at 255. A stored 100 at alpha
  // 128 gives (25500 + 64) / 128 = 199.
  auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
  return a << 24 | un((p >> 16) & 0xFF) << 16 | un((p >> 8) & 0xFF) << 8 | un(p & 0xFF);
}

}  // namespace ui
