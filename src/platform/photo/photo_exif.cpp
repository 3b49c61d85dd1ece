/*
 * Reads orientation, focal length, position and viewing direction from a photo's raw EXIF block
 * with libexif. ReadExifBlock checks the header, loads the block and then asks Reader for each
 * field; Reader checks an entry's format and size before its bytes are decoded. Malformed or
 * out-of-range fields are left at their defaults with a warning, so a bad block does not cost the
 * photo; only a lack of memory throws.
 */
#include "platform/photo/photo_exif.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

#include <libexif/exif-data.h>
#include <libexif/exif-log.h>

#include <fmt/format.h>

namespace platform {

namespace {

// libexif counts references; giving up the only one frees the object.
struct ExifDataFree {
  void operator()(ExifData* d) const { exif_data_unref(d); }
};
struct ExifLogFree {
  void operator()(ExifLog* l) const { exif_log_unref(l); }
};

// Called by libexif while it parses; `data` is the address of the caller's flag. Messages of other
// kinds are dropped.
void NoteCorrupt(ExifLog*, ExifLogCode code, const char*, const char*, va_list, void* data) {
  if (code == EXIF_LOG_CODE_CORRUPT_DATA) *static_cast<bool*>(data) = true;
}

// Borrows the EXIF data and the warning list, so both must outlive it.
class Reader {
 public:
  Reader(ExifData* data, std::vector<std::string>& warnings)
      : data_(data), order_(exif_data_get_byte_order(data)), warnings_(warnings) {}

  // An absent tag gives null silently, a mismatched one null and a warning. A returned entry holds
  // at least `components` values, so callers can decode that many without checking again: three
  // rationals, for instance, need 24 bytes.
  ExifEntry* Entry(ExifIfd ifd, int tag, ExifFormat format, unsigned long components, const char* what) {
    ExifEntry* e = exif_content_get_entry(data_->ifd[ifd], static_cast<ExifTag>(tag));
    if (!e) return nullptr;
    const unsigned long size = exif_format_get_size(format) * components;
    if (e->format != format || e->components < components || !e->data || e->size < size) {
      warnings_.push_back(fmt::format("the photo's EXIF {} is malformed: ignored", what));
      return nullptr;
    }
    return e;
  }
  std::optional<int> Short(ExifIfd ifd, int tag, const char* what) {
    ExifEntry* e = Entry(ifd, tag, EXIF_FORMAT_SHORT, 1, what);
    if (!e) return std::nullopt;
    return exif_get_short(e->data, order_);
  }
  // The caller must vouch for 8 readable bytes at `p`. A zero denominator gives no value.
  std::optional<double> Rational(const unsigned char* p) {
    const ExifRational r = exif_get_rational(p, order_);
    if (r.denominator == 0) return std::nullopt;
    return static_cast<double>(r.numerator) / r.denominator;
  }
  std::optional<char> Ref(ExifIfd ifd, int tag, const char* what) {
    ExifEntry* e = Entry(ifd, tag, EXIF_FORMAT_ASCII, 1, what);
    if (!e) return std::nullopt;
    return static_cast<char>(e->data[0]);
  }
  // Degrees, minutes and seconds with their N/S or E/W reference.
  std::optional<double> Coordinate(int refTag, int tag, char negative, char positive, double limit,
                                   const char* what) {
    // Both entries are fetched before either is tested, so each malformed one adds its warning; a
    // missing one adds none.
    const auto ref = Ref(EXIF_IFD_GPS, refTag, what);
    ExifEntry* e = Entry(EXIF_IFD_GPS, tag, EXIF_FORMAT_RATIONAL, 3, what);
    if (!ref || !e) return std::nullopt;
    // A rational is two 4-byte numbers, hence the steps of 8 bytes.
    const auto d = Rational(e->data), m = Rational(e->data + 8), s = Rational(e->data + 16);
    if (!d || !m || !s || (*ref != negative && *ref != positive)) {
      warnings_.push_back(fmt::format("the photo's EXIF {} is malformed: ignored", what));
      return std::nullopt;
    }
    // 52 degrees, 30 minutes and 36 seconds with 'S' give 52 + 0.5 + 0.01, negated to -52.51.
    const double v = (*d + *m / 60.0 + *s / 3600.0) * (*ref == negative ? -1.0 : 1.0);
    if (!std::isfinite(v) || std::abs(v) > limit) {
      warnings_.push_back(fmt::format("the photo's EXIF {} {} is out of range: ignored", what, v));
      return std::nullopt;
    }
    return v;
  }

