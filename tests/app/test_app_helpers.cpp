// Small conversions of the window: the program's folder, fonts both ways,
// and the error guard.
#include "AppTestSupport.h"

#include "app/ErrorGuard.h"
#include "app/ExecutableFolder.h"
#include "app/FontSpec.h"
#include "app/TQtDialogs.h"
#include "base/Errors.h"

#include <QFontDialog>
#include <QFontInfo>

#include <gtest/gtest.h>

namespace {

// A program path and the folder expected from it.
struct FolderCase {
    const char* exe;
    const char* folder;
};

// Names each case by its path in the test output.
void PrintTo(const FolderCase& c, std::ostream* os)
{
    *os << c.exe;
}

class ProgramFolder : public testing::TestWithParam<FolderCase> {};

TEST_P(ProgramFolder, CutsBeforeLastSeparatorKeepingRoot)
{
    EXPECT_EQ(glim::FolderOfPath(GetParam().exe), GetParam().folder);
}

// The root stays "/", a space in a folder is kept, and a bare name gives an empty folder.
INSTANTIATE_TEST_SUITE_P(App, ProgramFolder,
                         testing::Values(FolderCase{"/usr/bin/glimtrace", "/usr/bin"}, FolderCase{"/glimtrace", "/"},
                                         FolderCase{"/opt/a b/glimtrace", "/opt/a b"}, FolderCase{"glimtrace", ""}));

TEST(FontSpecConversion, RoundTripsEveryField)
{
    // The application exists before any font is made.
    glimtest::TestApp();
    // The second spec sets every flag and a colour; the colour goes back alongside the font, since
    // it is passed to ToFontSpec separately.
    const glim::TFontSpec specs[] = {
        {"DejaVu Sans Mono", 8},
        {"DejaVu Sans Mono", 13, true, true, true, true, 0x123456},
    };
    for (const auto& spec : specs)
        EXPECT_EQ(glim::ToFontSpec(glim::ToQFont(spec), spec.Color), spec) << spec.PixelSize;
}

TEST(FontDialog, OpensOnTheFaceTheLabelUses)
{
    glimtest::TestApp();
    const glim::TFontSpec specs[] = {
        {"DejaVu Sans Mono", 8},
        {"DejaVu Sans Mono", 8, true},
        {"DejaVu Sans Mono", 12, false, true},
    };
    for (const auto& spec : specs) {
        const QFont font = glim::ToQFont(spec);
        // The dialog opens on FontForDialog's font, whose family, weight, slant and pixel size
        // must match the label's.
        QFontDialog dialog(glim::FontForDialog(font));
        const QFont shown = dialog.currentFont();
        EXPECT_EQ(shown.family(), font.family());
        EXPECT_EQ(shown.bold(), spec.Bold) << "pixel size " << spec.PixelSize;
        EXPECT_EQ(shown.italic(), spec.Italic) << "pixel size " << spec.PixelSize;
        EXPECT_EQ(QFontInfo(shown).pixelSize(), spec.PixelSize);
    }
}

TEST(ErrorGuard, EveryKindOfErrorReachesTheHookAndNothingEscapes)
{
    int seen = 0;
    // Counts the hook's calls; each must receive an exception.
    glim::SetErrorHook([&](QObject*, std::exception_ptr e) {
        ++seen;
        EXPECT_TRUE(e != nullptr);
    });
    // A library error, a standard exception and a thrown int each reach the hook.
    glim::RunGuarded(nullptr, [] { throw glim::EInOutError(glim::EInOutError::FileNotFound); });
    glim::RunGuarded(nullptr, [] { throw std::bad_alloc(); });
    glim::RunGuarded(nullptr, [] { throw 42; });
    // A body that throws nothing does not call the hook, hence 3.
    glim::RunGuarded(nullptr, [] {});
    EXPECT_EQ(seen, 3);
    glim::SetErrorHook([](QObject*, std::exception_ptr) { throw std::runtime_error("hook fails"); });
    glim::RunGuarded(nullptr, [] { throw 1; }); // a failing hook must not escape either
    // Cleared because the first hook held seen by reference, and later code must not reach either
    // hook.
    glim::SetErrorHook({});
}

} // namespace
