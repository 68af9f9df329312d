// Every call glimtrace-cli's commands make into FFmpeg (media/), in types
// of their own. glimtrace-cli-media links them as they are
// (cli/media/MediaCalls.cpp). glimtrace-cli, which starts without FFmpeg,
// links a hand-over for each (cli/MediaHandOver.cpp): it does what needs
// no FFmpeg (a BMP read by the program's own loader) and otherwise throws
// MediaHandOver, which main answers by running glimtrace-cli-media with
// the same arguments. The arguments send every run that may need FFmpeg
// there before any command starts (ChooseProgram), so these are only the
// last guard.
#pragma once

#include "batch/FolderPictures.h"
#include "cli/ConvertOptions.h"
#include "terminal/ScreenPen.h"
#include "pictures/IPictureSequence.h"
#include "pictures/MediaRunOptions.h"
#include "converter/TBitmap.h"
#include "display/FrameRaster.h"
#include "export/ExportForm.h"
#include "export/IFrameSink.h"

#include <cstdint>
#include <memory>
#include <string>

namespace glimcli {

// Thrown where the run needs FFmpeg in the program without it, before the
// command has written anything. Deliberately no std::exception: no
// command's error line may catch it on its way to main.
struct MediaHandOver {};

// A picture of any kind (media::LoadAnyPicture).
void LoadAnyPicture(const std::string& file, glim::TBitmap& bitmap);
// A picture of any kind scaled for `columns` characters
// (media::LoadPictureForColumns).
void LoadPictureForColumns(const std::string& file, glim::TBitmap& bitmap, std::int32_t columns,
                           std::int32_t resolution);
// The loader of the pictures a --mask picks, which may be of any kind;
// asked for before the run starts.
glim::FolderPictures::Loader AnyPictureLoader();
// The frames of a source file (media::OpenSourceFrames).
std::unique_ptr<glim::IPictureSequence> OpenSourceFrames(const std::string& file,
                                                         const glim::MediaRunOptions& options);

// An export drawn as pictures (GIF, H.264, VP9) into the open file `fd`.
struct PictureExport {
    int fd = -1;
    glim::ExportForm form = glim::ExportForm::Gif;
    const char* facePath = nullptr; // the built-in face's file
    glim::CellExtent canvas;        // the largest frame
    int zoom = 1;
    int interval = 0; // milliseconds a frame
};
// The sink that draws and encodes the frames; it warns on standard error
// of a GIF delay most viewers do not keep.
std::unique_ptr<glim::IFrameSink> OpenPictureExport(const PictureExport& settings);

// Throws the source's error when it cannot be opened as a picture or
// video (the named file; nothing is read from standard input).
void CheckSource(const std::string& source);
// Plays the source on the terminal as it is decoded (SourcePlayback):
// 0 when it ended, the signal that ended it, -1 when writing failed.
int PlaySourceOnScreen(const ConvertOptions& conversion, bool once, bool keys, const glim::ScreenPen& pen);

} // namespace glimcli
