/*
 * Shows a picture file in a pane, with a size label over an image label that takes the remaining
 * height. ShowFile clears the pane, loads the file, keeps the picture as loaded and calls
 * ShowScaled. resizeEvent calls ShowScaled again, so the shown copy follows the pane's size while
 * the stored picture stays unscaled.
 */
#include "app/TPicturePreview.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace glim {
namespace {

constexpr int kPaneWidth = 160;

} // namespace

TPicturePreview::TPicturePreview(QWidget* parent) : QWidget(parent)
{
    setObjectName("PicturePreview");
    setMinimumWidth(kPaneWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    size_ = new QLabel(this);
    size_->setObjectName("PreviewSize");
    size_->setTextFormat(Qt::PlainText);
    size_->setAlignment(Qt::AlignHCenter);
    image_ = new QLabel(this);
    image_->setObjectName("PreviewImage");
    image_->setAlignment(Qt::AlignCenter);
    // A minimum of 1×1 lets the layout shrink the label below its pixmap's size, so a smaller pane
    // can get a smaller scaled copy.
    image_->setMinimumSize(1, 1);
    image_->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(size_);
    layout->addWidget(image_, 1);
}

void TPicturePreview::ShowFile(const QString& path)
{
    // Clearing first means a path that fails to load leaves an empty pane rather than the previous
    // picture and size.
    Clear();
    if (!QFileInfo(path).isFile())
        return;
    // Qt's readers refuse pictures past their allocation limit.
    QImageReader reader(path);
    QImage picture;
    if (!reader.read(&picture) || picture.isNull())
        return;
    picture_ = std::move(picture);
    size_->setText(QStringLiteral("%1 × %2").arg(picture_.width()).arg(picture_.height()));
    ShowScaled();
}

void TPicturePreview::Clear()
{
    picture_ = QImage();
    size_->clear();
    image_->clear();
}

QString TPicturePreview::SizeText() const
{
    return size_->text();
}

void TPicturePreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ShowScaled();
}

void TPicturePreview::ShowScaled()
{
    if (picture_.isNull())
        return;
    // Scaled down to fit, proportions kept; a small picture keeps its size.
    QImage shown = picture_;
    const QSize room = image_->contentsRect().size();
    // A 640×480 picture in a 160×200 room becomes 160×120 (factor 0.25, the smaller of 160/640 and
    // 200/480); a 100×50 picture is shown as it is.
    if (room.isValid() && (picture_.width() > room.width() || picture_.height() > room.height()))
        shown = picture_.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    image_->setPixmap(QPixmap::fromImage(shown));
}

} // namespace glim
