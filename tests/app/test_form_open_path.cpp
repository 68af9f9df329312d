// Opening a sequence without the Open Frame dialog: a frame file or a
// sequence folder dropped on the window, and the path the program starts
// with. Either plays the folder's frames from 1, as Open Frame does.
#include "AppTestSupport.h"
#include "support/TempDir.h"

#include "frames/FrameFile.h"

#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

using glimtest::FormTest;
using glimtest::TempDir;

const QString kFirstFrameCaption = "Zarnop : Glimtrace - Frame : 1";
// A folder name that a shell, a web address or a format string would read
// as something else: it must reach the file system as it is.
const std::string kSequenceName = "seq #1 %20 \xC3\xBC;$(x) 'a'";
constexpr int kSequenceFrames = 3;

class OpenPathTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        std::filesystem::create_directory(dir.Path() / kSequenceName);
        for (int n = 1; n <= kSequenceFrames; ++n)
            dir.Write(kSequenceName + "/" + std::to_string(n) + ".frm", "frame " + std::to_string(n));
        QObject::connect(form.get(), &QWidget::windowTitleChanged, form.get(),
                         [this](const QString& title) { captions << title; });
    }

    // name inside the sequence folder; "" for the folder itself.
    std::string InSequence(const std::string& name) const
    {
        const std::string folder = (dir.Path() / kSequenceName).string();
        return name.empty() ? folder : folder + "/" + name;
    }

    void ExpectPlaysTheSequenceFromOne()
    {
        EXPECT_TRUE(ui->tmr1->Enabled());
        ASSERT_TRUE(glimtest::WaitUntil([&] { return !captions.isEmpty(); }));
        EXPECT_EQ(captions.front(), kFirstFrameCaption);
        // The folder as given, made absolute ("." stays in it): its frames
        // go on playing wherever the current folder goes, all of them, from
        // 1 (the captions wrap after the last), each as its file holds it.
        std::filesystem::current_path(dir.Path());
        ASSERT_TRUE(glimtest::WaitUntil([&] { return captions.size() > kSequenceFrames; }))
            << captions.join(", ").toStdString();
        EXPECT_EQ(captions.at(kSequenceFrames), kFirstFrameCaption) << captions.join(", ").toStdString();
        const QString shown = captions.last().mid(kFirstFrameCaption.size() - 1);
        EXPECT_EQ(ui->Label1->Text(), glim::ReadFrameFile(InSequence(shown.toStdString() + ".frm")));
    }

    void ExpectNothingOpened()
    {
        glimtest::Pump(100); // a started timer would have ticked by now
        EXPECT_FALSE(ui->tmr1->Enabled());
        EXPECT_TRUE(captions.isEmpty()) << captions.join(", ").toStdString();
        EXPECT_EQ(form->windowTitle(), "Zarnop : Glimtrace");
        // No frames were taken on: Start / Stop finds none to play.
        ui->Stop1->trigger();
        ASSERT_TRUE(glimtest::WaitUntil([&] { return !ui->tmr1->Enabled(); }));
        EXPECT_TRUE(captions.isEmpty()) << captions.join(", ").toStdString();
        EXPECT_EQ(ui->Label1->Text(), "...");
    }

    TempDir dir;
    QStringList captions;
};

// --- a drop --------------------------------------------------------------------

struct DropCase {
    const char* name;
    // The dragged addresses, given the path of the sequence folder; none
    // means the drag carries the frame file's path as plain text only.
    std::function<QList<QUrl>(const std::string& folder)> urls;
    Qt::DropActions actions;
    bool opens;
};

void PrintTo(const DropCase& c, std::ostream* os)
{
    *os << c.name;
}

QUrl FileUrl(const std::string& path)
{
    return QUrl::fromLocalFile(QString::fromStdString(path));
}

const Qt::DropActions kFileManagerActions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

const DropCase kDropCases[] = {
    {"FrameFile", [](const std::string& f) { return QList<QUrl>{FileUrl(f + "/2.frm")}; }, kFileManagerActions, true},
    {"SequenceFolder", [](const std::string& f) { return QList<QUrl>{FileUrl(f)}; }, kFileManagerActions, true},
    {"WebAddressBeforeFrameFile",
     [](const std::string& f) { return QList<QUrl>{QUrl("https://example.org/1.frm"), FileUrl(f + "/3.frm")}; },
     kFileManagerActions, true},
    {"WebAddress", [](const std::string&) { return QList<QUrl>{QUrl("https://example.org/seq/1.frm")}; },
     kFileManagerActions, false},
    {"FileOnAnotherHost",
     [](const std::string& f) {
         QUrl url = FileUrl(f + "/1.frm");
         url.setHost("elsewhere.example.org");
         return QList<QUrl>{url};
     },
     kFileManagerActions, false},
    {"PathAsPlainText", [](const std::string&) { return QList<QUrl>{}; }, kFileManagerActions, false},
    // Accepting a move would let the source delete the user's frames.
    {"MoveOnly", [](const std::string& f) { return QList<QUrl>{FileUrl(f + "/1.frm")}; }, Qt::MoveAction, false},
};

