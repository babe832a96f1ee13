#include "output/JpegWriter.h"

#include <QIODevice>
#include <QImage>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "platform/Exceptions.h"

namespace vevav {

namespace {

constexpr size_t kBufferSize = 64 * 1024;

// The library's errors jump back to the frame that called into it (its default ends the program).
// An exception must not unwind through the library's C frames, so the jump comes first, and the
// caller destroys the compressor and raises there.
struct TJpegErrors {
    jpeg_error_mgr Pub{};
    std::jmp_buf Jump{};
    char Message[JMSG_LENGTH_MAX] = {};
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo)
{
    auto* errors = reinterpret_cast<TJpegErrors*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->Message);
    std::longjmp(errors->Jump, 1);
}

void OutputMessage(j_common_ptr) {}

} // namespace

struct TJpegWriter::TState {
    jpeg_compress_struct Info{};
    TJpegErrors Errors{};
    jpeg_destination_mgr Destination{};
    QIODevice* Device = nullptr;
    std::vector<JOCTET> Buffer = std::vector<JOCTET>(kBufferSize);
    std::vector<JSAMPLE> Row;
    bool Created = false;
    bool WriteFailed = false;

    void Flush(size_t count)
    {
        if (count > 0 && !WriteFailed &&
            Device->write(reinterpret_cast<const char*>(Buffer.data()), qint64(count)) !=
                qint64(count))
            WriteFailed = true; // reported by Finish; the library goes on into the void
    }

    // Runs `call` into the library. A library error lands back here: the compressor is destroyed
    // and the error raised as EInvalidGraphic. `call` holds nothing that needs destroying, since
    // the jump leaves its frame without unwinding it.
    template <typename F>
    void Call(F call)
    {
        if (!Created)
            throw EInvalidGraphic(QStringLiteral("JPEG: the encoder has failed before"));
        if (setjmp(Errors.Jump) != 0) {
            jpeg_destroy_compress(&Info);
            Created = false;
            throw EInvalidGraphic(
                QStringLiteral("JPEG: %1").arg(QString::fromLocal8Bit(Errors.Message)));
        }
        call();
    }

    static TState& Of(j_compress_ptr cinfo) { return *static_cast<TState*>(cinfo->client_data); }
    static void Init(j_compress_ptr cinfo)
    {
        TState& s = Of(cinfo);
        s.Destination.next_output_byte = s.Buffer.data();
        s.Destination.free_in_buffer = s.Buffer.size();
    }
    static boolean Empty(j_compress_ptr cinfo)
    {
        TState& s = Of(cinfo);
        s.Flush(s.Buffer.size());
        Init(cinfo);
        return TRUE;
    }
    static void Term(j_compress_ptr cinfo)
    {
        TState& s = Of(cinfo);
        s.Flush(s.Buffer.size() - s.Destination.free_in_buffer);
    }
};

TJpegWriter::TJpegWriter(QIODevice& device, int32_t width, int32_t height, int32_t Quality)
    : FState(std::make_unique<TState>())
{
    if (width <= 0 || height <= 0 || width > kMaxJpegSide || height > kMaxJpegSide)
        throw EInvalidGraphic(
            QStringLiteral("%1 x %2 pixels cannot be a JPEG picture").arg(width).arg(height));
    TState& s = *FState;
    s.Device = &device;
    s.Info.err = jpeg_std_error(&s.Errors.Pub);
    s.Errors.Pub.error_exit = ErrorExit;
    s.Errors.Pub.output_message = OutputMessage;
    s.Info.client_data = &s;
    // Creating clears everything but the error manager, so destroying after a failed create is
    // safe.
    s.Created = true;
    s.Call([&s] { jpeg_create_compress(&s.Info); });
    s.Destination.init_destination = TState::Init;
    s.Destination.empty_output_buffer = TState::Empty;
    s.Destination.term_destination = TState::Term;
    s.Info.dest = &s.Destination;
    s.Info.image_width = JDIMENSION(width);
    s.Info.image_height = JDIMENSION(height);
    s.Info.input_components = 3;
    s.Info.in_color_space = JCS_RGB;
    const int quality = std::clamp(Quality, 1, 100);
    s.Call([&s, quality] {
        jpeg_set_defaults(&s.Info);
        jpeg_set_quality(&s.Info, quality, TRUE);
        jpeg_start_compress(&s.Info, TRUE);
    });
    s.Row.resize(size_t(width) * 3);
}

TJpegWriter::~TJpegWriter()
{
    if (FState->Created)
        jpeg_destroy_compress(&FState->Info);
}

void TJpegWriter::WriteRows(const QImage& rows)
{
    TState& s = *FState;
    const int w = std::min<int>(rows.width(), int(s.Info.image_width));
    for (int y = 0; y < rows.height() && s.Info.next_scanline < s.Info.image_height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rows.constScanLine(y));
        JSAMPLE* d = s.Row.data();
        for (int x = 0; x < w; ++x) {
            *d++ = JSAMPLE(qRed(line[x]));
            *d++ = JSAMPLE(qGreen(line[x]));
            *d++ = JSAMPLE(qBlue(line[x]));
        }
        JSAMPROW row = s.Row.data();
        s.Call([&s, row]() mutable { jpeg_write_scanlines(&s.Info, &row, 1); });
    }
}

void TJpegWriter::Finish()
{
    TState& s = *FState;
    if (s.Info.next_scanline < s.Info.image_height)
        throw EInvalidGraphic(QStringLiteral("JPEG: the picture is not complete"));
    s.Call([&s] { jpeg_finish_compress(&s.Info); });
    if (s.WriteFailed)
        throw EWriteError(QStringLiteral("Cannot write the JPEG picture"));
}

} // namespace vevav
