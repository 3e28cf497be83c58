// JPEG decoding through libjpeg(-turbo). libjpeg reports a fatal error by
// calling error_exit, whose default ends the program; here it jumps back to
// the decoding routine, which then releases the decoder and reports the file
// as not decodable. Only plain C data lives in the routine that sets the jump
// point; the picture and the row buffer belong to the caller, so no C++
// destructor is skipped by the jump.
#include "menudoc/JpegDecode.h"

#include "menudoc/SafeFile.h"

#include <QFile>

#include <algorithm>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <vector>

#include <jerror.h> // JWRN_JPEG_EOF
#include <jpeglib.h>

namespace JpegDecode {

namespace {

// Four bytes per pixel in the order of a Format_RGB32 scan line (blue in the
// lowest byte of the word), with the top byte set to 0xFF.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr J_COLOR_SPACE kPixelWordSpace = JCS_EXT_BGRA;
#else
constexpr J_COLOR_SPACE kPixelWordSpace = JCS_EXT_ARGB;
#endif

struct ErrorManager {
    jpeg_error_mgr pub; // first, so libjpeg's pointer is also ours
    std::jmp_buf jump;
    bool cutShort = false; // the data ran out before the decoder was done
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Warnings and traces stay quiet (libjpeg would print them to stderr).
void OutputMessage(j_common_ptr) {}

// Notes a stream that ends early: libjpeg then makes up the rest of the
// picture, which is never what the file holds.
void EmitMessage(j_common_ptr cinfo, int level) {
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF)
        reinterpret_cast<ErrorManager*>(cinfo->err)->cutShort = true;
}

// One row of CMYK samples to pixel words. Files with an Adobe marker store
// the inks inverted (0 = full ink), which is what nearly every CMYK JPEG is.
void CmykRowToPixels(const JSAMPLE* cmyk, int width, bool inverted, QRgb* out) {
    for (int x = 0; x < width; ++x, cmyk += 4) {
        int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        out[x] = qRgb(c * k / 255, m * k / 255, y * k / 255);
    }
}

// The decoder proper. picture and cmykRow are written through references and
// are the caller's, so a jump back here leaves nothing to destroy; the caller
// drops picture unless the result is Ok.
// Bytes of the coefficients a multi-scan decode keeps for the whole picture
// (the component sizes are known once the header is read).
qint64 CoefficientBytes(const jpeg_decompress_struct& cinfo) {
    qint64 bytes = 0;
    for (int c = 0; c < cinfo.num_components; ++c) {
        const jpeg_component_info& comp = cinfo.comp_info[c];
        const qint64 rows = (qint64(comp.height_in_blocks) + comp.v_samp_factor - 1) / comp.v_samp_factor *
                            comp.v_samp_factor;
        bytes += qint64(comp.width_in_blocks) * rows * DCTSIZE2 * qint64(sizeof(JCOEF));
    }
    return bytes;
}

JpegStatus Decode(const unsigned char* bytes, unsigned long size, qint64 maxPixels, QSize needed,
                  QImage& picture, std::vector<JSAMPLE>& cmykRow) {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = ErrorExit;
    err.pub.output_message = OutputMessage;
    err.pub.emit_message = EmitMessage;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return JpegStatus::NotJpeg;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes, size);
    jpeg_read_header(&cinfo, TRUE); // a stream without an image is a fatal error

    // Refuse an oversized picture before the decoder or we allocate for it.
    const qint64 width = cinfo.image_width;
    const qint64 height = cinfo.image_height;
    if (width < 1 || height < 1 || width > kMaxDecodeSide || height > kMaxDecodeSide ||
        width * height > maxPixels) {
        jpeg_destroy_decompress(&cinfo);
        return JpegStatus::TooLarge;
    }

    if (jpeg_has_multiple_scans(&cinfo) && CoefficientBytes(cinfo) > kMaxCoefficientBytes) {
        jpeg_destroy_decompress(&cinfo);
        return JpegStatus::TooLarge;
    }

    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : kPixelWordSpace;
    // The smallest scale whose result still covers what the caller needs.
    if (needed.isValid()) {
        const qint64 wantW = std::min<qint64>(needed.width(), width);
        const qint64 wantH = std::min<qint64>(needed.height(), height);
        for (const unsigned denom : {8u, 4u, 2u}) {
            if ((width + denom - 1) / denom >= wantW && (height + denom - 1) / denom >= wantH) {
                cinfo.scale_num = 1;
                cinfo.scale_denom = denom;
                break;
            }
        }
    }
    jpeg_start_decompress(&cinfo);

    picture = QImage(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB32);
    if (picture.isNull()) { // the allocation failed
        jpeg_destroy_decompress(&cinfo);
        return JpegStatus::TooLarge;
    }
    if (cmyk) cmykRow.resize(size_t(cinfo.output_width) * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = int(cinfo.output_scanline);
        JSAMPROW row = cmyk ? cmykRow.data() : picture.scanLine(y);
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) break; // cannot happen with a memory source
        if (cmyk)
            CmykRowToPixels(cmykRow.data(), int(cinfo.output_width), cinfo.saw_Adobe_marker,
                            reinterpret_cast<QRgb*>(picture.scanLine(y)));
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return err.cutShort ? JpegStatus::Truncated : JpegStatus::Ok;
}

} // namespace

JpegStatus DecodeJpeg(const QByteArray& data, QImage& picture, qint64 maxPixels, QSize needed) {
    if (data.isEmpty()) return JpegStatus::NotJpeg;
    QImage decoded;
    std::vector<JSAMPLE> cmykRow;
    const JpegStatus status = Decode(reinterpret_cast<const unsigned char*>(data.constData()),
                                     static_cast<unsigned long>(data.size()),
                                     std::min(maxPixels, kMaxDecodePixels), needed, decoded, cmykRow);
    if (status == JpegStatus::Ok) picture = std::move(decoded);
    return status;
}

JpegStatus DecodeJpegFile(const QString& path, QImage& picture, qint64 maxPixels, QSize needed) {
    QFile file;
    if (!SafeFile::OpenForReading(file, path)) return JpegStatus::Unreadable;
    if (file.size() > kMaxJpegFileBytes) return JpegStatus::Unreadable;
    const QByteArray data = file.read(kMaxJpegFileBytes + 1);
    if (data.size() > kMaxJpegFileBytes || (data.isEmpty() && file.error() != QFileDevice::NoError))
        return JpegStatus::Unreadable;
    return DecodeJpeg(data, picture, maxPixels, needed);
}

} // namespace JpegDecode
