// Raw instrument data of the IVI engine stand-in over VISA on the session's
// I/O session, the file pass-throughs, and the special real values.
#include "ivi_internal.h"

#include "visa.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace ivi {

namespace {

// Moves bytes between a session's VISA I/O session and either a caller's buffer or a file, and
// hands out and classifies NaN and the infinities. The four transfer functions begin with ioState,
// so a bad session is reported before a bad argument. Both write paths end in writeAll, while each
// read path calls viRead itself. The file functions loop over a kChunk buffer and report how many
// bytes went through, also when they stop early on a transfer error.
constexpr ViUInt32 kChunk = 4096; // bytes moved per VISA call

// The I/O session and the simulation switch, read under the session lock.
ViStatus ioState(ViSession vi, ViSession &io, bool &simulating) {
    // The frame ends with this function, so callers work on copies of the handle and switch, and
    // the transfer itself is not covered by this frame.
    Frame f(vi);
    if (f.status() < 0)
        return f.status();
    io = f.s().ioSession->ses;
    simulating = f.s().simulate->b != VI_FALSE;
    return VI_SUCCESS;
}

// Sends the whole buffer or returns the first negative status; a count of 0 makes no VISA call and
// succeeds. 10000 bytes go out as 4096, 4096 and 1808 if each call takes its full part.
ViStatus writeAll(ViSession io, const ViByte *data, size_t count) {
    size_t done = 0;
    while (done < count) {
        const ViUInt32 part = (ViUInt32)std::min<size_t>(count - done, kChunk);
        ViUInt32 written = 0;
        const ViStatus st = viWrite(io, data + done, part, &written);
        if (st < 0)
            return st;
        if (written == 0)
            return VI_ERROR_IO; // nothing moves: stop rather than spin
        // Advances by what VISA accepted, not by what was offered: if 1000 of 4096 bytes went, the
        // next call starts at byte 1000.
        done += written;
    }
    return VI_SUCCESS;
}

// Closes the file on every return path of its user; a null pointer, left by a failed fopen, is
// skipped.
struct FileCloser {
    std::FILE *f;
    ~FileCloser() {
        if (f != nullptr)
            std::fclose(f);
    }
};

// These have static storage because callers receive their addresses.
const ViReal64 kNaN = std::numeric_limits<ViReal64>::quiet_NaN();
const ViReal64 kPosInf = std::numeric_limits<ViReal64>::infinity();
const ViReal64 kNegInf = -std::numeric_limits<ViReal64>::infinity();

} // namespace

} // namespace ivi

using namespace ivi;