 private:
  ExifData* data_;
  ExifByteOrder order_;
  std::vector<std::string>& warnings_;
};

}  // namespace

PhotoExif ReadExifBlock(const unsigned char* data, size_t size, std::vector<std::string>& warnings) {
  PhotoExif exif;
  static const unsigned char kHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
  // 14 bytes are the 6 of the marker and the 8 of a TIFF header. The size is tested first, so the
  // comparisons stay inside the block; II and MM are the two byte orders.
  const bool tiff = size >= 14 && std::memcmp(data, kHeader, 6) == 0 &&
                    (std::memcmp(data + 6, "II*\0", 4) == 0 || std::memcmp(data + 6, "MM\0*", 4) == 0);
  if (!tiff) {
    warnings.push_back("the photo's EXIF block is not readable: ignored");
    return exif;
  }
  std::unique_ptr<ExifData, ExifDataFree> ed(exif_data_new());
  std::unique_ptr<ExifLog, ExifLogFree> log(exif_log_new());
  if (!ed || !log) throw PhotoError("out of memory reading the photo's EXIF block");
  bool corrupt = false;
  // Must be in place before the load, as the flag is set during parsing.
  exif_log_set_func(log.get(), NoteCorrupt, &corrupt);
  exif_data_log(ed.get(), log.get());
  // Read as stored: no tags made up or fixed.
  exif_data_unset_option(ed.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  // The length is cut to 65535, the most a JPEG segment's 16-bit length can state.
  exif_data_load_data(ed.get(), data, static_cast<unsigned int>(std::min<size_t>(size, 0xFFFF)));
  if (corrupt)
    warnings.push_back("the photo's EXIF block is partly corrupt: what cannot be read is ignored");
  else if (!ed->ifd[EXIF_IFD_0] || ed->ifd[EXIF_IFD_0]->count == 0)
    warnings.push_back("the photo's EXIF block holds no readable fields: ignored");

  Reader r(ed.get(), warnings);
  // When the tag is absent or refused, orientation keeps its default of 1, upright.
  if (const auto o = r.Short(EXIF_IFD_0, EXIF_TAG_ORIENTATION, "orientation")) {
    if (*o >= 1 && *o <= 8)
      exif.orientation = *o;
    else
      warnings.push_back(
          fmt::format("the photo's EXIF orientation {} is not one of 1 to 8: taken as upright", *o));
  }
  // 0 means unknown; anything beyond a long lens's reach is not a phone's photo of a house.
  if (const auto f = r.Short(EXIF_IFD_EXIF, EXIF_TAG_FOCAL_LENGTH_IN_35MM_FILM, "35 mm focal length")) {
    if (*f >= 8 && *f <= 600)
      exif.focal35 = static_cast<float>(*f);
    else if (*f != 0)
      warnings.push_back(
          fmt::format("the photo's EXIF 35 mm focal length {} mm is out of range: ignored", *f));
  }
  exif.latitude = r.Coordinate(EXIF_TAG_GPS_LATITUDE_REF, EXIF_TAG_GPS_LATITUDE, 'S', 'N', 90.0, "latitude");
  exif.longitude =
      r.Coordinate(EXIF_TAG_GPS_LONGITUDE_REF, EXIF_TAG_GPS_LONGITUDE, 'W', 'E', 180.0, "longitude");
  // One coordinate without the other gives no place, so both are dropped.
  if (exif.latitude.has_value() != exif.longitude.has_value()) exif.latitude = exif.longitude = std::nullopt;
  if (ExifEntry* e =
          r.Entry(EXIF_IFD_GPS, EXIF_TAG_GPS_IMG_DIRECTION, EXIF_FORMAT_RATIONAL, 1, "image direction")) {
    const auto d = r.Rational(e->data);
    // 360 is accepted and folded to 0, so the stored direction is below 360.
    if (d && std::isfinite(*d) && *d >= 0.0 && *d <= 360.0)
      exif.imageDirection = static_cast<float>(std::fmod(*d, 360.0));
    else
      warnings.push_back("the photo's EXIF image direction is out of range: ignored");
  }
  return exif;
}

}  // namespace platform
