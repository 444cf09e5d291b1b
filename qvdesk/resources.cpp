// The pictures of the main program: bitmaps of type "DIB" embedded in the
// program (resources/DIB), loaded through qvdib at first use. ASCII only
// (Qt).
#include "qvdesk/resources.h"

#include "platform/qt_canvas.h"
#include "qvdib/qvdib.h"

#include <QCursor>
#include <QPixmap>

#include <map>
#include <memory>
#include <string>

namespace qv::desk {

namespace {

// A DIB resource of the program as an image; a null image when missing.
const QImage &resource(const std::string &name)
{
    static std::map<std::string, QImage> loaded;
    auto it = loaded.find(name);
    if (it != loaded.end())
        return it->second;
    QImage image;
    if (DibBlock *dib = LoadDibToResource(nullptr, name.c_str())) {
        std::unique_ptr<QImage> ddb(CreateDibToDdb(nullptr, nullptr, dib));
        if (ddb)
            image = *ddb;
        DestroyDib(dib);
    }
    return loaded.emplace(name, image).first->second;
}

constexpr int kToolbarImages = 32;

} // namespace

QIcon toolbar_icon(int index)
{
    const QImage &strip = resource("TOOLBAR128");
    if (strip.isNull())
        return {};
    if (index < 0 || index >= kToolbarImages)
        index = kToolbarImages - 1;
    return QIcon(QPixmap::fromImage(strip.copy(16 * index, 0, 16, 15)));
}

QIcon frame_icon(int kind)
{
    const QImage &image = resource("FRAME" + std::to_string(kind >= 0 && kind < 24 ? kind : 0));
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

QImage bitmap(int id)
{
    if (id >= 143 && id <= 147)
        return resource("MARK" + std::to_string(id));
    if (id >= 237 && id <= 245)
        return resource("ICON" + std::to_string(id));
    return {};
}

const RegisteredImages &registered_images()
{
    static const RegisteredImages ids = [] {
        RegisteredImages r;
        ImageRegistry &images = ImageRegistry::global();
        for (int i = 0; i < 5; ++i)
            r.marks[i] = images.add(bitmap(143 + i));
        for (int i = 0; i < 9; ++i)
            r.icons[i] = images.add(bitmap(237 + i));
        return r;
    }();
    return ids;
}

QCursor link_cursor()
{
    QImage image = resource("CURSOR142");
    if (image.isNull())
        return QCursor(Qt::PointingHandCursor);
    // Magenta is the transparent colour.
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setMask(pixmap.createMaskFromColor(QColor(255, 0, 255)));
    return QCursor(pixmap, 9, 2);
}

} // namespace qv::desk