extern "C" {

ViStatus Ivi_WriteInstrData(ViSession vi, ViConstString writeBuffer) {
    ViSession io = VI_NULL;
    bool simulating = false;
    ViStatus st = ioState(vi, io, simulating);
    if (st < 0)
        return st;
    if (writeBuffer == nullptr)
        return IVI_ERROR_INVALID_PARAMETER;
    if (simulating)
        return VI_SUCCESS;
    // The length stops at the first NUL, which is not sent itself, so binary data containing zero
    // bytes cannot pass through here.
    return writeAll(io, (const ViByte *)writeBuffer, std::strlen(writeBuffer));
}

ViStatus Ivi_ReadInstrData(ViSession vi, ViInt32 numberBytesToRead, ViChar readBuffer[],
                           ViInt32 *numBytesRead) {
    ViSession io = VI_NULL;
    bool simulating = false;
    ViStatus st = ioState(vi, io, simulating);
    if (st < 0)
        return st;
    if (numberBytesToRead < 0 || numBytesRead == nullptr ||
        (readBuffer == nullptr && numberBytesToRead > 0))
        return IVI_ERROR_INVALID_PARAMETER;
    *numBytesRead = 0;
    if (simulating || numberBytesToRead == 0)
        return VI_SUCCESS;
    ViUInt32 got = 0;
    // One read with no retry; the count is stored even on failure, and VISA's status, including
    // positive completion codes, goes back unchanged. No terminating NUL is added to the buffer.
    st = viRead(io, (ViBuf)readBuffer, (ViUInt32)numberBytesToRead, &got);
    *numBytesRead = (ViInt32)std::min<ViUInt32>(got, (ViUInt32)numberBytesToRead);
    return st;
}

ViStatus Ivi_ReadToFile(ViSession vi, ViConstString filename, ViInt32 maxBytesToRead,
                        ViInt32 fileAction, ViInt32 *totalBytesWritten) {
    ViSession io = VI_NULL;
    bool simulating = false;
    ViStatus st = ioState(vi, io, simulating);
    if (st < 0)
        return st;
    if (filename == nullptr || totalBytesWritten == nullptr || maxBytesToRead < 0 ||
        (fileAction != IVI_VAL_TRUNCATE && fileAction != IVI_VAL_APPEND))
        return IVI_ERROR_INVALID_PARAMETER;
    *totalBytesWritten = 0;
    // Opened before the simulation check, so a simulated call still creates the file, or empties
    // it when truncating.
    FileCloser file{std::fopen(filename, fileAction == IVI_VAL_APPEND ? "ab" : "wb")};
    if (file.f == nullptr) {
        recordOn(vi, IVI_ERROR_CANNOT_OPEN_FILE,
                 (std::string("File \"") + filename + "\" cannot be opened for writing.").c_str());
        return IVI_ERROR_CANNOT_OPEN_FILE;
    }
    if (simulating)
        return VI_SUCCESS;
    std::vector<ViByte> buf(kChunk);
    ViInt32 total = 0;
    while (total < maxBytesToRead) {
        // For a limit of 5000 the first request is 4096 bytes and the second at most 904.
        const ViUInt32 want = (ViUInt32)std::min<ViInt32>(maxBytesToRead - total, (ViInt32)kChunk);
        ViUInt32 got = 0;
        st = viRead(io, buf.data(), want, &got);
        got = std::min(got, want);
        if (got > 0 && std::fwrite(buf.data(), 1, got, file.f) != got) {
            *totalBytesWritten = total;
            return IVI_ERROR_WRITING_FILE;
        }
        total += (ViInt32)got;
        // Checked after the write, so bytes that arrived along with an error are kept in the file
        // and counted.
        if (st < 0) {
            *totalBytesWritten = total;
            return st;
        }
        // VI_SUCCESS_MAX_CNT means the request was filled and more may follow; the zero test
        // prevents an endless loop.
        if (st != VI_SUCCESS_MAX_CNT || got == 0)
            break; // the message ended
    }
    // Buffered data may fail to reach the file only now, and FileCloser ignores the result of
    // fclose.
    if (std::fflush(file.f) != 0) {
        *totalBytesWritten = total;
        return IVI_ERROR_WRITING_FILE;
    }
    *totalBytesWritten = total;
    return VI_SUCCESS;
}

ViStatus Ivi_WriteFromFile(ViSession vi, ViConstString filename, ViInt32 numBytesToWrite,
                           ViInt32 byteOffset, ViInt32 *totalBytesWritten) {
    ViSession io = VI_NULL;
    bool simulating = false;
    ViStatus st = ioState(vi, io, simulating);
    if (st < 0)
        return st;
    if (filename == nullptr || totalBytesWritten == nullptr || numBytesToWrite < 0 ||
        byteOffset < 0)
        return IVI_ERROR_INVALID_PARAMETER;
    *totalBytesWritten = 0;
    FileCloser file{std::fopen(filename, "rb")};
    if (file.f == nullptr) {
        recordOn(vi, IVI_ERROR_CANNOT_OPEN_FILE,
                 (std::string("File \"") + filename + "\" cannot be opened for reading.").c_str());
        return IVI_ERROR_CANNOT_OPEN_FILE;
    }
    if (std::fseek(file.f, byteOffset, SEEK_SET) != 0)
        return IVI_ERROR_READING_FILE;
    std::vector<ViByte> buf(kChunk);
    ViInt32 total = 0;
    while (total < numBytesToWrite) {
        const size_t want = (size_t)std::min<ViInt32>(numBytesToWrite - total, (ViInt32)kChunk);
        const size_t got = std::fread(buf.data(), 1, want, file.f);
        if (got == 0) {
            if (std::ferror(file.f)) {
                *totalBytesWritten = total;
                return IVI_ERROR_READING_FILE;
            }
            break; // end of the file
        }
        // When simulating, the file is still read and counted, but nothing is sent. If a send
        // fails, the total leaves out the whole current chunk, even if part of it went out.
        if (!simulating && (st = writeAll(io, buf.data(), got)) < 0) {
            *totalBytesWritten = total;
            return st;
        }
        total += (ViInt32)got;
    }
    *totalBytesWritten = total;
    return VI_SUCCESS;
}

// The pointers stay valid for the life of the program and must not be freed; any other type,
// IVI_VAL_TYPE_NORMAL included, gives null.
const ViReal64 *Ivi_GetPtrToSpecialViReal64Value(ViInt32 valueType) {
    switch (valueType) {
    case IVI_VAL_TYPE_NAN:
        return &kNaN;
    case IVI_VAL_TYPE_PINF:
        return &kPosInf;
    case IVI_VAL_TYPE_NINF:
        return &kNegInf;
    default:
        return nullptr;
    }
}

ViStatus Ivi_GetViReal64Type(ViReal64 value, ViInt32 *valueType) {
    if (valueType == nullptr)
        return IVI_ERROR_INVALID_PARAMETER;
    if (std::isnan(value))
        *valueType = IVI_VAL_TYPE_NAN;
    else if (std::isinf(value))
        *valueType = value > 0 ? IVI_VAL_TYPE_PINF : IVI_VAL_TYPE_NINF;
    else
        *valueType = IVI_VAL_TYPE_NORMAL;
    return VI_SUCCESS;
}

} // extern "C"
