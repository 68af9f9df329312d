#include "app/ExecutableFolder.h"

#include "base/Paths.h"
#include "frames/TFileList.h"

#include <QCoreApplication>
#include <QFile>

namespace glim {

std::string FolderOfPath(const std::string& executablePath)
{
    std::string folder = FolderOfFile(executablePath);
    if (folder.size() > 1)
        folder.pop_back(); // no separator at the end, except for the root
    return folder;
}

std::string ExecutableFolder()
{
    return FolderOfPath(QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString());
}

} // namespace glim
