// glimtrace-cli convert FOLDER: every "*.bmp" picture of FOLDER becomes a
// frame file 1.frm, 2.frm, ... there, through the same picture run as the
// window's Convert Pictures.

#include "base/Errors.h"
#include "batch/FolderPictures.h"
#include "batch/PictureRun.h"
#include "batch/TBatchConverter.h"
#include "batch/TQualitySetting.h"
#include "cli/CommandLine.h"
#include "cli/ConvertOptions.h"
#include "cli/ConvertProgress.h"
#include "cli/StopSignalCatcher.h"
#include "frames/FrameFile.h"

#include <iostream>
#include <optional>
#include <string_view>

#include <unistd.h>

namespace glimcli {

const char* const kConvertFolderHelp =
    "usage: glimtrace-cli convert [--quality N] FOLDER\n"
    "       glimtrace-cli convert --stdout [options] PICTURE\n"
    "\n"
    "The first form converts every BMP picture (*.bmp) of FOLDER into text art\n"
    "and writes the frame sequence 1.frm, 2.frm, ... into FOLDER, numbered in\n"
    "the folder's natural order (1.bmp, 2.bmp, ..., 10.bmp). Frame files with\n"
    "higher numbers from an earlier run stay. The sequence can then be played\n"
    "with 'glimtrace-cli play FOLDER' or opened in the window.\n"
    "\n"
    "The second form converts one picture to standard output; see\n"
    "'glimtrace-cli convert --stdout --help'.\n"
    "\n"
    "options:\n"
    "  --quality N   block size in pixels, 1 (finest) to 6 (coarsest); default 3\n"
    "  -h, --help    show this help and exit\n"
    "\n"
    "Progress goes to standard error: a bar on a terminal, otherwise one line\n"
    "per picture. Ctrl-C, SIGTERM and SIGHUP stop between two pictures; every\n"
    "frame written is whole. Exit status: 0 complete (\"Complete.\" on standard\n"
    "output), 1 a picture or frame failed (its name and the error are shown;\n"
    "the frames before it stay), the folder cannot be entered or holds no\n"
    "pictures, 2 bad arguments, 128 + the signal's number when a signal\n"
    "stopped the run (130 Ctrl-C, 143 SIGTERM, 129 SIGHUP).\n";

const char* const kConvertFolderUsage =
    "usage: glimtrace-cli convert [--quality N] FOLDER\n"
    "Run 'glimtrace-cli convert --help' for details.\n";

namespace {

// A run stopped by a signal exits as a shell reports a program that signal
// ended: 128 + its number (130 for Ctrl-C).
constexpr int kSignalExitBase = 128;

// Fail makes the whole message safe to show.
std::string Quoted(const std::string& text)
{
    return '\'' + text + '\'';
}

// One conversion of a folder: the window's run, with a progress line for
// each picture, stopped between pictures by Ctrl-C, SIGTERM or SIGHUP.
class FolderConversion {
public:
    FolderConversion(const std::string& folder, int32_t quality)
        : folder_(folder), progress_(::isatty(STDERR_FILENO) != 0),
          run_(converter_, glim::PictureRunHooks{
                               .Announce = {},
                               .Pump = {},
                               .KeepGoing = [] { return StopSignalCatcher::StopSignal() == 0; },
                               .Starting = [this](const glim::PictureProgress& picture) { Starting(picture); },
                               .Quality = [quality] { return quality; },
                           })
    {
    }

    int Run()
    {
        const StopSignalCatcher catcher;
        glim::TFileList listing{std::string(glim::kPictureMask)};
        try {
            listing.ListFolder(folder_);
        } catch (const std::exception& error) {
            return Fail("cannot enter folder " + Quoted(folder_) + ": " + error.what());
        }
        if (listing.Count() == 0)
            return Fail("no pictures (" + std::string(glim::kPictureMask) + ") in folder " + Quoted(folder_));
        glim::FolderPictures pictures(listing);
        try {
            const glim::PictureRunEnd end = run_.Run(pictures, pictures.Folder());
            progress_.Clear();
            return Report(end);
        } catch (const std::exception& error) {
            progress_.Clear();
            return FailAbout(FileOf(error), error);
        }
    }

private:
    void Starting(const glim::PictureProgress& picture)
    {
        progress_.Show(picture);
        current_ = picture.Name;
        ++started_;
    }

    // The file an error of the run is about: the frame being written for a
    // failed write, else the picture.
    std::string FileOf(const std::exception& error) const
    {
        if (dynamic_cast<const glim::EWriteError*>(&error) != nullptr)
            return glim::FrameFileName(started_);
        return current_;
    }

    int Report(glim::PictureRunEnd end) const
    {
        if (end == glim::PictureRunEnd::Complete) {
            std::cout << glim::kConvertCompleteStatus << std::endl;
            return ExitOk;
        }
        // The run stops between pictures, after the last announced one was written.
        std::cerr << "glimtrace-cli: stopped; " << started_ << " frame" << (started_ == 1 ? "" : "s")
                  << " written\n";
        return kSignalExitBase + StopSignalCatcher::StopSignal();
    }

    std::string folder_;
    ConvertProgress progress_;
    glim::TAsciiArt converter_;
    glim::PictureRun run_;
    std::string current_;
    int32_t started_ = 0;
};

} // namespace

int ConvertFolder(const ConvertOptions& options)
{
    FolderConversion conversion(*options.operand, options.resolution);
    return conversion.Run();
}

} // namespace glimcli
