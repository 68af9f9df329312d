// The preview pane of the picture dialog: the selected file, when it loads
// as a picture, scaled down to fit with its width × height above it;
// otherwise an empty pane.
#pragma once

#include <QImage>
#include <QWidget>

class QLabel;

namespace glim {

class TPicturePreview : public QWidget {
    Q_OBJECT
public:
    explicit TPicturePreview(QWidget* parent = nullptr);

    // Shows path's picture, or nothing when it is no readable picture.
    void ShowFile(const QString& path);
    void Clear();

    // "W × H" of the shown picture, empty when none is shown.
    QString SizeText() const;
    // The picture as loaded (null when none is shown).
    const QImage& Picture() const noexcept { return picture_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowScaled();

    QLabel* size_ = nullptr;
    QLabel* image_ = nullptr;
    QImage picture_;
};

} // namespace glim
