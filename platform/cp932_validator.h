// Edit limits of the Qt boundary: a text field's limit counts the CP932 bytes
// the text becomes, not UTF-16 characters, and a character CP932 cannot hold
// is refused. Header-only; files that include it compile with UTF-8 literals.
#ifndef PLATFORM_CP932_VALIDATOR_H
#define PLATFORM_CP932_VALIDATOR_H

#include "platform/qt_text.h"

#include <QValidator>

namespace qv {

// True when the text is CP932 of at most max_bytes bytes.
inline bool fits_cp932(const QString &text, int max_bytes)
{
    std::string bytes = from_qstring(text);
    return static_cast<int>(bytes.size()) <= max_bytes && to_qstring(bytes) == text;
}

// The text as CP932 holds it, cut to at most max_bytes bytes at a character
// boundary (for multi-line fields, which take no validator).
inline QString cut_cp932(const QString &text, int max_bytes)
{
    return to_qstring(cp932_cut(from_qstring(text), static_cast<std::size_t>(max_bytes)));
}

class Cp932LengthValidator : public QValidator {
public:
    Cp932LengthValidator(int max_bytes, QObject *parent) : QValidator(parent), max_(max_bytes) {}
    State validate(QString &input, int &) const override { return fits_cp932(input, max_) ? Acceptable : Invalid; }

private:
    int max_;
};

} // namespace qv

#endif
