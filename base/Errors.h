// The program's error types. Every failure is an exception that carries its
// message. The texts are part of the behaviour: the window shows them, the
// command line prints them and tests compare them, so they are fixed here once.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace glim {

// Base of every error the program raises: a message and nothing else.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const noexcept { return message_; }

private:
    std::string message_;
};

// A file could not be opened or created: its path and the system's reason,
// kept apart for a front end that names the file its own way.
class EFileError : public Exception {
public:
    const std::string& Path() const noexcept { return path_; }
    const std::string& Reason() const noexcept { return reason_; }

protected:
    EFileError(const std::string& verb, const std::string& fullPath, const std::string& systemText)
        : Exception("Cannot " + verb + " file \"" + fullPath + "\". " + systemText), path_(fullPath),
          reason_(systemText)
    {
    }

private:
    std::string path_;
    std::string reason_;
};

// A file could not be opened for reading.
class EFOpenError : public EFileError {
public:
    EFOpenError(const std::string& fullPath, const std::string& systemText) : EFileError("open", fullPath, systemText)
    {
    }
};

// A file could not be created or replaced.
class EFCreateError : public EFileError {
public:
    EFCreateError(const std::string& fullPath, const std::string& systemText)
        : EFileError("create", fullPath, systemText)
    {
    }
};

class EReadError : public Exception {
public:
    EReadError() : Exception("Stream read error") {}
};

// Bytes could not all be stored. The message is fixed; the system's errno
// for the failure (0 when there was none) is kept beside it, so a caller
// can say why ("No space left on device").
class EWriteError : public Exception {
public:
    explicit EWriteError(int errorNumber = 0) : Exception("Stream write error"), errorNumber_(errorNumber) {}
    int ErrorNumber() const noexcept { return errorNumber_; }
    // What the system says of the error number ("No space left on
    // device"), "" when there is none.
    std::string Cause() const;

private:
    int errorNumber_;
};

class EInvalidGraphic : public Exception {
public:
    EInvalidGraphic() : Exception("Bitmap image is not valid") {}

protected:
    // The kinds below say more precisely why there is no picture.
    explicit EInvalidGraphic(std::string message) : Exception(std::move(message)) {}
};

// A file in which FFmpeg finds no picture or video at all.
class ENotPictureOrVideo : public EInvalidGraphic {
public:
    ENotPictureOrVideo() : EInvalidGraphic("neither a picture nor a video") {}
};

// A media file FFmpeg reads that holds no video stream (sound only).
class ENoVideoStream : public EInvalidGraphic {
public:
    ENoVideoStream() : EInvalidGraphic("no video stream") {}
};

// A video stream whose codec this build of FFmpeg cannot decode.
class EUnsupportedCodec : public EInvalidGraphic {
public:
    explicit EUnsupportedCodec(const std::string& codec) : EInvalidGraphic("unsupported codec " + codec) {}
};

// An MP4 or MOV read as a stream (a pipe) whose index (its moov box)
// comes after its frames: the frames are gone by the time the index tells
// where they were.
class EIndexAfterFrames : public EInvalidGraphic {
public:
    EIndexAfterFrames()
        : EInvalidGraphic("an MP4 or MOV whose index follows its frames cannot be read through a pipe; give the "
                          "file's name, or remake it with ffmpeg -movflags +faststart")
    {
    }
};

// A picture or frame larger than a file of its size may hold (the pixel
// budget told by the file's size).
class EPictureTooLarge : public EInvalidGraphic {
public:
    EPictureTooLarge(std::uint64_t width, std::uint64_t height, std::uint64_t mostPixels)
        : EInvalidGraphic("a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                          " pixels, more than a file of its size may hold (" + std::to_string(mostPixels) +
                          " pixels at most)")
    {
    }
};

// Frames scaled to the asked-for columns would be larger than the file
// may give (the same bound as for a frame that large in the file).
class EScaledTooLarge : public EInvalidGraphic {
public:
    EScaledTooLarge(std::int64_t columns, std::int64_t width, std::int64_t height)
        : EInvalidGraphic(std::to_string(columns) + " columns would scale its frames to " + std::to_string(width) +
                          " x " + std::to_string(height) + " pixels, more than a file of its size may give")
    {
    }
};

// A video whose stream stops before its container says it ends (a cut
// file). The frames before stay; `frames` is how many were written.
class EEndedEarly : public Exception {
public:
    explicit EEndedEarly(int frames)
        : Exception("ended early after frame " + std::to_string(frames)), frames_(frames) {}
    int Frames() const noexcept { return frames_; }

private:
    int frames_;
};

// A stop signal came while the run waited for its input (a pipe's next
// bytes): the run ends as one stopped between pictures does.
class EStopped : public Exception {
public:
    EStopped() : Exception("stopped") {}
};

// An output folder that already holds a frame sequence, which a new run
// would mix with its own frames.
class EFramesPresent : public Exception {
public:
    EFramesPresent() : Exception("already holds frame files") {}
};

// An output folder to be replaced that holds frame files named otherwise
// than by a number (intro.frm): the player would count them with the new
// sequence, and a run may not take them for old frames of its own.
class EOtherFramesPresent : public Exception {
public:
    explicit EOtherFramesPresent(const std::string& names)
        : Exception("holds frame files that are no numbered frames, which would play with the new ones: " + names)
    {
    }
};

class EInvalidGraphicOperation : public Exception {
public:
    EInvalidGraphicOperation() : Exception("Scan line index out of range") {}
};

// The system refused an operation and gave an error code.
class EOSError : public Exception {
public:
    EOSError(int code, const std::string& systemText)
        : Exception("System Error.  Code: " + std::to_string(code) + ".\r\n" + systemText), code_(code) {}
    int ErrorCode() const noexcept { return code_; }

private:
    int code_;
};

// An I/O failure with the classic DOS-style error code (see ErrnoToIoCode in
// base/IoErrorCodes.h for how Linux errno values map onto these codes).
class EInOutError : public Exception {
public:
    enum Code : int {
        FileNotFound = 2,
        InvalidFilename = 3,
        TooManyOpenFiles = 4,
        AccessDenied = 5,
    };
    explicit EInOutError(int code) : Exception(MessageFor(code)), code_(code) {}
    int ErrorCode() const noexcept { return code_; }

    static std::string MessageFor(int code);

private:
    int code_;
};

// A console font file that cannot be read as the display face: its header,
// glyph data or Unicode table does not hold together.
class EInvalidFont : public Exception {
public:
    explicit EInvalidFont(const std::string& why) : Exception("Font is not valid: " + why) {}
};

class EStringListError : public Exception {
public:
    explicit EStringListError(int index)
        : Exception("List index out of bounds (" + std::to_string(index) + ")") {}
};

// An operation that is not allowed in the object's current state.
class EInvalidOperation : public Exception {
public:
    explicit EInvalidOperation(std::string message) : Exception(std::move(message)) {}
};

// Pictures could not be encoded to a video or GIF: the encoder or the
// file form is missing or refused the pictures. The library's reason
// follows the fixed text.
class EEncodeError : public Exception {
public:
    explicit EEncodeError(const std::string& why) : Exception("Cannot encode the pictures: " + why) {}
};

} // namespace glim
