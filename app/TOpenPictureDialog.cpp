/*
 * Builds the picture dialog's filter entries from the format table, each as "Description
 * (pattern)", with an "All" entry in front that joins every pattern. It then gives them to
 * TOpenDialog joined by ";;", with the bitmaps entry preselected and the preview on.
 */
#include "app/TOpenPictureDialog.h"

namespace glim {
namespace {

struct PictureFormat {
    const char* description;
    const char* pattern;
};

constexpr PictureFormat kPictureFormats[] = {
    {"Bitmaps", "*.bmp"},
    {"Icons", "*.ico"},
    {"Enhanced Metafiles", "*.emf"},
    {"Metafiles", "*.wmf"},
};
constexpr const char* kAllDescription = "All";
// Qt's file dialog splits an entry's patterns at blanks.
constexpr char kPatternSeparator = ' ';

QString Entry(const QString& description, const QString& patterns)
{
    return description + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

} // namespace

QStringList PictureFilterEntries()
{
    QStringList patterns;
    QStringList entries;
    for (const PictureFormat& format : kPictureFormats) {
        patterns << QString::fromLatin1(format.pattern);
        entries << Entry(QString::fromLatin1(format.description), QString::fromLatin1(format.pattern));
    }
    // Prepended after the loop, giving "All (*.bmp *.ico *.emf *.wmf)" at index 0 and shifting the
    // table's entries up by one.
    entries.prepend(Entry(QString::fromLatin1(kAllDescription), patterns.join(QLatin1Char(kPatternSeparator))));
    return entries;
}

QString PictureBitmapsEntry()
{
    // Index 1 because "All" takes index 0, so this is "Bitmaps (*.bmp)"; reordering the table
    // would change it.
    return PictureFilterEntries().at(1);
}

TOpenPictureDialog::TOpenPictureDialog()
    : TOpenDialog(PictureFilterEntries().join(QStringLiteral(";;")), PictureBitmapsEntry(), true)
{
}

} // namespace glim
