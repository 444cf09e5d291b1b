// Get_SelectDir: the folder picker, a Qt folder dialog whose title and paths
// cross into Qt through the one text boundary.
//
// Compiled with UTF-8 literals (Qt's headers need them): ASCII only. The
// title and the paths cross into Qt through the one text boundary.
#include "qvfolder/qvfolder.h"

#include "qvutil/boundary.h"
#include "platform/qt_text.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

std::string Get_SelectDir(QWidget *owner, std::string_view start, std::string_view title)
{
    return qv::no_throw(
        [&]() -> std::string {
            QFileDialog dialog(owner, qv::to_qstring(title));
            dialog.setFileMode(QFileDialog::Directory);
            // Qt's own browser on every platform, so that the choice is the
            // same under a desktop and offscreen.
            dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
            QString from = QString::fromStdString(qv::native_path(start));
            dialog.setDirectory(!from.isEmpty() && QFileInfo(from).isDir() ? from : QDir::homePath());
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
                return {};
            QString chosen = QDir::cleanPath(QFileInfo(dialog.selectedFiles().first()).absoluteFilePath());
            return qv::from_qstring(chosen);
        },
        std::string());
}
