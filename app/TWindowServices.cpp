/*
 * Carries out the player's and the batch run's requests on the window parts handed over by Attach.
 * Each service reads or sets one widget, the timer or a dialog. File and font choices run through
 * the form's dialog provider rather than being shown here. Every method dereferences parts_, so
 * Attach must come before the first call.
 */
#include "app/TWindowServices.h"

#include "app/EventPump.h"
#include "app/FontSpec.h"
#include "app/IDialogProvider.h"
#include "app/TFontDialog.h"
#include "app/TFrameLabel.h"
#include "app/TIntervalTimer.h"
#include "app/TOpenDialog.h"

#include <QFile>
#include <QLabel>
#include <QSlider>

#include <algorithm>

namespace glim {
namespace {

// Keeps the low 24 bits as 0xRRGGBB and drops the alpha byte that QColor::rgb() puts on top, so an
// opaque red 0xFFFF0000 becomes 0xFF0000.
constexpr std::uint32_t kRgbMask = 0xFFFFFF;

} // namespace

TFontSpec FontSpecOf(const TFrameLabel& label)
{
    return ToFontSpec(label.DisplayFont(), label.TextColor().rgb() & kRgbMask);
}

void ApplyFontSpec(TFrameLabel& label, const TFontSpec& font)
{
    label.SetDisplayFont(ToQFont(font));
    label.SetTextColor(QColor::fromRgb(font.Color & kRgbMask));
}

void TWindowServices::ShowFrame(const std::string& frameText, std::optional<ColourGrid> colours)
{
    parts_.Label1->SetText(frameText, std::move(colours));
}

TFontSpec TWindowServices::LabelFont() const
{
    return FontSpecOf(*parts_.Label1);
}

void TWindowServices::SetLabelFont(const TFontSpec& font)
{
    ApplyFontSpec(*parts_.Label1, font);
}

void TWindowServices::SetCaption(const std::string& caption)
{
    parts_.window->setWindowTitle(QString::fromStdString(caption));
}

int TWindowServices::OuterWidth() const
{
    return parts_.window->frameGeometry().width();
}

int TWindowServices::TrackBarPosition() const
{
    return parts_.TrackBar1->value();
}

void TWindowServices::SetTrackBarWidth(int width)
{
    // A negative width is clamped to 0, and the slider keeps its current height.
    parts_.TrackBar1->resize(std::max(0, width), parts_.TrackBar1->height());
}

void TWindowServices::SetTrackBarHint(const std::string& hint)
{
    parts_.TrackBar1->setToolTip(QString::fromStdString(hint));
}

bool TWindowServices::TimerEnabled() const
{
    return parts_.tmr1->Enabled();
}

void TWindowServices::SetTimerEnabled(bool enabled)
{
    parts_.tmr1->SetEnabled(enabled);
}

void TWindowServices::SetTimerInterval(int milliseconds)
{
    parts_.tmr1->SetInterval(milliseconds);
}

std::optional<std::string> TWindowServices::ExecuteFileDialog(TOpenDialog& dialog)
{
    const auto chosen = parts_.dialogs->GetOpenFileName(parts_.window, dialog);
    // When nothing is chosen, the dialog's FileName stays as it was. A chosen name is stored in
    // the dialog as Qt text and handed back through QFile::encodeName in the file system's
    // encoding.
    if (!chosen)
        return std::nullopt;
    dialog.FileName = *chosen;
    return QFile::encodeName(*chosen).toStdString();
}

std::optional<std::string> TWindowServices::ExecuteOpenDialog()
{
    return ExecuteFileDialog(*parts_.dlgOpen1);
}

std::optional<TFontSpec> TWindowServices::ExecuteFontDialog(const TFontSpec& initial)
{
    // The dialog opens on the given font and colour. Only a confirmed choice is read back, with
    // its colour trimmed to 24 bits as the label stores it.
    parts_.dlgFont1->Font = ToQFont(initial);
    parts_.dlgFont1->Color = QColor::fromRgb(initial.Color & kRgbMask);
    if (!parts_.dlgFont1->Execute(*parts_.dialogs, parts_.window))
        return std::nullopt;
    return ToFontSpec(parts_.dlgFont1->Font, parts_.dlgFont1->Color.rgb() & kRgbMask);
}

std::optional<std::string> TWindowServices::ExecuteOpenPictureDialog()
{
    return ExecuteFileDialog(*parts_.dlgOpenPic1);
}

void TWindowServices::ProcessMessages()
{
    ProcessPendingEvents();
}

void TWindowServices::SetStatusText(const std::string& text)
{
    parts_.stat1Panel->setText(QString::fromStdString(text));
}

} // namespace glim
