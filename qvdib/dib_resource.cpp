// Resources of type "DIB": BMP images embedded in the program under the Qt
// resource prefix /DIB, or files in a module folder's DIB subfolder. The
// layout is written down in docs/qvdib.md.
#include "qvdib/dib_internal.h"

#include "qvutil/boundary.h"
#include "platform/cp932.h"
#include "platform/qt_text.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstring>
#include <string>

namespace qv::dib {

namespace {

// Resource names compare without regard to ASCII case, as the system's
// resource names do; they are stored in upper case. A name that could leave
// the folder is refused.
bool resource_name(const char *name, std::string &out)
{
    if (!name || !*name)
        return false;
    out = name;
    if (out == "." || out == ".." || out.find_first_of("/\\") != std::string::npos)
        return false;
    for (std::size_t i = 0; i < out.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(out[i]);
        if (qv::cp932_is_lead(c) && i + 1 < out.size()) {
            ++i;
            continue;
        }
        if (c >= 'a' && c <= 'z')
            out[i] = static_cast<char>(c - 'a' + 'A');
    }
    return true;
}

} // namespace

} // namespace qv::dib

using namespace qv::dib;

extern "C" {

DibBlock *LoadDibToResource(const char *module, const char *name)
{
    return qv::no_throw(
        [&]() -> DibBlock * {
            std::string key;
            if (!resource_name(name, key))
                return nullptr;
            QString path = module ? QString::fromStdString(qv::native_path(module)) + QStringLiteral("/DIB/")
                                  : QStringLiteral(":/DIB/");
            path += qv::to_qstring(key);
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly) || file.size() > INT32_MAX)
                return nullptr;
            QByteArray bytes = file.readAll();
            return LoadDibToMemory(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        },
        nullptr);
}

DibPictureRecord *CreateResourceDibToHandle(const char *module, const char *name, DibPictureRecord *record)
{
    if (!record)
        return nullptr;
    DibBlock *dib = LoadDibToResource(module, name);
    if (!dib)
        return nullptr;
    record->flag = 0;
    record->top = 0;
    record->left = 0;
    record->bottom = static_cast<std::int16_t>(height(dib));
    record->right = static_cast<std::int16_t>(width(dib));
    std::memcpy(record->tag, "SERP", 4);
    record->dib = dib;
    return record;
}

} // extern "C"