class Drop : public OpenPathTest, public testing::WithParamInterface<DropCase> {};

// Delivered through the window, over the frame display, as the window
// system delivers a drag.
TEST_P(Drop, OpensOnlyALocalFileAsOpenFrameWould)
{
    QMimeData data;
    const QList<QUrl> urls = GetParam().urls(InSequence(""));
    if (urls.isEmpty())
        data.setText(QString::fromStdString(InSequence("1.frm")));
    else
        data.setUrls(urls);

    const glimtest::DropOutcome drop = glimtest::DropOnForm(*form, data, GetParam().actions);
    EXPECT_EQ(drop.enterAccepted, GetParam().opens);
    EXPECT_EQ(drop.moveAccepted, GetParam().opens);
    EXPECT_EQ(drop.dropAccepted, GetParam().opens);

    if (GetParam().opens) {
        EXPECT_EQ(drop.action, Qt::CopyAction);
        ExpectPlaysTheSequenceFromOne();
    } else {
        ExpectNothingOpened();
    }
}

INSTANTIATE_TEST_SUITE_P(Window, Drop, testing::ValuesIn(kDropCases),
                         [](const auto& tc) { return std::string(tc.param.name); });

// --- the start-up path -------------------------------------------------------------

struct StartCase {
    const char* name;
    // The path given, from the sequence folder's path; may change the
    // current folder first.
    std::function<std::string(const std::string& folder)> path;
    bool opens;
};

void PrintTo(const StartCase& c, std::ostream* os)
{
    *os << c.name;
}

const StartCase kStartCases[] = {
    {"FrameFile", [](const std::string& f) { return f + "/3.frm"; }, true},
    {"Folder", [](const std::string& f) { return f; }, true},
    {"FolderWithClosingSlash", [](const std::string& f) { return f + "/"; }, true},
    {"RelativeFrameFile",
     [](const std::string& f) {
         std::filesystem::current_path(std::filesystem::path(f).parent_path());
         return kSequenceName + "/3.frm";
     },
     true},
    {"RelativeFolderDot",
     [](const std::string& f) {
         std::filesystem::current_path(f);
         return std::string(".");
     },
     true},
    {"Missing", [](const std::string& f) { return f + "/none/1.frm"; }, false},
    {"Empty", [](const std::string&) { return std::string(); }, false},
};

class StartPath : public OpenPathTest, public testing::WithParamInterface<StartCase> {};

TEST_P(StartPath, OpensAsADropWouldAndAFailureChangesNothing)
{
    form->OpenFramePath(GetParam().path(InSequence("")));
    if (GetParam().opens)
        ExpectPlaysTheSequenceFromOne();
    else
        ExpectNothingOpened();
}

INSTANTIATE_TEST_SUITE_P(Window, StartPath, testing::ValuesIn(kStartCases),
                         [](const auto& tc) { return std::string(tc.param.name); });

// A sequence opened from outside shows its whole frame first: a frame
// larger than the window grows the window about its centre where the
// screen holds it at actual size, and is fitted into the window where it
// does not.
TEST_F(OpenPathTest, AFrameLargerThanTheWindowShowsWhole)
{
    struct Case {
        const char* what;
        int columns;
        int lines;
        bool fitted;
    };
    const QRect room = form->screen()->availableGeometry();
    const Case cases[] = {
        {"holds at actual size", 90, 30, false},
        {"larger than the screen", room.width() / 2, room.height() / 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form->resize(300, 250);
        ui->Label1->SetZoom(glim::ZoomLevel::Actual());
        QCoreApplication::processEvents();
        const QSize before = form->size();
        const QPoint centre = form->frameGeometry().center();
        const std::string folder = dir.Path().string() + "/" + c.what;
        std::filesystem::create_directory(folder);
        std::string frame;
        for (int line = 0; line < c.lines; ++line)
            frame += std::string(static_cast<std::size_t>(c.columns), '#') + "\r\n";
        dir.Write(std::string(c.what) + "/1.frm", frame);

        form->OpenFramePath(folder);
        QCoreApplication::processEvents();

        EXPECT_EQ(ui->Label1->Zoom(), c.fitted ? glim::ZoomLevel::Fit() : glim::ZoomLevel::Actual());
        if (c.fitted) {
            EXPECT_EQ(form->size(), before) << "the window keeps its size";
        } else {
            EXPECT_GT(form->width(), before.width());
            EXPECT_TRUE(room.contains(form->frameGeometry())) << "on the screen";
            EXPECT_LE((form->frameGeometry().center() - centre).manhattanLength(), 2) << "grown about its centre";
        }
        const QRect shown(ui->Label1->pos(), ui->Label1->size());
        EXPECT_TRUE(ui->scroll->viewport()->rect().contains(shown)) << "the whole frame is in view";
    }
}

} // namespace
